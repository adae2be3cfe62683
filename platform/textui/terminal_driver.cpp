#include "terminal_driver.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "cell_rows.h"
#include "cp437.h"
#include "term/current_terminal.h"
#include "term/input_pump.h"
#include "term/locale_choice.h"
#include "term/terminal_session.h"
#include "term/utf8.h"
#include "term/window_size.h"

namespace {

// Button presses and releases, motion while a button is held, SGR coordinates.
constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
// xterm's metaSendsEscape: Alt sends ESC before the key, in every locale.
constexpr std::string_view kMetaSendsEscapeOn = "\x1b[?1036h";
constexpr std::string_view kMetaSendsEscapeOff = "\x1b[?1036l";
// Left and right margins can be set (DECLRMM): CSI s then sets them
// (DECSLRM) instead of saving the cursor. Margins back to the whole width,
// then the scrolling region to the whole height.
constexpr std::string_view kLeftRightMarginsOn = "\x1b[?69h";
constexpr std::string_view kLeftRightMarginsOff = "\x1b[?69l";
constexpr std::string_view kMarginsFrom = "\x1b[";
constexpr std::string_view kWholeWidthAndHeight = "\x1b[s\x1b[r";

// The address of a cell as ANSI terminals take it, CSI row ; column H.
std::string AnsiAddress(int row, int column) {
    char digits[12];
    std::string address = "\x1b[";
    address.append(digits, std::to_chars(digits, digits + sizeof digits, row + 1).ptr);
    address += ';';
    address.append(digits, std::to_chars(digits, digits + sizeof digits, column + 1).ptr);
    address += 'H';
    return address;
}

// The repeat of the glyph just written, count times in all, as ANSI
// terminals take it: CSI count - 1 b.
void AppendAnsiRepeat(std::string& out, int count) {
    char digits[12];
    out += "\x1b[";
    out.append(digits, std::to_chars(digits, digits + sizeof digits, count - 1).ptr);
    out += 'b';
}

std::string AnsiRepeat(int count) {
    std::string repeat;
    AppendAnsiRepeat(repeat, count);
    return repeat;
}

bool IsLightBackground(int background) {
    return background == 7 || background >= 9;
}

}  // namespace

TCellStyle StyleOfAttribute(uint8_t attr, uint16_t screenMode, term::ColourDepth depth) {
    int foreground = attr & 0x0F;
    int background = attr >> 4;
    TCellStyle style;
    bool colours = depth != term::ColourDepth::kNone;
    if (screenMode == smCO80 && colours && depth != term::ColourDepth::kAnsi8) {
        style.foreground = foreground;
        style.background = background;
    } else if (screenMode == smCO80 && colours) {
        style.foreground = foreground & 7;
        style.background = background & 7;
        style.bold = foreground >= 8;
    } else {
        style.reverse = IsLightBackground(background);
        // Dark grey is how disabled items are drawn: dim, not bold.
        style.dim = foreground == 8;
        style.bold = foreground > 8;
        style.underline = screenMode == smMono && (attr & 0x77) == 0x01;
    }
    return style;
}

namespace {

// The style's attributes, then its colours as the SGR parameters given.
std::string StyleSequenceWith(const TCellStyle& style, const std::string& foreground,
                              const std::string& background, const term::Description& terminal) {
    std::string out = terminal.plain.empty() ? "\x1b[m" : terminal.plain;
    if (style.bold) out += terminal.bold;
    if (style.reverse) out += terminal.reverse;
    if (style.underline || (style.dim && terminal.dim.empty())) out += terminal.underline;
    if (style.dim) out += terminal.dim;
    if (style.foreground >= 0) out += "\x1b[" + foreground + ';' + background + 'm';
    return out;
}

}  // namespace

std::string StyleSequence(const TCellStyle& style, term::ColourDepth depth,
                          const term::Description& terminal) {
    if (style.foreground < 0) return StyleSequenceWith(style, {}, {}, terminal);
    return StyleSequenceWith(
        style, term::ColourParameters(term::VgaColour(style.foreground), false, depth),
        term::ColourParameters(term::VgaColour(style.background), true, depth), terminal);
}

