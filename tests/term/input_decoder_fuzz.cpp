// Arbitrary terminal input, arriving with arbitrary gaps, never makes the
// decoder produce an event that is not well formed, lose track of time or
// of the mouse buttons, or hold more than a byte's worth of events.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <vector>

#include "term/input_decoder.h"
#include "term/keys.h"
#include "textui/cp437.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

bool IsOneButton(uint8_t button) {
    return button == mbLeftButton || button == mbRightButton || button == mbMiddleButton;
}

void CheckEvent(const TDriverEvent& e) {
    Require((e.shiftState & ~(kbRightShift | kbLeftShift | kbCtrlShift | kbAltShift)) == 0);
    if (e.kind == TDriverEventKind::Key) {
        Require(e.keyCode != kbNoKey);
        Require((e.keyCode & 0xFF) != 0x7F);  // DEL is Backspace, never a character
        Require(e.button == 0 && e.buttons == 0 && e.wheel == 0 && e.x == 0 && e.y == 0);
        return;
    }
    Require(e.x >= 0 && e.y >= 0);
    Require((e.buttons & ~(mbLeftButton | mbRightButton | mbMiddleButton)) == 0);
    switch (e.kind) {
        case TDriverEventKind::MouseDown:
            Require(IsOneButton(e.button) && (e.buttons & e.button) && e.wheel == 0);
            break;
        case TDriverEventKind::MouseUp:
            Require(IsOneButton(e.button) && !(e.buttons & e.button) && e.wheel == 0);
            break;
        case TDriverEventKind::MouseMove:
            Require(e.button == 0 && e.buttons != 0 && e.wheel == 0);
            break;
        case TDriverEventKind::MouseWheel:
            Require(e.button == 0 && (e.wheel == -1 || e.wheel == 1));
            break;
        default:
            Require(false);  // None and Resize never come from the decoder
    }
}

// Takes every event the decoder holds; returns how many.
size_t Drain(term::InputDecoder& decoder) {
    size_t count = 0;
    TDriverEvent event;
    while (decoder.Next(event)) {
        CheckEvent(event);
        ++count;
        // The last mouse event of a byte tells the buttons the decoder holds.
        if (!decoder.HasEvent() && event.kind != TDriverEventKind::Key)
            Require(event.buttons == decoder.HeldButtons());
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    auto charset =
        static_cast<term::InputDecoder::TCharset>(input.ConsumeIntegralInRange<int>(0, 1));
    size_t length = input.ConsumeIntegralInRange<size_t>(0, input.remaining_bytes());
    std::vector<uint8_t> bytes = input.ConsumeBytes<uint8_t>(length);

    term::InputDecoder decoder(charset, Cp437FromUnicode);
    int64_t now = 0;
    for (uint8_t byte : bytes) {
        decoder.Feed(byte, now);
        Require(Drain(decoder) <= 4);
        std::optional<int64_t> deadline = decoder.Deadline();
        Require(!deadline || *deadline > now);
        now += input.remaining_bytes() > 0 ? input.ConsumeIntegralInRange<int>(0, 120) : 1;
        if (input.remaining_bytes() > 0 && input.ConsumeBool()) {
            decoder.Tick(now);
            Require(Drain(decoder) <= 3);
            deadline = decoder.Deadline();
            Require(!deadline || *deadline > now);
        }
    }
    // Nothing waits for ever.
    decoder.Tick(now + term::InputDecoder::kEscTimeoutMs);
    Drain(decoder);
    Require(!decoder.Deadline().has_value());
    return 0;
}
