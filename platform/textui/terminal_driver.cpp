#include "terminal_driver.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "cp437.h"
#include "terminal_signals.h"

// Last: curses defines macros with common names.
#include <curses.h>

namespace {

// Button presses and releases, motion while a button is held, SGR coordinates.
constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";

// The curses colour of each PC colour 0 to 7 (blue, green, cyan, red, ...).
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

int64_t NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written > 0)
            bytes.remove_prefix(static_cast<size_t>(written));
        else if (written < 0 && errno == EINTR)
            continue;
        else
            return;
    }
}

// A terminfo string as the terminal wants it, without the delays ("$<5>")
// that only tputs understands; empty when the terminal has none.
std::string TerminfoString(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    std::string result;
    for (const char* p = value; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = std::strchr(p, '>');
            if (end != nullptr) {
                p = end;
                continue;
            }
        }
        result += *p;
    }
    return result;
}

FILE* OpenCopy(int fd, const char* mode) {
    int copy = dup(fd);
    if (copy < 0) return nullptr;
    FILE* file = fdopen(copy, mode);
    if (file == nullptr) close(copy);
    return file;
}

bool IsLightBackground(int background) {
    return background == 7 || background >= 9;
}

TInputDecoder::TCharset CharsetOfLocale(std::string_view codeset) {
    if (codeset == "UTF-8") return TInputDecoder::TCharset::Utf8;
    if (codeset == "ISO-8859-1" || codeset == "ISO-8859-15") return TInputDecoder::TCharset::Latin1;
    return TInputDecoder::TCharset::Ascii;
}

}  // namespace