TTerminalDriver::TTerminalDriver(int inputFd, int outputFd)
    : inputFd_(inputFd), outputFd_(outputFd) {
    if (!isatty(outputFd_)) throw std::runtime_error("the output is not a terminal");
    const term::Terminal& described = term::DescribedTerminal();
    if (described.refusal != term::Refusal::kNone)
        throw std::runtime_error(
            term::RefusalMessage(described.refusal, described.description.name));
    terminal_ = described.description;
    ansiAddress_ = true;
    for (const auto& [row, column] : {std::pair{0, 0}, {1, 2}, {23, 79}, {99, 299}, {9999, 9}})
        ansiAddress_ = ansiAddress_ && terminal_.MoveTo(row, column) == AnsiAddress(row, column);
    // The count grows the repeat, never shortens it.
    if (!terminal_.repeatAfterGlyph.empty()) {
        shortestRepeat_ = term::WithParameters(terminal_.repeatAfterGlyph, 0, 2).size();
        ansiRepeat_ = true;
        for (const int count : {2, 3, 11, 100, 299, 12000})
            ansiRepeat_ = ansiRepeat_ && term::WithParameters(terminal_.repeatAfterGlyph, 0,
                                                              count) == AnsiRepeat(count);
    }
    const bool utf8 = described.charset == term::Charset::kUtf8;
    term::Input().Configure(
        utf8 ? term::InputDecoder::TCharset::Utf8 : term::InputDecoder::TCharset::EightBitMeta,
        Cp437FromUnicode);
    out_.reserve(4096);
    if (!term::Begin(inputFd_, outputFd_)) throw std::runtime_error("the output is not a terminal");
    // Cleared before the alternate screen is left: where there is none
    // (GNU screen's altscreen off), the shell goes on on a clean screen.
    const std::string screenOff =
        terminal_.plain + terminal_.clearScreen + terminal_.showCursor + terminal_.leaveAlternate;
    const std::string on =
        terminal_.enterAlternate + std::string(kMouseOn) + std::string(kMetaSendsEscapeOn);
    const std::string off = std::string(kMetaSendsEscapeOff) + std::string(kMouseOff) + screenOff;
    // As one mode where they fit in one: one write each way.
    if (on.size() <= term::kModeCapacity && off.size() <= term::kModeCapacity) {
        term::PushMode(on, off);
    } else {
        term::PushMode(terminal_.enterAlternate, screenOff);
        term::PushMode(kMouseOn, kMouseOff);
        term::PushMode(kMetaSendsEscapeOn, kMetaSendsEscapeOff);
    }
    // Asked once the alternate screen is in, so that the probes land on it.
    const term::Terminal& asked = term::CurrentTerminal();
    depth_ = asked.decisions.colours;
    repeat_ = asked.decisions.repeat;
    margins_ = asked.decisions.leftRightMargins && !terminal_.scrollRegion.empty();
    if (margins_) term::PushMode(kLeftRightMarginsOn, kLeftRightMarginsOff);
    screenMode_ = asked.facts.noColor                  ? smBW80
                  : depth_ == term::ColourDepth::kNone ? smMono
                                                       : smCO80;
    ChooseGlyphs(utf8);
    ChooseStyles();
    FollowWindowSize();
}

TTerminalDriver::~TTerminalDriver() {
    term::End();
}

void TTerminalDriver::ChooseGlyphs(bool utf8) {
    for (int b = 0; b < 256; ++b) {
        auto byte = static_cast<uint8_t>(b);
        char32_t glyph = Cp437Glyph(byte);
        // A glyph the terminal would not draw in exactly one cell would
        // shift the rest of the line.
        if (!utf8 || !term::TakesOneCell(glyph))
            glyph = static_cast<char32_t>(Cp437LookAlike(byte));
        TGlyph& g = glyphs_[static_cast<size_t>(b)];
        g.length = static_cast<uint8_t>(term::EncodeUtf8(glyph, g.bytes));
    }
}

void TTerminalDriver::ChooseStyles() {
    // Each of the 16 colours is looked up once, not once for every
    // attribute that shows it; each attribute's style is worked out when it
    // is first sent.
    for (size_t colour = 0; colour < 16; ++colour) {
        const term::Rgb rgb = term::VgaColour(static_cast<int>(colour));
        foregrounds_[colour] = term::ColourParameters(rgb, false, depth_);
        backgrounds_[colour] = term::ColourParameters(rgb, true, depth_);
    }
    styled_.reset();
}

void TTerminalDriver::ChooseStyle(uint8_t attr) {
    styled_.set(attr);
    const TCellStyle style = StyleOfAttribute(attr, screenMode_, depth_);
    const bool coloured = style.foreground >= 0;
    const std::string& foreground =
        foregrounds_[coloured ? static_cast<size_t>(style.foreground) : 0];
    const std::string& background =
        backgrounds_[coloured ? static_cast<size_t>(style.background) : 0];
    styles_[attr] = StyleSequenceWith(style, foreground, background, terminal_);
    const bool coloursAlone =
        coloured && !style.bold && !style.reverse && !style.underline && !style.dim;
    const size_t reset = terminal_.plain.empty() ? 3 : terminal_.plain.size();
    colourChanges_[attr] = coloursAlone ? styles_[attr].substr(reset) : std::string();
    if (!coloursAlone) return;
    foregroundChanges_[attr] = "\x1b[" + foreground + 'm';
    backgroundChanges_[attr] = "\x1b[" + background + 'm';
}

