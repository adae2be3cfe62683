// Arbitrary bytes as driver, font and image blocks: refused or read, never
// read or drawn out of bounds.
#include <cstddef>
#include <cstdint>
#include <span>

#include "graphics/blocks/driver_block.h"
#include "graphics/blocks/font_block.h"
#include "graphics/framebuffer.h"
#include "graphics/image_block.h"
#include "graphics/stroke_text.h"

// Feeds the same bytes to the driver, font and image block readers and uses whatever they accept.
// Decoded modes must give framebuffers that can be built, and a decoded font must draw a short
// text. A crash or a sanitizer report is the failure, as no result is compared.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    if (const auto driver = DecodeDriverBlock(bytes)) {
        for (const DriverMode& mode : driver->modes) Framebuffer(mode.width, mode.height);
    }
    if (auto font = DecodeFontBlock(bytes)) {
        Framebuffer screen(64, 48);
        const StrokeFont stroke_font(std::move(*font));
        const TextStyle style{4, TextDirection::kHorizontal, TextAnchor::kCentre,
                              TextAnchor::kCentre};
        stroke_font.Draw(screen, 32, 24, "Pygp: ~", style, 1);
    }
    Framebuffer screen(40, 30);
    // As signed bytes the position runs from -128 to 127, past every edge of the 40x30 screen.
    const int x = size > 0 ? static_cast<int8_t>(data[0]) : 0;
    const int y = size > 1 ? static_cast<int8_t>(data[1]) : 0;
    for (int planes : {1, 4}) PutImageBlock(screen, x, y, bytes, planes, PutOperation::kXor);
    return 0;
}
