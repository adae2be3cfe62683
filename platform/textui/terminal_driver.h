// The screen driver of a real terminal: output through ncursesw, input read
// from the terminal and decoded by TInputDecoder.
#pragma once

#include <termios.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "input_decoder.h"
#include "screen_driver.h"

struct screen;  // ncurses' SCREEN
class TTerminalSignals;

// How a cell's PC attribute looks on the terminal.
struct TCellStyle {
    int foreground = -1;  // curses colour numbers, -1 without colour
    int background = -1;
    bool bold = false;
    bool reverse = false;
    bool underline = false;
    bool dim = false;  // dark grey text without colours: what is disabled
    bool operator==(const TCellStyle&) const = default;
};

// The style of a PC attribute (low nibble foreground, high nibble
// background) in a screen mode, on a terminal with this many colours.
// smCO80 with 16 colours shows bright foregrounds and backgrounds as
// colours, with 8 the bright foreground as bold. smBW80 and smMono show no
// colour: light backgrounds reversed, bright foregrounds bold, and in
// smMono the adapter's underline attribute underlined.
TCellStyle StyleOfAttribute(uint8_t attr, uint16_t screenMode, int colours);

// Takes over the terminal for the lifetime of the object: the alternate
// screen, raw input, mouse reporting; gives it back as it was on
// destruction and on every signal that ends the program. Only one may exist
// at a time. Sets the program's LC_CTYPE from the environment, which the
// terminal's character set is read from.
class TTerminalDriver final : public TScreenDriver {
  public:
    // Keys are read from inputFd; the screen is drawn on outputFd, which
    // must be a terminal (its type from TERM). Throws std::runtime_error
    // when it is not a terminal or the terminal type is unknown.
    explicit TTerminalDriver(int inputFd = 0, int outputFd = 1);
    ~TTerminalDriver() override;
    TTerminalDriver(const TTerminalDriver&) = delete;
    TTerminalDriver& operator=(const TTerminalDriver&) = delete;

    int Columns() const override { return columns_; }
    int Rows() const override { return rows_; }
    uint16_t ScreenMode() const override { return screenMode_; }

    void Show(const TScreenCell* cells, int columns, int rows) override;
    void SetCursor(int x, int y, bool visible) override;
    // A negative timeout waits without limit.
    bool WaitEvent(int timeoutMs, TDriverEvent& event) override;

    // True once the input has ended (end of file, or the terminal hung up);
    // WaitEvent then only waits for resizes and its timeout.
    bool InputClosed() const override { return inputClosed_; }

  private:
    void StartCurses();
    void ChooseColours();
    void ChooseGlyphs(bool utf8);
    void MakeResetSequence();
    bool FollowWindowSize();
    void PutCell(int x, int y, TScreenCell cell);
    short PairOf(int foreground, int background);
    void PlaceCursor();
    bool TakeDecoded(TDriverEvent& event);
    void ReadInput(int64_t nowMs);

    int inputFd_;
    int outputFd_;
    termios savedModes_{};
    std::unique_ptr<TTerminalSignals> signals_;
    screen* screen_ = nullptr;
    FILE* outputFile_ = nullptr;
    FILE* inputFile_ = nullptr;

    uint16_t screenMode_ = smCO80;
    int colours_ = 0;
    std::array<wchar_t, 256> glyphs_{};
    std::array<short, 256> pairs_{};  // by foreground * 16 + background; 0 not made yet
    int nextPair_ = 1;

    int columns_ = 1;
    int rows_ = 1;
    std::vector<TScreenCell> shown_;  // what the terminal shows, as last handed over
    int shownColumns_ = 0;
    int shownRows_ = 0;
    bool repaint_ = true;  // the terminal's contents are unknown: draw everything

    int cursorX_ = 0;
    int cursorY_ = 0;
    bool cursorVisible_ = false;
    int cursorState_ = -1;  // what curs_set was last told

    TInputDecoder decoder_;
    std::array<uint8_t, 256> input_{};
    size_t inputBegin_ = 0;
    size_t inputEnd_ = 0;
    int64_t inputTimeMs_ = 0;
    bool inputClosed_ = false;
};