bool TTerminalDriver::FollowWindowSize() {
    int columns = columns_;
    int rows = rows_;
    if (const std::optional<term::WindowSize> size = term::WindowSizeOf(outputFd_)) {
        columns = size->columns;
        rows = size->rows;
    } else if (shownColumns_ == 0) {
        columns = 80;
        rows = 24;
    }
    if (columns == columns_ && rows == rows_) return false;
    columns_ = columns;
    rows_ = rows;
    repaint_ = true;
    return true;
}

void TTerminalDriver::Show(const TScreenCell* cells, int columns, int rows) {
    ShowChanged(cells, columns, rows, TRect(0, 0, columns, rows));
}

void TTerminalDriver::ShowChanged(const TScreenCell* cells, int columns, int rows,
                                  const TRect& changed) {
    if (cells == nullptr || columns <= 0 || rows <= 0) return;
    const TRect frame(0, 0, columns, rows);
    bool everything = repaint_ || columns != shownColumns_ || rows != shownRows_;
    changed_ = everything ? frame : changed;
    changed_.Intersect(frame);
    if (changed_.Empty()) changed_ = TRect();
    partFingerprinted_ = false;
    Draw(cells, columns, rows, everything);
    KeepShown(cells, columns, rows);
    // The part's fingerprints are shown_'s now, unless the corner cell,
    // kept as another character, lies in it.
    const bool corner = changed_.Contains({columns_ - 1, rows_ - 1});
    partHashed_ = partFingerprinted_ && !corner ? changed_ : TRect();
}

void TTerminalDriver::KeepShown(const TScreenCell* cells, int columns, int rows) {
    const size_t count = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    if (changed_ == TRect(0, 0, columns, rows) || shown_.size() != count) {
        shown_.assign(cells, cells + count);
    } else {
        // Elsewhere the cells are those of the last frame, as shown_ has them.
        for (int y = 0; y < rows; ++y) {
            const TColumns looked = looked_[static_cast<size_t>(y)];
            if (looked.Empty()) continue;
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(columns) +
                              static_cast<size_t>(looked.first);
            std::copy(cells + at, cells + at + (looked.last - looked.first + 1),
                      shown_.begin() + static_cast<ptrdiff_t>(at));
        }
    }
    shownColumns_ = columns;
    shownRows_ = rows;
    // The last cell, left out where writing it would scroll the screen,
    // does not show what was asked for: recorded as something else, it is
    // written once rows moved up bring it where it can be.
    const int lastX = columns_ - 1, lastY = rows_ - 1;
    if (!Writable(lastX, lastY) && lastX < columns && lastY < rows)
        shown_[static_cast<size_t>(lastY) * static_cast<size_t>(columns) +
               static_cast<size_t>(lastX)]
            .ch ^= 1;
}

void TTerminalDriver::Draw(const TScreenCell* cells, int columns, int rows, bool everything) {
    out_.clear();
    if (everything) {
        // Nothing on the terminal can be trusted: every cell goes out.
        atX_ = atY_ = -1;
        attr_ = -1;
        cursorState_ = -1;
    }
    int visibleColumns = std::min(columns, columns_);
    int visibleRows = std::min(rows, rows_);
    unknown_.assign(static_cast<size_t>(visibleRows),
                    everything ? TColumns{0, visibleColumns - 1} : TColumns{});
    movedRows_ = TRows{};
    movedColumns_ = TColumns{};
    rightAfterMove_ = TRows{};
    rightBeside_ = TColumns{};
    // What the terminal shows is unknown again: nothing of the last move
    // holds.
    if (everything) lastBeside_ = TBesideMove{};
    if (!everything) ScrollWhereRowsMoved(cells, columns, visibleRows);
    FindColumnsToLookAt(columns, rows);
    if (everything)
        DrawEverything(cells, columns, visibleColumns, visibleRows);
    else
        DrawRows(cells, columns, visibleColumns, visibleRows);
    repaint_ = false;
    PlaceCursor();
    term::Write(out_);
}

// Row by row, each run of cells that changed.
void TTerminalDriver::DrawRows(const TScreenCell* cells, int columns, int visibleColumns,
                               int visibleRows) {
    for (int y = 0; y < visibleRows; ++y) {
        TColumns looked = looked_[static_cast<size_t>(y)];
        looked.last = std::min(looked.last, visibleColumns - 1);
        if (looked.Empty()) continue;
        const int lookedEnd = looked.last + 1;
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(columns);
        const TColumns unknown = unknown_[static_cast<size_t>(y)];
        const TScreenCell* now = cells + row;
        const TScreenCell* shown = shown_.data() + row;
        if (unknown.Empty() &&
            SameCells(now + looked.first, shown + looked.first, lookedEnd - looked.first))
            continue;
        const auto known = [&](int x) { return x < unknown.first || x > unknown.last; };
        for (int x = looked.first; x < lookedEnd;) {
            const TScreenCell cell = now[x];
            if (known(x) && cell == shown[x]) {
                // What is shown is known up to the unknown cells, if any
                // lie ahead.
                const int knownUntil = x < unknown.first ? unknown.first : lookedEnd;
                const int past = PassUnchanged(now, shown, x, y, knownUntil);
                // Unless a gap was written, the unchanged cells are passed whole.
                x = past == x + 1 ? FirstDifference(now, shown, past, knownUntil) : past;
                continue;
            }
            // The same cell further on goes out with it, up to the last one
            // that changed.
            int end = x + 1;
            int count = 1;
            while (end < visibleColumns && now[end] == cell) {
                ++end;
                if (!known(end - 1) || now[end - 1] != shown[end - 1]) count = end - x;
            }
            PutRun(x, y, cell, count);
            x += count;
            x = PutChangedText(now, shown, unknown, x, y, lookedEnd, visibleColumns);
        }
    }
}

