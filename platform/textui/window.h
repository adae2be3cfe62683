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
    virtual void Close();
    virtual void Zoom();
    // A scroll bar on the right or bottom border, inserted into the window.
    TScrollBar* StandardScrollBar(uint16_t options);

    static TPoint minWinSize;

  protected:
    virtual TFrame* InitFrame(const TRect& bounds);
};
