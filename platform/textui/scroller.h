// A view that shows part of something larger, scrolled by two scroll bars.
#pragma once

#include "view.h"

class TScrollBar;

class TScroller : public TView {
  public:
    TScroller(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar);

    // The scroll position: columns scrolled off to the left, first row shown.
    TPoint delta;
    // The size of what is scrolled.
    TPoint limit;
    TScrollBar* hScrollBar;
    TScrollBar* vScrollBar;

    TPalette* GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void ChangeBounds(const TRect& bounds) override;
    void SetState(uint16_t aState, bool enable) override;
    // Takes the scroll bars' values as the new position.
    virtual void ScrollDraw();
    void ScrollTo(int x, int y);
    void SetLimit(int x, int y);

  private:
    void ShowScrollBar(TScrollBar* bar);
};