// The changed cells from x on that follow the cursor in the style in
// force, none of them repeated: their glyphs alone, which is what a run
// of one of each would send. Returns the column after them.
int TTerminalDriver::PutChangedText(const TScreenCell* cells, const TScreenCell* shown,
                                    TColumns unknown, int x, int y, int end, int visibleColumns) {
    if (atY_ != y || atX_ != x) return x;
    const int from = x;
    for (; x < end && Writable(x, y); ++x) {
        const TScreenCell cell = cells[x];
        const bool known = x < unknown.first || x > unknown.last;
        if (cell.attr != attr_ || (known && cell == shown[x])) break;
        if (x + 1 < visibleColumns && cells[x + 1] == cell) break;
        const TGlyph& glyph = glyphs_[cell.ch];
        if (glyph.length == 1)
            out_ += glyph.bytes[0];
        else
            out_.append(glyph.bytes, glyph.length);
    }
    if (x != from) atX_ = x >= columns_ ? -1 : x;
    return x;
}

// A screen of which nothing is shown goes out row by row, or an attribute
// at a time, whichever is shorter: at a time, each style is set once and
// the moves between its runs may cost less than a change of style at each.
void TTerminalDriver::DrawEverything(const TScreenCell* cells, int columns, int visibleColumns,
                                     int visibleRows) {
    const int atX = atX_, atY = atY_, attr = attr_;
    DrawRows(cells, columns, visibleColumns, visibleRows);
    std::string rowByRow;
    rowByRow.swap(out_);
    const int rowsAtX = atX_, rowsAtY = atY_, rowsAttr = attr_;
    out_.clear();
    atX_ = atX;
    atY_ = atY;
    attr_ = attr;
    DrawByAttribute(cells, columns, visibleColumns, visibleRows);
    if (rowByRow.size() <= out_.size()) {
        out_.swap(rowByRow);
        atX_ = rowsAtX;
        atY_ = rowsAtY;
        attr_ = rowsAttr;
    }
}

// Every run of equal cells, the attributes in the order they first come,
// row by row within each. Rows wholly of one cell that follow one another
// go out as one repeat, which the terminal wraps on from row to row.
void TTerminalDriver::DrawByAttribute(const TScreenCell* cells, int columns, int visibleColumns,
                                      int visibleRows) {
    runs_.clear();
    std::array<int, 256> rank;
    rank.fill(-1);
    int ranks = 0;
    for (int y = 0; y < visibleRows; ++y) {
        const TScreenCell* row = cells + static_cast<size_t>(y) * static_cast<size_t>(columns);
        for (int x = 0; x < visibleColumns;) {
            int end = x + 1;
            while (end < visibleColumns && row[end] == row[x]) ++end;
            runs_.push_back({x, y, end - x, row[x]});
            if (rank[row[x].attr] < 0) rank[row[x].attr] = ranks++;
            x = end;
        }
    }
    std::stable_sort(runs_.begin(), runs_.end(), [&](const TRun& a, const TRun& b) {
        return rank[a.cell.attr] < rank[b.cell.attr];
    });
    const bool acrossRows = terminal_.autoMargins && repeat_ == term::RepeatPolicy::kAnyGlyph &&
                            !terminal_.repeatAfterGlyph.empty() && visibleColumns == columns_;
    const auto wholeRow = [&](const TRun& run) { return run.x == 0 && run.count == columns_; };
    for (size_t i = 0; i < runs_.size(); ++i) {
        const TRun& run = runs_[i];
        size_t last = i;
        // Short of the last row, whose last cell may scroll the screen.
        while (acrossRows && wholeRow(run) && last + 1 < runs_.size() &&
               wholeRow(runs_[last + 1]) && runs_[last + 1].cell == run.cell &&
               runs_[last + 1].y == runs_[last].y + 1 && runs_[last + 1].y < rows_ - 1)
            ++last;
        if (last == i) {
            PutRun(run.x, run.y, run.cell, run.count);
            continue;
        }
        PutRows(run.y, static_cast<int>(last - i) + 1, run.cell);
        i = last;
    }
}

