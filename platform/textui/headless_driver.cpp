/*
 * Stands in for a real screen and keyboard: it feeds the program a script and keeps the last
 * picture in memory. Calls such as Key, Mouse, Resize and Then append to script_ and return the
 * driver, so they can be chained. WaitEvent takes steps from the front, running functions as it
 * meets them and handing out events one at a time. Cell, Row, Text and Find read the picture, so a
 * function queued with Then sees what was shown up to that point.
 */
#include "headless_driver.h"

#include "term/keys.h"

THeadlessDriver::THeadlessDriver(int columns, int rows, uint16_t mode)
    : screen_(static_cast<size_t>(columns * rows)), columns_(columns), rows_(rows), mode_(mode) {}

void THeadlessDriver::Show(const TScreenCell* cells, int columns, int rows) {
    screen_.assign(cells, cells + static_cast<size_t>(columns) * static_cast<size_t>(rows));
    ++shows;
}

// Holds the caller to its word: a cell that differs from the last picture outside changed throws,
// naming its place. This has to come before Show, which overwrites the old picture.
void THeadlessDriver::ShowChanged(const TScreenCell* cells, int columns, int rows,
                                  const TRect& changed) {
    const size_t count = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    if (count != screen_.size())
        throw std::logic_error("a change of a part of the screen came with a new size");
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < columns; ++x) {
            if (changed.Contains({x, y})) continue;
            const size_t i =
                static_cast<size_t>(y) * static_cast<size_t>(columns) + static_cast<size_t>(x);
            if (cells[i] != screen_[i])
                throw std::logic_error("cell (" + std::to_string(x) + ", " + std::to_string(y) +
                                       ") changed outside the part said to have changed");
        }
    }
    Show(cells, columns, rows);
}

void THeadlessDriver::SetCursor(int x, int y, bool visible) {
    cursorX = x;
    cursorY = y;
    cursorVisible = visible;
}

bool THeadlessDriver::WaitEvent(int timeoutMs, TDriverEvent& event) {
    // A mere poll takes nothing from the script and does not count as an empty wait.
    if (timeoutMs == 0) return false;
    while (!script_.empty() && std::holds_alternative<std::function<void()>>(script_.front())) {
        // Copied and taken off the queue before the call, so that the function may queue further
        // steps itself and is not run again if it throws.
        auto check = std::get<std::function<void()>>(script_.front());
        script_.pop_front();
        check();
    }
    if (script_.empty()) {
        // Fifty waits in a row on an empty script return false and the next one throws, which ends
        // a program loop that would otherwise wait forever.
        if (++emptyWaits_ > 50) throw THeadlessScriptEnded();
        return false;
    }
    emptyWaits_ = 0;
    event = std::get<TDriverEvent>(script_.front());
    script_.pop_front();
    // The new size holds from the moment the event is delivered, not from when it was queued.
    if (event.kind == TDriverEventKind::Resize) {
        columns_ = event.x;
        rows_ = event.y;
    }
    return true;
}

THeadlessDriver& THeadlessDriver::Key(uint16_t keyCode, uint8_t shiftState) {
    TDriverEvent e;
    e.kind = TDriverEventKind::Key;
    e.keyCode = keyCode;
    e.shiftState = shiftState;
    script_.emplace_back(e);
    return *this;
}

THeadlessDriver& THeadlessDriver::Type(std::string_view text) {
    // One key event is queued for each byte of text.
    for (char c : text) Key(KeyCodeOfChar(static_cast<uint8_t>(c)));
    return *this;
}

THeadlessDriver& THeadlessDriver::Mouse(TDriverEventKind kind, int x, int y, uint8_t button) {
    // The held buttons are tracked while the script is written, so each event carries the state at
    // its own place in it. Pressing 1 and then 2 gives 1 and 3; releasing 1 leaves 2.
    if (kind == TDriverEventKind::MouseDown) buttons_ |= button;
    if (kind == TDriverEventKind::MouseUp) buttons_ &= static_cast<uint8_t>(~button);
    TDriverEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.button = button;
    e.buttons = buttons_;
    script_.emplace_back(e);
    return *this;
}

THeadlessDriver& THeadlessDriver::MouseDown(int x, int y, uint8_t button) {
    return Mouse(TDriverEventKind::MouseDown, x, y, button);
}

THeadlessDriver& THeadlessDriver::MouseUp(int x, int y, uint8_t button) {
    return Mouse(TDriverEventKind::MouseUp, x, y, button);
}

THeadlessDriver& THeadlessDriver::MouseMove(int x, int y) {
    return Mouse(TDriverEventKind::MouseMove, x, y, 0);
}

THeadlessDriver& THeadlessDriver::Click(int x, int y, uint8_t button) {
    return MouseDown(x, y, button).MouseUp(x, y, button);
}

THeadlessDriver& THeadlessDriver::Drag(int x0, int y0, int x1, int y1) {
    return MouseDown(x0, y0).MouseMove(x1, y1).MouseUp(x1, y1);
}

THeadlessDriver& THeadlessDriver::Wheel(int x, int y, int direction) {
    TDriverEvent e;
    e.kind = TDriverEventKind::MouseWheel;
    e.x = x;
    e.y = y;
    // Only the sign counts, and 0 is taken as 1.
    e.wheel = static_cast<int8_t>(direction < 0 ? -1 : 1);
    e.buttons = buttons_;
    script_.emplace_back(e);
    return *this;
}

THeadlessDriver& THeadlessDriver::Resize(int columns, int rows) {
    TDriverEvent e;
    e.kind = TDriverEventKind::Resize;
    e.x = columns;
    e.y = rows;
    script_.emplace_back(e);
    return *this;
}

THeadlessDriver& THeadlessDriver::Wait(int64_t ms) {
    // The clock moves when the script gets to this step; no real time is spent waiting.
    return Then([this, ms] { clockMs_ += ms; });
}

THeadlessDriver& THeadlessDriver::Then(std::function<void()> check) {
    // Functions share the queue with events, so one runs when the program next waits after being
    // given the event before it.
    script_.emplace_back(std::move(check));
    return *this;
}

TScreenCell THeadlessDriver::Cell(int x, int y) const {
    if (x < 0 || y < 0 || x >= columns_ || y >= rows_) return {};
    size_t i = static_cast<size_t>(y * columns_ + x);
    // After a resize the picture may still have the old number of cells until the next Show, so
    // the index is checked as well.
    return i < screen_.size() ? screen_[i] : TScreenCell{};
}

std::string THeadlessDriver::Row(int y) const {
    return Text(0, y, columns_);
}

std::string THeadlessDriver::Text(int x, int y, int length) const {
    std::string s;
    for (int i = 0; i < length; ++i) s.push_back(static_cast<char>(Cell(x + i, y).ch));
    return s;
}

bool THeadlessDriver::Find(std::string_view text, int& x, int& y) const {
    for (int row = 0; row < rows_; ++row) {
        // Row gives one byte per cell, so the offset is the column. Text that runs over a row's
        // end is not found, and x and y are left alone when nothing matches.
        auto p = Row(row).find(text);
        if (p != std::string::npos) {
            x = static_cast<int>(p);
            y = row;
            return true;
        }
    }
    return false;
}

bool THeadlessDriver::Contains(std::string_view text) const {
    int x, y;
    return Find(text, x, y);
}
