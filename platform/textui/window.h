// A framed, movable window with a title and a number.
#pragma once

#include "dyn_string.h"
#include "group.h"

class TFrame;
class TScrollBar;

// Window flags.
constexpr uint8_t wfMove = 0x01;
constexpr uint8_t wfGrow = 0x02;
constexpr uint8_t wfClose = 0x04;
constexpr uint8_t wfZoom = 0x08;

constexpr int wnNoNumber = 0;

// Scroll bar options for StandardScrollBar.
constexpr uint16_t sbHorizontal = 0x0000;
constexpr uint16_t sbVertical = 0x0001;
constexpr uint16_t sbHandleKeyboard = 0x0002;

class TWindow : public TGroup {
  public:
    TWindow(const TRect& bounds, std::string_view title, int number);
    ~TWindow() override;

    uint8_t flags = wfMove | wfGrow | wfClose | wfZoom;
    // The bounds the window goes back to when it is zoomed out.
    TRect zoomRect;
    int number;
    int palette = wpBlueWindow;
    TFrame* frame = nullptr;
    // The title as a dynamic string: nullptr when the window has none.
    PString title = nullptr;

    TPalette* GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t aState, bool enable) override;
    void SizeLimits(TPoint& min, TPoint& max) override;
    // The bounds given here, by the program or by the user, become the
    // window's own: a smaller owner only limits where and how big it is
    // shown, and once the owner has room again it is shown as given.
    void Locate(TRect bounds) override;
    void CalcBounds(TRect& bounds, TPoint delta) override;
    void FitInOwner() override;
    TRect OwnBounds() const { return placement_.bounds; }
    virtual void Close();
    // Fills the owner, following it when it changes size; zooming again
    // shows the window's own bounds.
    virtual void Zoom();
    bool IsZoomed() const { return placement_.zoomed; }
    // A scroll bar on the right or bottom border, inserted into the window.
    TScrollBar* StandardScrollBar(uint16_t options);

    static TPoint minWinSize;

  protected:
    virtual TFrame* InitFrame(const TRect& bounds);
    // Where and how big the window is shown in an owner of this size.
    TRect FitBounds(TPoint ownerSize);
    // A window that does not shrink keeps its size in a smaller owner: it
    // is centred where it does not fit, and clipped.
    virtual bool ShrinksToFit() const { return true; }
    // Whether the own bounds can be shown as they are on one axis (0 for
    // x, 1 for y): they lie inside the owner, or the owner is no smaller
    // than when they were given and part of them lies in it (a window the
    // user moved partly out stays there, one given bigger than its owner
    // keeps its size and is clipped).
    bool ShowsAsGiven(int axis, TPoint ownerSize) const;

  private:
    struct Placement {
        TRect bounds;
        // The owner's size when the bounds were given; zero until known.
        TPoint givenIn;
        bool zoomed = false;
    };
    Placement placement_;
};
