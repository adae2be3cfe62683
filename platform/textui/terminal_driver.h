// The screen driver of a real terminal: the terminal layer holds the
// terminal (raw mode, modes, signals); cells go out as terminfo's cursor
// moves and SGR attributes; input is read from the terminal and decoded by
// term::InputDecoder.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "screen_driver.h"
#include "term/colour_support.h"
#include "term/input_decoder.h"
#include "term/terminal_decisions.h"
#include "term/terminal_description.h"

// How a cell's PC attribute looks on the terminal.
struct TCellStyle {
    int foreground = -1;  // VGA colour index, -1 without colour
    int background = -1;
    bool bold = false;
    bool reverse = false;
    bool underline = false;
    bool dim = false;  // dark grey text without colours: what is disabled
    bool operator==(const TCellStyle&) const = default;
};

// The style of a PC attribute (low nibble foreground, high nibble
// background) in a screen mode, at a colour depth. smCO80 with 16 colours
// or more shows every attribute colour, with 8 the bright foreground as
// bold. smBW80 and smMono show no colour: light backgrounds reversed,
// bright foregrounds bold, dark grey dim, and in smMono the adapter's
// underline attribute underlined.
TCellStyle StyleOfAttribute(uint8_t attr, uint16_t screenMode, term::ColourDepth depth);

// The bytes that switch the terminal to the style: attributes reset, then
// each one set. Dim falls back to underline where the terminal has no dim.
std::string StyleSequence(const TCellStyle& style, term::ColourDepth depth,
                          const term::Description& terminal);

// Takes over the terminal for the lifetime of the object: the alternate
// screen, raw input, mouse reporting, meta-sends-escape; asks the terminal
// what it is (once a process, in the terminal layer); gives it back as it
// was on destruction and on every signal that ends the program. Only one may
// exist at a time. Sets the program's LC_CTYPE from the environment, which
// the terminal's character set is read from.
class TTerminalDriver final : public TScreenDriver {
  public:
    // Keys are read from inputFd; the screen is drawn on outputFd, which
    // must be a terminal (its type from TERM). Throws std::runtime_error
    // when it is not a terminal or the terminal type cannot be driven, and
    // term::OutOfMemory when memory ran out while it started.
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
    // the wait in which it ends returns, later ones only wait for resizes
    // and their timeout.
    bool InputClosed() const override;

  private:
    struct TGlyph {
        char bytes[4];
        uint8_t length;
    };

    // Columns first to last of a row, none where last < first.
    struct TColumns {
        int first = 0;
        int last = -1;
        bool Empty() const { return last < first; }
    };

    void ChooseGlyphs(bool utf8);
    void ChooseStyles();
    void ChooseStyle(uint8_t attr);
    bool FollowWindowSize();
    // A run of count equal cells from (x, y) on, in one row.
    struct TRun {
        int x;
        int y;
        int count;
        TScreenCell cell;
    };

    void Draw(const TScreenCell* cells, int columns, int rows, bool everything);
    void DrawRows(const TScreenCell* cells, int columns, int visibleColumns, int visibleRows);
    void DrawEverything(const TScreenCell* cells, int columns, int visibleColumns, int visibleRows);
    void DrawByAttribute(const TScreenCell* cells, int columns, int visibleColumns,
                         int visibleRows);
    void PutRows(int y, int rows, TScreenCell cell);
    void ScrollWhereRowsMoved(const TScreenCell* cells, int columns, int visibleRows);
    void ScrollWithinColumns(const TScreenCell* cells, int columns, int top, int bottom, int lines);
    void Scroll(int top, int bottom, int lines, TColumns within);
    int PassUnchanged(const TScreenCell* cells, const TScreenCell* shown, int x, int y,
                      int visibleColumns);
    bool Writable(int x, int y) const;
    void PutRun(int x, int y, TScreenCell cell, int count);
    void MoveCursor(int x, int y);
    void ChangeStyle(uint8_t attr);
    void PlaceCursor();
    bool TakeWake(TDriverEvent& event);

    int inputFd_;
    int outputFd_;
    term::Description terminal_;
    term::ColourDepth depth_ = term::ColourDepth::kNone;
    term::RepeatPolicy repeat_ = term::RepeatPolicy::kNever;
    bool margins_ = false;  // rows can move within left and right margins
    uint16_t screenMode_ = smCO80;
    std::array<TGlyph, 256> glyphs_{};
    std::array<std::string, 16> foregrounds_;  // SGR parameters of each colour
    std::array<std::string, 16> backgrounds_;
    std::bitset<256> styled_;              // the attributes whose strings below are made
    std::array<std::string, 256> styles_;  // StyleSequence of each attribute
    // The colours alone, where the style is nothing but colours; and each
    // of the two alone, for a change of one of them.
    std::array<std::string, 256> colourChanges_;
    std::array<std::string, 256> foregroundChanges_;
    std::array<std::string, 256> backgroundChanges_;

    int columns_ = 1;
    int rows_ = 1;
    std::vector<TScreenCell> shown_;  // what the terminal shows, as last handed over
    int shownColumns_ = 0;
    int shownRows_ = 0;
    bool repaint_ = true;  // the terminal's contents are unknown: draw everything
    // The cells of each row that are unknown on the terminal (scrolled in),
    // for this frame; and the rows' fingerprints, old and new.
    std::vector<TColumns> unknown_;
    std::vector<uint64_t> shownRowHash_;  // of shown_, when shownHashed_
    std::vector<uint64_t> rowHash_;
    bool shownHashed_ = false;
    // Kept from frame to frame for their room: the old rows by fingerprint
    // (a hash table of the first row of each, and the next row of the same
    // fingerprint), the votes for each shift, the changed cells of each
    // column (a 16-bit count a column, four to a word).
    std::vector<int> rowsByHash_;
    std::vector<int> nextOfHash_;
    std::vector<int> votes_;
    std::vector<uint64_t> inPlaceAt_;
    std::vector<uint64_t> afterAt_;
    std::vector<TRun> runs_;  // of a screen drawn an attribute at a time

    // The frame being sent, and where the terminal's cursor and style are.
    std::string out_;
    int atX_ = -1;  // -1: unknown, move before writing
    int atY_ = -1;
    int attr_ = -1;  // the attribute in force, -1 unknown

    int cursorX_ = 0;
    int cursorY_ = 0;
    bool cursorVisible_ = false;
    int cursorState_ = -1;   // shown (1) or hidden (0) as last sent
    bool endHeard_ = false;  // a wait has returned for the end of the input
};