TCellStyle StyleOfAttribute(uint8_t attr, uint16_t screenMode, int colours) {
    int foreground = attr & 0x0F;
    int background = attr >> 4;
    TCellStyle style;
    if (screenMode == smCO80 && colours >= 16) {
        style.foreground = kCursesColour[foreground & 7] + (foreground & 8);
        style.background = kCursesColour[background & 7] + (background & 8);
    } else if (screenMode == smCO80 && colours >= 8) {
        style.foreground = kCursesColour[foreground & 7];
        style.background = kCursesColour[background & 7];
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

TTerminalDriver::TTerminalDriver(int inputFd, int outputFd)
    : inputFd_(inputFd), outputFd_(outputFd) {
    if (!isatty(outputFd_)) throw std::runtime_error("the output is not a terminal");
    if (tcgetattr(outputFd_, &savedModes_) != 0)
        throw std::system_error(errno, std::generic_category(), "tcgetattr");
    std::setlocale(LC_CTYPE, "");
    TInputDecoder::TCharset charset = CharsetOfLocale(nl_langinfo(CODESET));
    decoder_ = TInputDecoder(charset);
    // Our handlers come first, so that curses installs none of its own.
    signals_ = std::make_unique<TTerminalSignals>(outputFd_, savedModes_);
    StartCurses();
    ChooseColours();
    ChooseGlyphs(charset == TInputDecoder::TCharset::Utf8);
    MakeResetSequence();
    FollowWindowSize();
    werase(stdscr);
    wnoutrefresh(stdscr);
    doupdate();
    WriteAll(outputFd_, kMouseOn);
}

TTerminalDriver::~TTerminalDriver() {
    WriteAll(outputFd_, kMouseOff);
    endwin();
    delscreen(screen_);
    std::fclose(outputFile_);
    std::fclose(inputFile_);
    tcsetattr(outputFd_, TCSANOW, &savedModes_);
    signals_.reset();
}

void TTerminalDriver::StartCurses() {
    // Streams of their own for curses, so that closing them leaves ours open.
    outputFile_ = OpenCopy(outputFd_, "w");
    inputFile_ = OpenCopy(inputFd_, "r");
    if (outputFile_ != nullptr && inputFile_ != nullptr)
        screen_ = newterm(nullptr, outputFile_, inputFile_);
    if (screen_ == nullptr) {
        if (outputFile_ != nullptr) std::fclose(outputFile_);
        if (inputFile_ != nullptr) std::fclose(inputFile_);
        tcsetattr(outputFd_, TCSANOW, &savedModes_);
        const char* type = std::getenv("TERM");
        throw std::runtime_error(std::string("cannot drive the terminal type \"") +
                                 (type != nullptr ? type : "") + "\"");
    }
    set_term(screen_);
    raw();
    noecho();
    nonl();
    typeahead(-1);  // never cut a screen update short: we read the keys ourselves
    keypad(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    scrollok(stdscr, FALSE);
}

void TTerminalDriver::ChooseColours() {
    const char* noColor = std::getenv("NO_COLOR");
    if (noColor != nullptr && *noColor != '\0') {
        screenMode_ = smBW80;
    } else if (has_colors() && start_color() == OK && COLORS >= 8) {
        screenMode_ = smCO80;
        colours_ = COLORS >= 16 ? 16 : 8;
    } else {
        screenMode_ = smMono;
    }
}

void TTerminalDriver::ChooseGlyphs(bool utf8) {
    for (int b = 0; b < 256; ++b) {
        auto byte = static_cast<uint8_t>(b);
        auto glyph = static_cast<wchar_t>(Cp437Glyph(byte));
        // A glyph the terminal would not draw in exactly one cell would
        // shift the rest of the line.
        if (!utf8 || wcwidth(glyph) != 1) glyph = static_cast<wchar_t>(Cp437LookAlike(byte));
        glyphs_[b] = glyph;
    }
}

void TTerminalDriver::MakeResetSequence() {
    std::string reset(kMouseOff);
    reset += TerminfoString("rmcup");
    reset += TerminfoString("cnorm");
    reset += TerminfoString("sgr0");
    signals_->SetResetSequence(reset);
}

bool TTerminalDriver::FollowWindowSize() {
    winsize size{};
    if (ioctl(outputFd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0 &&
        (size.ws_col != getmaxx(stdscr) || size.ws_row != getmaxy(stdscr))) {
        resizeterm(size.ws_row, size.ws_col);
    }
    int columns = std::max(1, getmaxx(stdscr));
    int rows = std::max(1, getmaxy(stdscr));
    if (columns == columns_ && rows == rows_) return false;
    columns_ = columns;
    rows_ = rows;
    repaint_ = true;
    return true;
}

void TTerminalDriver::Show(const TScreenCell* cells, int columns, int rows) {
    if (cells == nullptr || columns <= 0 || rows <= 0) return;
    bool everything = repaint_ || columns != shownColumns_ || rows != shownRows_;
    if (repaint_) clearok(curscr, TRUE);
    if (everything) werase(stdscr);
    int visibleColumns = std::min(columns, columns_);
    int visibleRows = std::min(rows, rows_);
    for (int y = 0; y < visibleRows; ++y) {
        for (int x = 0; x < visibleColumns; ++x) {
            size_t i =
                static_cast<size_t>(y) * static_cast<size_t>(columns) + static_cast<size_t>(x);
            if (everything || cells[i] != shown_[i]) PutCell(x, y, cells[i]);
        }
    }
    shown_.assign(cells, cells + static_cast<size_t>(columns) * static_cast<size_t>(rows));
    shownColumns_ = columns;
    shownRows_ = rows;
    repaint_ = false;
    PlaceCursor();
    doupdate();
}

void TTerminalDriver::PutCell(int x, int y, TScreenCell cell) {
    TCellStyle style = StyleOfAttribute(cell.attr, screenMode_, colours_);
    attr_t attributes = A_NORMAL;
    if (style.bold) attributes |= A_BOLD;
    if (style.reverse) attributes |= A_REVERSE;
    if (style.underline) attributes |= A_UNDERLINE;
    if (style.dim) attributes |= A_DIM;
    short pair = style.foreground >= 0 ? PairOf(style.foreground, style.background) : 0;
    wchar_t text[2] = {glyphs_[cell.ch], L'\0'};
    cchar_t shown;
    setcchar(&shown, text, attributes, pair, nullptr);
    // Placed without moving the cursor on, so the last cell never scrolls.
    mvwadd_wchnstr(stdscr, y, x, &shown, 1);
}

short TTerminalDriver::PairOf(int foreground, int background) {
    short& pair = pairs_[static_cast<size_t>(foreground * 16 + background)];
    if (pair == 0 && nextPair_ < COLOR_PAIRS && nextPair_ <= SHRT_MAX &&
        init_pair(static_cast<short>(nextPair_), static_cast<short>(foreground),
                  static_cast<short>(background)) == OK) {
        pair = static_cast<short>(nextPair_++);
    }
    return pair;  // 0, the terminal's own colours, once the pairs run out
}

void TTerminalDriver::SetCursor(int x, int y, bool visible) {
    cursorX_ = x;
    cursorY_ = y;
    cursorVisible_ = visible;
    PlaceCursor();
    doupdate();
}

void TTerminalDriver::PlaceCursor() {
    bool show =
        cursorVisible_ && cursorX_ >= 0 && cursorX_ < columns_ && cursorY_ >= 0 && cursorY_ < rows_;
    if (show) wmove(stdscr, cursorY_, cursorX_);
    int state = show ? 1 : 0;
    if (state != cursorState_) {
        curs_set(state);
        cursorState_ = state;
    }
    wnoutrefresh(stdscr);
}

bool TTerminalDriver::TakeDecoded(TDriverEvent& event) {
    if (decoder_.Next(event)) return true;
    while (inputBegin_ < inputEnd_) {
        decoder_.Feed(input_[inputBegin_++], inputTimeMs_);
        if (decoder_.Next(event)) return true;
    }
    return false;
}

void TTerminalDriver::ReadInput(int64_t nowMs) {
    ssize_t count = read(inputFd_, input_.data(), input_.size());
    if (count > 0) {
        inputBegin_ = 0;
        inputEnd_ = static_cast<size_t>(count);
        inputTimeMs_ = nowMs;
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
        inputClosed_ = true;
    }
}

bool TTerminalDriver::WaitEvent(int timeoutMs, TDriverEvent& event) {
    const int64_t start = NowMs();
    bool polled = false;
    for (;;) {
        if (TakeDecoded(event)) return true;
        int64_t now = NowMs();
        decoder_.Tick(now);
        if (decoder_.Next(event)) return true;
        int64_t remaining = timeoutMs < 0 ? INT_MAX : start + timeoutMs - now;
        if (remaining <= 0 && polled) return false;
        int64_t wait = std::clamp<int64_t>(remaining, 0, INT_MAX);
        if (std::optional<int64_t> deadline = decoder_.Deadline())
            wait = std::min(wait, std::max<int64_t>(*deadline - now, 0));
        pollfd fds[2] = {{signals_->ResizeFd(), POLLIN, 0}, {inputFd_, POLLIN, 0}};
        nfds_t count = inputClosed_ ? 1 : 2;
        int waitMs = timeoutMs < 0 && !decoder_.Deadline() ? -1 : static_cast<int>(wait);
        int ready = poll(fds, count, waitMs);
        polled = true;
        if (ready < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if ((fds[0].revents & POLLIN) && signals_->TakeResize() && FollowWindowSize()) {
            event = TDriverEvent{};
            event.kind = TDriverEventKind::Resize;
            return true;
        }
        if (count == 2 && fds[1].revents != 0) {
            if (fds[1].revents & POLLNVAL)
                inputClosed_ = true;
            else
                ReadInput(NowMs());
        }
    }
}
