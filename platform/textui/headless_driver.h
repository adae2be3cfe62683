// A screen in memory with a scripted stream of input, for tests: whole
// sessions of keys, mouse actions, resizes and checks of what is shown.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "screen_driver.h"

// Thrown when the program keeps waiting for input after the script ended.
class THeadlessScriptEnded : public std::runtime_error {
  public:
    THeadlessScriptEnded()
        : std::runtime_error("the program waits for input after the end of the script") {}
};

class THeadlessDriver : public TScreenDriver {
  public:
    THeadlessDriver(int columns, int rows, uint16_t mode = smCO80);

    int Columns() const override { return columns_; }
    int Rows() const override { return rows_; }
    uint16_t ScreenMode() const override { return mode_; }
    void Show(const TScreenCell* cells, int columns, int rows) override;
    // Checks that nothing outside `changed` changed, then shows the cells.
    void ShowChanged(const TScreenCell* cells, int columns, int rows,
                     const TRect& changed) override;
    void SetCursor(int x, int y, bool visible) override;
    // A wait without timeout finds nothing, as when no key is pressed; a
    // blocking wait takes the next scripted item, so checks see the screen
    // after every idle pass has run and the program painted.
    bool WaitEvent(int timeoutMs, TDriverEvent& event) override;
    bool InputClosed() const override { return inputClosed; }
    bool ChecksRepaints() const override { return true; }
    // The script's own clock: it stands still but for Wait.
    int64_t ClockMs() const override { return clockMs_; }
    // Set: the input has ended, as when the terminal hangs up.
    bool inputClosed = false;

    // The script.
    THeadlessDriver& Key(uint16_t keyCode, uint8_t shiftState = 0);
    THeadlessDriver& Type(std::string_view text);
    THeadlessDriver& MouseDown(int x, int y, uint8_t button = 0x01);
    THeadlessDriver& MouseUp(int x, int y, uint8_t button = 0x01);
    THeadlessDriver& MouseMove(int x, int y);
    THeadlessDriver& Click(int x, int y, uint8_t button = 0x01);
    THeadlessDriver& Drag(int x0, int y0, int x1, int y1);
    THeadlessDriver& Wheel(int x, int y, int direction);
    THeadlessDriver& Resize(int columns, int rows);
    // Lets time pass before the next event.
    THeadlessDriver& Wait(int64_t ms);
    // Runs when the program next waits for input, with the screen painted.
    THeadlessDriver& Then(std::function<void()> check);
    size_t Pending() const { return script_.size(); }

    // What is shown.
    TScreenCell Cell(int x, int y) const;
    uint8_t Attr(int x, int y) const { return Cell(x, y).attr; }
    // The characters of a row (code page 437 bytes), or a part of it.
    std::string Row(int y) const;
    std::string Text(int x, int y, int length) const;
    // Whether the text appears anywhere on the screen; its position.
    bool Contains(std::string_view text) const;
    bool Find(std::string_view text, int& x, int& y) const;
    bool cursorVisible = false;
    int cursorX = 0;
    int cursorY = 0;
    int shows = 0;

  private:
    using Item = std::variant<TDriverEvent, std::function<void()>>;
    THeadlessDriver& Mouse(TDriverEventKind kind, int x, int y, uint8_t button);
    std::deque<Item> script_;
    std::vector<TScreenCell> screen_;
    int columns_;
    int rows_;
    uint16_t mode_;
    uint8_t buttons_ = 0;
    int emptyWaits_ = 0;
    int64_t clockMs_ = 0;
};
