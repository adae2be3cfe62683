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
#include "scroll_choice.h"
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
    // Only the rows and columns of `changed`, and those that rows moved by
    // the terminal touch, are compared and sent.
    void ShowChanged(const TScreenCell* cells, int columns, int rows,
                     const TRect& changed) override;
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
    void KeepShown(const TScreenCell* cells, int columns, int rows);
    // The columns of each row that the frame being drawn looks at, once
    // its rows moved: into looked_.
    void FindColumnsToLookAt(int columns, int rows);
    void DrawRows(const TScreenCell* cells, int columns, int visibleColumns, int visibleRows);
    void DrawEverything(const TScreenCell* cells, int columns, int visibleColumns, int visibleRows);
    void DrawByAttribute(const TScreenCell* cells, int columns, int visibleColumns,
                         int visibleRows);
    void PutRows(int y, int rows, TScreenCell cell);
    void ScrollWhereRowsMoved(const TScreenCell* cells, int columns, int visibleRows);
    struct TBesideMove;
    void MoveTheWholeWidth(const TScreenCell* cells, int columns, TRows block, int lines,
                           bool rightAfterKnown, const TBesideMove& last);
    void Scroll(int top, int bottom, int lines, TColumns within);
    void Scroll(int top, int bottom, int lines, TColumns within, TColumns changing);
    std::string ScrollSequence(int top, int bottom, int lines, TColumns within) const;
    int PassUnchanged(const TScreenCell* cells, const TScreenCell* shown, int x, int y,
                      int visibleColumns);
    bool Writable(int x, int y) const;
    void PutRun(int x, int y, TScreenCell cell, int count);
    void AppendRepeat(int count);
    int PutChangedText(const TScreenCell* cells, const TScreenCell* shown, TColumns unknown, int x,
                       int y, int end, int visibleColumns);
    void MoveCursor(int x, int y);
    std::string Address(int row, int column) const;
    void ChangeStyle(uint8_t attr);
    void PlaceCursor();
    bool TakeWake(TDriverEvent& event);

    // What the driver keeps of the terminal, and what it says where it does
    // not know: -1 for a position, an attribute or the cursor's state,
    // unknown_ for cells, repaint_ for the whole screen.
    int inputFd_;
    int outputFd_;
    term::Description terminal_;
    term::ColourDepth depth_ = term::ColourDepth::kNone;
    term::RepeatPolicy repeat_ = term::RepeatPolicy::kNever;
    // The length of terminfo's repeat for the smallest count, the most a
    // run may take spelled out before a repeat can be shorter (none: no
    // repeat).
    size_t shortestRepeat_ = SIZE_MAX;
    bool ansiAddress_ = false;  // terminfo's cursor address is CSI row ; column H
    bool ansiRepeat_ = false;   // terminfo's repeat is CSI count - 1 b
    // Rows can move within left and right margins: the mode that allows
    // them is on, and the terminal has a scrolling region.
    bool margins_ = false;
    uint16_t screenMode_ = smCO80;
    std::array<TGlyph, 256> glyphs_{};
    std::array<std::string, 16> foregrounds_;  // SGR parameters of each colour
    std::array<std::string, 16> backgrounds_;
    // The strings below of an attribute are made, at the depth in force,
    // the first time it is sent, and only read where its bit is set.
    std::bitset<256> styled_;
    std::array<std::string, 256> styles_;  // StyleSequence of each attribute
    // The colours alone, where the style is nothing but colours, else
    // empty; and, only where that is not empty, each of the two alone, for
    // a change of one of them.
    std::array<std::string, 256> colourChanges_;
    std::array<std::string, 256> foregroundChanges_;
    std::array<std::string, 256> backgroundChanges_;

    // The terminal's size as last read (80 x 24 where it could not be read
    // at the start).
    int columns_ = 1;
    int rows_ = 1;
    // The cells of the frame last handed over, row after row as it came
    // (shownColumns_ x shownRows_, both 0 before the first). While repaint_
    // is not set, the terminal shows exactly those of them that lie within
    // its size, but for one: the last cell, where writing it would scroll
    // the screen, is never written and is kept as another character, so
    // that it never counts as shown. While a frame is drawn, the rows that
    // the terminal moved have moved here too, and the cells that came in
    // are in unknown_.
    std::vector<TScreenCell> shown_;
    int shownColumns_ = 0;
    int shownRows_ = 0;
    // The terminal's contents are unknown (at the start, after the size
    // changed, after a stop): the next frame sends every cell and trusts
    // neither the cursor, nor the style, nor the cursor's state. A frame of
    // another size than the last is drawn the same way.
    bool repaint_ = true;
    // For the frame being drawn alone, a span a row of the terminal: the
    // cells unknown there (scrolled in; the whole row when everything is
    // drawn), which go out whatever shown_ has.
    std::vector<TColumns> unknown_;
    // For the frame being drawn alone: where its cells may differ from
    // shown_ (the whole frame unless the display said less), and the rows
    // and columns that the terminal moved, if any.
    TRect changed_;
    TRows movedRows_;
    TColumns movedColumns_;
    // For the frame being drawn alone: the rows that stayed in a move
    // where the quick look for a shift found some of them right in the
    // part, marked in rightAfter_ (by row of the part). Those are right
    // but for rightBeside_, the part's columns the move left where they
    // were (none after a move of the whole width, where nothing changed
    // beside the part); only those are looked at again.
    TRows rightAfterMove_;
    TColumns rightBeside_;
    std::vector<uint8_t> rightAfter_;
    // For the frame being drawn alone, a span a row of the frame: where
    // the part that changed, the unknown cells and the moved rows lie;
    // beside them the frame is shown_ as it is.
    std::vector<TColumns> looked_;
    // The fingerprints of the rows of the part that changed (the whole
    // frame where the display said nothing less), within its columns and
    // the terminal, in the frame being drawn (partHash_) and in shown_;
    // made only where the quick look for a shift found none. After the
    // frame, partHash_ holds shown_'s for partHashed_ (empty when for
    // none: a frame that made none, or whose part holds the corner cell).
    std::vector<uint64_t> partHash_;
    std::vector<uint64_t> partShownHash_;
    TRect partHashed_;
    bool partFingerprinted_ = false;  // partHash_ made for this frame
    int lastShift_ = 0;               // of the rows moved the frame before, 0 for none
    // The part the frame before handed over, its rows that changed, their
    // shift and the columns, within the part, that they moved within
    // (none where they did not move within margins).
    struct TPartMove {
        TRect part;
        TRows block;
        int lines = 0;
        TColumns within;
    };
    TPartMove lastPartMove_;
    // The rows the frame before moved across the whole width beside the
    // part it handed over, and the cells beside the part that differed
    // after the move (none where it moved none so).
    struct TBesideMove {
        TRect part;
        TRows rows;
        int lines = 0;
        int width = 0, columns = 0, rowCount = 0;
        long beside = 0;
        bool Same(const TBesideMove& other) const {
            return lines != 0 && part == other.part && rows == other.rows && lines == other.lines &&
                   width == other.width && columns == other.columns && rowCount == other.rowCount;
        }
    };
    TBesideMove lastBeside_;
    // The last move of rows and what it sent, for the terminal's size then.
    struct TScrollMove {
        int top = 0, bottom = -1, lines = 0;
        TColumns within;
        int columns = 0, rows = 0;
        bool operator==(const TScrollMove&) const = default;
    };
    TScrollMove lastMove_;
    std::string lastMoveBytes_;
    // Kept from frame to frame for their room alone.
    TScrollRoom scrollRoom_;
    std::vector<TRun> runs_;  // of a screen drawn an attribute at a time

    // The frame being sent, one write; and where the terminal's cursor is,
    // -1 where unknown (after a scrolling region is set, after the last
    // column is written): the next cell then goes to an address, not a
    // move from there.
    std::string out_;
    int atX_ = -1;
    int atY_ = -1;
    int attr_ = -1;  // the attribute whose style is in force, -1 unknown

    // Where the program wants the cursor, put there at the end of a frame.
    int cursorX_ = 0;
    int cursorY_ = 0;
    bool cursorVisible_ = false;
    int cursorState_ = -1;   // shown (1) or hidden (0) as last sent, -1 unknown
    bool endHeard_ = false;  // a wait has returned for the end of the input
};