// Whole rows of one cell from row y on: the glyph and one repeat of it for
// them all (a terminal repeats only the glyph written just before).
void TTerminalDriver::PutRows(int y, int rows, TScreenCell cell) {
    if (atX_ != 0 || atY_ != y) MoveCursor(0, y);
    if (cell.attr != attr_) ChangeStyle(cell.attr);
    const TGlyph& glyph = glyphs_[cell.ch];
    out_.append(glyph.bytes, glyph.length);
    AppendRepeat(rows * columns_);
    // Past the last column the cursor waits or has wrapped: unknown.
    atX_ = atY_ = -1;
}

// Past the unchanged cells from x on: a short gap before the next change
// in the style in force is written again, which is shorter than moving the
// cursor over it. Returns the column after the gap.
int TTerminalDriver::PassUnchanged(const TScreenCell* cells, const TScreenCell* shown, int x, int y,
                                   int visibleColumns) {
    constexpr size_t kShorterThanAMove = 6;
    if (atY_ != y || atX_ != x) return x + 1;
    int end = x;
    size_t bytes = 0;
    while (end < visibleColumns && cells[end] == shown[end] && cells[end].attr == attr_ &&
           bytes <= kShorterThanAMove) {
        bytes += glyphs_[cells[end].ch].length;
        ++end;
    }
    if (end == visibleColumns || cells[end] == shown[end] || bytes > kShorterThanAMove)
        return x + 1;
    for (int i = x; i < end; ++i)
        out_.append(glyphs_[cells[i].ch].bytes, glyphs_[cells[i].ch].length);
    atX_ = end;
    return end;
}

// Where a block of rows moved up or down as a whole, the terminal moves
// them itself and only what is new goes out (scroll_choice.h). The shift
// is chosen from the part that changed alone (the whole frame where the
// display said nothing less): beside it the two frames are the same. With
// margins a move within its columns never costs more than one across
// them; without, what the move does beside it is counted too.
void TTerminalDriver::ScrollWhereRowsMoved(const TScreenCell* cells, int columns, int visibleRows) {
    const TPartMove last = lastPartMove_;
    lastPartMove_ = TPartMove{};
    const TBesideMove lastBeside = lastBeside_;
    lastBeside_ = TBesideMove{};
    if (terminal_.scrollRegion.empty()) return;
    if (terminal_.scrollForward.empty() || terminal_.scrollReverse.empty()) return;
    const int width = std::min(columns, columns_);
    const int top = changed_.a.y, left = changed_.a.x;
    const int rows = std::min(changed_.b.y, visibleRows) - top;
    const int partWidth = std::min(changed_.b.x, width) - left;
    if (rows < 3 || partWidth <= 0) return;
    const auto stride = static_cast<size_t>(columns);
    const size_t at = static_cast<size_t>(top) * stride + static_cast<size_t>(left);
    TFrameRows now{cells + at, stride, partWidth, nullptr};
    TFrameRows shown{shown_.data() + at, stride, partWidth, nullptr};
    int rightNow = 0;
    const TRows block = ChangedRows(now, shown, rows, &rightNow);
    if (block.Empty() || block.bottom - block.top < 2) {
        lastShift_ = 0;
        return;  // too few rows to move
    }
    // A viewer moved by a line, or as far as last time, most of the time:
    // that is looked at first, the votes only when it is not so.
    int lines = 0;
    for (const int likely : {lastShift_, 1, -1}) {
        lines = ShiftIfMovedAsAWhole(now, shown, block, likely, rightNow, &rightAfter_);
        if (lines != 0) break;
    }
    const bool rightAfterKnown = lines != 0;
    if (lines == 0) {
        // The same part as the last frame's: what it shows now are the
        // cells that frame handed over, fingerprinted then.
        if (partHashed_ == changed_ && partHash_.size() == static_cast<size_t>(rows))
            partShownHash_.swap(partHash_);
        else
            FingerprintRows(shown.cells, stride, partWidth, rows, partShownHash_);
        FingerprintRows(now.cells, stride, partWidth, rows, partHash_);
        partFingerprinted_ = true;
        now.fingerprints = partHash_.data();
        shown.fingerprints = partShownHash_.data();
        lines = BestShift(now, shown, block, scrollRoom_);
    }
    lastShift_ = lines;
    if (lines == 0) return;
    if (!margins_) {
        MoveTheWholeWidth(cells, columns, block, lines, rightAfterKnown, lastBeside);
        return;
    }
    // Within the columns of the last move where it is as good again: a
    // viewer scrolled a line at a time moves the same text each time.
    const TPartMove move{changed_, block, lines, {}};
    TColumns within;
    if (last.part == move.part && last.block == move.block && last.lines == lines &&
        ExactMoveWithinPays(now, shown, block, lines, last.within,
                            rightAfterKnown ? rightAfter_.data() : nullptr))
        within = last.within;
    else
        within = ColumnsToMove(now, shown, block, lines, scrollRoom_);
    lastPartMove_ = move;
    lastPartMove_.within = within;
    if (within.Empty()) return;
    within.first += left;
    within.last += left;
    if (within == TColumns{0, width - 1}) within = TColumns{0, columns_ - 1};
    Scroll(block.top + top, block.bottom + top, lines, within);
    // The rows the quick look found right in the part are right in the
    // columns moved within it: only the part beside those is looked at.
    const TColumns part{changed_.a.x, changed_.b.x - 1};
    if (!rightAfterKnown || within.first < part.first || within.last > part.last) return;
    const TRows staying = RowsThatStay(block, lines);
    rightAfterMove_ = TRows{top + staying.top, top + staying.bottom};
    if (within.first == part.first)
        rightBeside_ = TColumns{within.last + 1, part.last};
    else if (within.last == part.last)
        rightBeside_ = TColumns{part.first, within.first - 1};
    else
        rightBeside_ = part;
}

