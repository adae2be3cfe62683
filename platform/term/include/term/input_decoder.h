// Turns the bytes a terminal sends for keys and mouse actions into driver
// events, and keeps its answers to our questions (device attributes, its
// name and version, sixel geometry, window size in pixels, cursor reports,
// a mode's state) apart from the keys typed around them. An answer that is
// malformed or out of bounds is swallowed and not kept.
// Fed one byte at a time together with the time it arrived, so that it needs
// no terminal and no real clock.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "term/driver_event.h"

namespace term {

// What the terminal answered so far.
struct TerminalReplies {
    std::optional<std::vector<int>> primaryAttributes;    // CSI ? ... c
    std::optional<std::vector<int>> secondaryAttributes;  // CSI > ... c
    std::optional<std::pair<int, int>> sixelGeometry;     // largest sixel image, pixels
    std::optional<std::pair<int, int>> pixelSize;         // text area, width and height
    std::optional<std::string> version;                   // XTVERSION: DCS > | text ST
    // DECRQM's answer for left and right margins (mode 69): 1 or 3 set,
    // 2 or 4 reset, 0 not known to the terminal.
    std::optional<int> leftRightMargins;
    // Cursor position reports (CSI row ; column R) of rows below the first,
    // which no key looks like; the first few in the order they came.
    std::vector<std::pair<int, int>> cursorReports;
};

// The largest pixel count a side of an answered size may have, and the
// longest version text that is kept.
constexpr int kLargestAnsweredPixels = 65535;
constexpr size_t kLongestVersion = 80;
constexpr size_t kMostCursorReports = 4;

class InputDecoder {
  public:
    // How long an Esc waits for the rest of a sequence before it counts as
    // the Esc key (or ESC [ and ESC O as Alt-[ and Alt-O).
    static constexpr int64_t kEscTimeoutMs = 50;
    // Events that can wait to be taken; one byte never makes more than four.
    static constexpr size_t kQueueCapacity = 16;

    // How the terminal encodes characters beyond ASCII.
    enum class TCharset : uint8_t {
        Utf8,
        // Any other locale: a byte with the high bit set is Alt plus the
        // character of its low seven bits, as a terminal's 8-bit meta sends it.
        EightBitMeta,
    };

    // The PC character of a typed character, none when it has no key.
    using TCharacterMap = std::optional<uint8_t> (*)(char32_t codePoint);

    // Without a map only ASCII characters are keys.
    explicit InputDecoder(TCharset charset = TCharset::Utf8, TCharacterMap map = nullptr);

    // Decodes characters another way from the next byte on.
    void Recode(TCharset charset, TCharacterMap map);
    // Forgets partial input and the events not taken; keeps the answers.
    void Forget();

    // One byte that arrived at nowMs (any monotonic millisecond clock).
    void Feed(uint8_t byte, int64_t nowMs);
    // Lets time pass: a pending Esc whose wait is over becomes its key.
    void Tick(int64_t nowMs);
    // When Tick must be called at the latest, while an Esc is pending.
    std::optional<int64_t> Deadline() const;

    // Takes the oldest decoded event.
    bool Next(TDriverEvent& event);
    bool HasEvent() const { return queued_ > 0; }

    // The mouse buttons the decoder believes held down.
    uint8_t HeldButtons() const { return heldButtons_; }

    const TerminalReplies& Replies() const { return replies_; }

  private:
    enum class TState : uint8_t {
        Ground,
        Utf8,       // inside a multi-byte character
        Esc,        // ESC
        EscEsc,     // ESC ESC: an Esc key, or Alt on the sequence that follows
        Csi,        // ESC [
        Ss3,        // ESC O
        LinuxFKey,  // ESC [ [: the Linux console's F1 to F5
        X10Mouse,   // ESC [ M and its three raw bytes
        Dcs,        // ESC P: Alt-Shift-P, or an answer in a device control string
        DcsBody,    // inside the string, up to ST
        DcsEsc,     // ESC inside the string: ST, or the string broke off
    };

    // Room for a device attributes answer with every feature xterm lists.
    static constexpr size_t kMaxParamBytes = 96;
    static constexpr size_t kMaxParams = 24;

    void Ground(uint8_t byte);
    void AfterEsc(uint8_t byte);
    void AfterEscEsc(uint8_t byte);
    void InSequence(uint8_t byte);
    void InUtf8(uint8_t byte);
    void InLinuxFKey(uint8_t byte);
    void InX10Mouse(uint8_t byte);
    void InDcs(uint8_t byte);
    void TakeDcsReply();
    void Expire();

    void StartSequence(TState state, bool altPrefix);
    void AbandonSequence(uint8_t byte);
    void DispatchCsi(uint8_t final);
    bool TakeReply(uint8_t final, const int* params, int count);
    void DispatchSs3(uint8_t final);
    int ParseParams(int* params) const;

    void EmitCharacter(char32_t codePoint);
    void EmitControl(uint8_t byte);
    void EmitAltChar(uint8_t byte);
    void EmitAltOf(uint8_t byte);
    void EmitKey(uint16_t keyCode, uint8_t shiftState);
    void EmitMouse(int code, int x, int y, bool sgrRelease, bool sgr);
    void Push(const TDriverEvent& event);

    TCharset charset_;
    TCharacterMap map_;
    TState state_ = TState::Ground;
    int64_t lastByteMs_ = 0;

    // Sequence being read.
    bool fresh_ = false;        // nothing after ESC [ or ESC O yet
    bool altPrefix_ = false;    // begun with ESC ESC
    bool overflow_ = false;     // too long or malformed: swallowed at its end
    uint8_t marker_ = 0;        // private marker such as '<'
    uint8_t intermediate_ = 0;  // one intermediate byte such as '$', 0 for none
    std::array<uint8_t, kMaxParamBytes> params_{};
    size_t paramLength_ = 0;
    // Device control string being read.
    static constexpr size_t kMaxDcsBytes = 128;
    std::array<char, kMaxDcsBytes> dcs_{};
    size_t dcsLength_ = 0;
    std::array<uint8_t, 3> mouseBytes_{};
    size_t mouseLength_ = 0;

    // Character being read.
    char32_t codePoint_ = 0;
    char32_t minimum_ = 0;
    int remaining_ = 0;

    uint8_t heldButtons_ = 0;
    TerminalReplies replies_;

    std::array<TDriverEvent, kQueueCapacity> queue_{};
    size_t head_ = 0;
    size_t queued_ = 0;
};

}  // namespace term
