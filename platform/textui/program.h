// The program: the screen's root group, holding the desktop, the status
// line and the menu bar, and the event loop that feeds them.
#pragma once

#include <chrono>
#include <deque>
#include <optional>

#include "display.h"
#include "group.h"

class TDeskTop;
class TMenuBar;
class TStatusLine;

class TProgram : public TGroup {
  public:
    explicit TProgram(TScreenDriver& driver);
    ~TProgram() override;

    static TProgram* application;
    static TDeskTop* deskTop;
    static TStatusLine* statusLine;
    static TMenuBar* menuBar;
    static int appPalette;

    // Builds the program group: InitScreen, the desktop, InitStatusLine,
    // InitMenuBar, and inserts desktop, status line and menu bar in that
    // order. A derived program calls it first thing in its constructor, so
    // that its own overrides are the ones that run.
    void InitProgram();
    virtual void InitScreen();
    virtual TDeskTop* InitDeskTop(const TRect& bounds);
    virtual void InitStatusLine();
    virtual void InitMenuBar();

    void GetEvent(TEvent& event) override;
    void PutEvent(const TEvent& event) override;
    void HandleEvent(TEvent& event) override;
    TPalette* GetPalette() const override;
    // Called whenever no input is waiting.
    virtual void Idle();
    virtual void Run();
    virtual void OutOfMemory();
    // Gives back view when it can be used; otherwise destroys it (reporting
    // low memory through OutOfMemory, also for a view that could not be
    // built, nullptr) and gives back nullptr.
    TView* ValidView(TView* view);

    TDisplay& Display() { return display_; }
    // Takes the driver's new size for everything on the screen.
    void SetScreenSize();

  private:
    bool ReadDriverEvent(TEvent& event);
    bool EventWithoutInput(TEvent& event);
    void TakeMouseEvent(const TDriverEvent& d, TEvent& event);
    // The modal view that runs now: a dialog, a menu, or the program.
    TView* InnermostModal();
    TDisplay display_;
    std::deque<TEvent> pending_;
    uint8_t buttons_ = 0;
    TPoint lastMouse_;
    std::optional<int64_t> lastClickMs_;  // on the driver's clock
    std::chrono::steady_clock::time_point lastMouseEvent_{};
    TPoint lastClickWhere_{-1, -1};
    bool autoStarted_ = false;
    // Set when an event came since the last idle pass.
    bool busy_ = true;
};