// Without margins the block's rows move across the whole width, what lies
// beside the part with them. Beside the part nothing changed since the
// frame before, nor did the terminal show anything else there: where that
// frame moved the same rows as far beside the same part, the move does
// there what it did then, and need not be counted again. Where it leaves
// every cell there right, only the part is looked at afterwards, and not
// even that in the rows the quick look found right in it (rightAfterKnown:
// rightAfter_ holds them).
void TTerminalDriver::MoveTheWholeWidth(const TScreenCell* cells, int columns, TRows block,
                                        int lines, bool rightAfterKnown, const TBesideMove& last) {
    const int width = std::min(columns, columns_);
    const int top = changed_.a.y;
    const auto stride = static_cast<size_t>(columns);
    const TRows moved{block.top + top, block.bottom + top};
    const TColumns part{changed_.a.x, std::min(changed_.b.x, width) - 1};
    const TFrameRows wholeNow{cells, stride, width, nullptr};
    const TFrameRows wholeShown{shown_.data(), stride, width, nullptr};
    // The corner cell, kept as another character, differs in place: the
    // rows are counted whole where they hold it.
    if (moved.bottom >= rows_ - 1) {
        if (MovePays(wholeNow, wholeShown, moved, lines))
            Scroll(moved.top, moved.bottom, lines, TColumns{0, columns_ - 1});
        return;
    }
    const TBesideMove move{changed_, moved, lines, width, columns_, rows_, 0};
    const long beside = last.Same(move)
                            ? last.beside
                            : CellsBesideAfterMove(wholeNow, wholeShown, moved, lines, part);
    lastBeside_ = move;
    lastBeside_.beside = beside;
    const size_t at = static_cast<size_t>(top) * stride + static_cast<size_t>(part.first);
    const TFrameRows partNow{cells + at, stride, part.last - part.first + 1, nullptr};
    const TFrameRows partShown{shown_.data() + at, stride, part.last - part.first + 1, nullptr};
    const uint8_t* rightAfter = rightAfterKnown ? rightAfter_.data() : nullptr;
    if (!MovePaysBeside(partNow, partShown, block, lines, beside, width, rightAfter)) return;
    // Every cell beside the part right after the move: there the rows that
    // stayed show what they showed before, and only the part of them
    // changes in what the terminal shows (where the frame is no wider than
    // the terminal, whose columns the move took along). The part is all
    // there is to look at in them, and not even that in those right in it.
    const bool besideAsBefore = beside == 0 && columns == width;
    Scroll(moved.top, moved.bottom, lines, TColumns{0, columns_ - 1},
           besideAsBefore ? part : TColumns{0, columns_ - 1});
    if (beside != 0) return;
    movedColumns_ = part;
    if (rightAfterKnown && besideAsBefore) rightAfterMove_ = RowsThatStay(moved, lines);
}

void TTerminalDriver::FindColumnsToLookAt(int columns, int rows) {
    looked_.resize(static_cast<size_t>(rows));
    const TColumns part{changed_.a.x, changed_.b.x - 1};
    for (int y = 0; y < rows; ++y) {
        const bool right = y >= rightAfterMove_.top && y <= rightAfterMove_.bottom &&
                           rightAfter_[static_cast<size_t>(y - changed_.a.y)] != 0;
        TColumns looked = y < changed_.a.y || y >= changed_.b.y ? TColumns{}
                          : right                               ? rightBeside_
                                                                : part;
        const auto add = [&](TColumns more) {
            if (more.Empty()) return;
            looked = looked.Empty() ? more
                                    : TColumns{std::min(looked.first, more.first),
                                               std::max(looked.last, more.last)};
        };
        if (static_cast<size_t>(y) < unknown_.size()) add(unknown_[static_cast<size_t>(y)]);
        if (y >= movedRows_.top && y <= movedRows_.bottom && !right) add(movedColumns_);
        looked.last = std::min(looked.last, columns - 1);
        looked_[static_cast<size_t>(y)] = looked;
    }
}

// What moves rows top to bottom by lines within the columns given.
std::string TTerminalDriver::ScrollSequence(int top, int bottom, int lines, TColumns within) const {
    const int count = std::abs(lines);
    const bool margins = within.first > 0 || within.last < columns_ - 1;
    std::string sequence = term::WithParameters(terminal_.scrollRegion, top, bottom);
    if (margins) {
        sequence += kMarginsFrom;
        sequence += std::to_string(within.first + 1) + ';' + std::to_string(within.last + 1) + 's';
    }
    // Scrolling by a count moves the region wherever the cursor is; a line
    // at a time needs the cursor on the region's edge, within the margins.
    const std::string& by = lines > 0 ? terminal_.scrollForwardBy : terminal_.scrollReverseBy;
    if (!by.empty()) {
        sequence += term::WithParameters(by, count, 0);
    } else {
        sequence += terminal_.MoveTo(lines > 0 ? bottom : top, within.first);
        for (int i = 0; i < count; ++i)
            sequence += lines > 0 ? terminal_.scrollForward : terminal_.scrollReverse;
    }
    // Margins back to the whole width, then the region: a terminal with
    // margins takes the short forms.
    if (margins)
        sequence += kWholeWidthAndHeight;
    else
        sequence += term::WithParameters(terminal_.scrollRegion, 0, rows_ - 1);
    return sequence;
}

// Moves rows top to bottom up by lines (down for a negative count) in the
// columns given, on the terminal and in what it shows; the cells that come
// in are unknown. Columns narrower than the screen need left and right
// margins. Where the caller knows that the rows that stay show what they
// showed before but in some of the columns, only those (changing) are
// moved in what the terminal shows.
void TTerminalDriver::Scroll(int top, int bottom, int lines, TColumns within) {
    Scroll(top, bottom, lines, within, within);
}

void TTerminalDriver::Scroll(int top, int bottom, int lines, TColumns within, TColumns changing) {
    const int count = std::abs(lines);
    // A viewer scrolled a line at a time sends the same move each time.
    const TScrollMove asked{top, bottom, lines, within, columns_, rows_};
    if (!(asked == lastMove_)) {
        lastMoveBytes_ = ScrollSequence(top, bottom, lines, within);
        lastMove_ = asked;
    }
    out_ += lastMoveBytes_;
    // Setting the region may move the cursor anywhere.
    atX_ = atY_ = -1;
    const auto cell = [&](int y, int x) {
        return shown_.begin() + static_cast<ptrdiff_t>(y * shownColumns_ + x);
    };
    within.last = std::min(within.last, shownColumns_ - 1);
    changing.last = std::min(changing.last, shownColumns_ - 1);
    movedRows_ = TRows{top, bottom};
    movedColumns_ = within;
    const ptrdiff_t width = changing.last - changing.first + 1;
    const auto move = [&](int to, int from) {
        if (width > 0)
            std::copy(cell(from, changing.first), cell(from, changing.first) + width,
                      cell(to, changing.first));
    };
    if (lines > 0) {
        for (int y = top; y <= bottom - count; ++y) move(y, y + count);
        for (int y = bottom - count + 1; y <= bottom; ++y)
            unknown_[static_cast<size_t>(y)] = within;
    } else {
        for (int y = bottom; y >= top + count; --y) move(y, y - count);
        for (int y = top; y < top + count; ++y) unknown_[static_cast<size_t>(y)] = within;
    }
}

bool TTerminalDriver::Writable(int x, int y) const {
    // Where writing the last cell scrolls the screen, it is left out.
    return !(x == columns_ - 1 && y == rows_ - 1 && terminal_.autoMargins &&
             !terminal_.eatsNewline);
}

// count copies of the cell from (x, y) on, all in one row.
void TTerminalDriver::PutRun(int x, int y, TScreenCell cell, int count) {
    if (!Writable(x + count - 1, y)) --count;
    if (count <= 0) return;
    if (x != atX_ || y != atY_) MoveCursor(x, y);
    if (cell.attr != attr_) ChangeStyle(cell.attr);
    const TGlyph& glyph = glyphs_[cell.ch];
    out_.append(glyph.bytes, glyph.length);
    if (count > 1) {
        const size_t spelled = static_cast<size_t>(count - 1) * glyph.length;
        // The terminal repeats the character it printed last, however many
        // bytes it took; tmux repeats only a byte, and screen nothing. A run
        // no longer than the shortest repeat is spelled out without one.
        const bool repeats = spelled > shortestRepeat_ &&
                             (repeat_ == term::RepeatPolicy::kAnyGlyph ||
                              (repeat_ == term::RepeatPolicy::kOneByteGlyphs && glyph.length == 1));
        const size_t before = out_.size();
        if (repeats) AppendRepeat(count);
        if (out_.size() == before || out_.size() - before >= spelled) {
            out_.resize(before);
            for (int i = 1; i < count; ++i) out_.append(glyph.bytes, glyph.length);
        }
    }
    atY_ = y;
    // After the last column the terminal's cursor stays or wraps: unknown.
    atX_ = x + count >= columns_ ? -1 : x + count;
}

// terminfo's repeat of the glyph just written, count times in all, made
// without it where the terminal's is the ANSI one.
void TTerminalDriver::AppendRepeat(int count) {
    if (ansiRepeat_)
        AppendAnsiRepeat(out_, count);
    else
        out_ += term::WithParameters(terminal_.repeatAfterGlyph, 0, count);
}

// terminfo's cursor address, made without it where the terminal's is the
// ANSI one.
std::string TTerminalDriver::Address(int row, int column) const {
    return ansiAddress_ ? AnsiAddress(row, column) : terminal_.MoveTo(row, column);
}

// From where the cursor is known to be, a move along the row or to the
// start of the next one is shorter than an address.
void TTerminalDriver::MoveCursor(int x, int y) {
    const int fromX = atX_, fromY = atY_;
    const bool known = fromX >= 0 && fromY >= 0;
    atX_ = x;
    atY_ = y;
    if (known && y == fromY && x == 0) {
        out_ += '\r';
        return;
    }
    if (known && y == fromY + 1 && x == 0) {
        out_ += "\r\n";
        return;
    }
    std::string move = Address(y, x);
    if (known && y == fromY && x > fromX && !terminal_.moveRight.empty()) {
        std::string right = term::WithParameters(terminal_.moveRight, x - fromX);
        if (right.size() < move.size()) move = std::move(right);
    }
    out_ += move;
}

// From colours alone to colours alone, only the colours that differ change.
void TTerminalDriver::ChangeStyle(uint8_t attr) {
    // The style in force was worked out when it was sent.
    if (!styled_.test(attr)) ChooseStyle(attr);
    const bool coloursAlone = !colourChanges_[attr].empty() && attr_ >= 0 &&
                              !colourChanges_[static_cast<size_t>(attr_)].empty();
    if (!coloursAlone)
        out_ += styles_[attr];
    else if ((attr >> 4) == (attr_ >> 4))
        out_ += foregroundChanges_[attr];
    else if ((attr & 0x0F) == (attr_ & 0x0F))
        out_ += backgroundChanges_[attr];
    else
        out_ += colourChanges_[attr];
    attr_ = attr;
}

void TTerminalDriver::SetCursor(int x, int y, bool visible) {
    cursorX_ = x;
    cursorY_ = y;
    cursorVisible_ = visible;
}

void TTerminalDriver::PlaceCursor() {
    bool show =
        cursorVisible_ && cursorX_ >= 0 && cursorX_ < columns_ && cursorY_ >= 0 && cursorY_ < rows_;
    if (show && (cursorX_ != atX_ || cursorY_ != atY_)) {
        out_ += Address(cursorY_, cursorX_);
        atX_ = cursorX_;
        atY_ = cursorY_;
    }
    int state = show ? 1 : 0;
    if (state != cursorState_) {
        out_ += show ? terminal_.showCursor : terminal_.hideCursor;
        cursorState_ = state;
    }
}

// A resize, or the terminal taken back after a stop: then the screen is
// drawn again whole, at the size it has now.
bool TTerminalDriver::TakeWake(TDriverEvent& event) {
    term::Wake wake = term::TakeWake();
    if (!wake.resized && !wake.continued) return false;
    if (wake.continued) repaint_ = true;
    if (FollowWindowSize()) {
        event = TDriverEvent{};
        event.kind = TDriverEventKind::Resize;
        return true;
    }
    if (wake.continued && shownColumns_ > 0) Draw(shown_.data(), shownColumns_, shownRows_, true);
    return false;
}

bool TTerminalDriver::WaitEvent(int timeoutMs, TDriverEvent& event) {
    term::InputPump& input = term::Input();
    const int64_t start = term::MonotonicMs();
    for (bool waited = false;; waited = true) {
        if (input.Next(event)) return true;
        // The end of the input ends the wait once, whatever its limit: the
        // program has to hear of it.
        if (input.Ended() && !endHeard_) {
            endHeard_ = true;
            return false;
        }
        int64_t left = -1;
        if (timeoutMs >= 0) {
            left = std::max<int64_t>(start + timeoutMs - term::MonotonicMs(), 0);
            // Right after a read that took all there was, nothing is looked
            // for: a key is usually all that came.
            if (left == 0 && (waited || input.TakeDrained())) return false;
        }
        if (input.Wait(left).wake && TakeWake(event)) return true;
    }
}

bool TTerminalDriver::InputClosed() const {
    return term::Input().Ended();
}
