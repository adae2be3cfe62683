// A scroll bar: arrows, a page area and a thumb that shows a value.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "screen_cell.h"
#include "view.h"

class TScrollBar : public TView {
  public:
    explicit TScrollBar(const TRect& bounds);

    int value = 0;
    int minVal = 0;
    int maxVal = 0;
    int pgStep = 1;
    int arStep = 1;

    void Draw() override;
    bool PaintsEveryCell() const override { return Vertical() || size.y == 1; }
    TPalette* GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    // Tells the owner that the value changed.
    virtual void ScrollDraw();
    void SetParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep);
    void SetRange(int aMin, int aMax) { SetParams(value, aMin, aMax, pgStep, arStep); }
    void SetStep(int aPgStep, int aArStep) { SetParams(value, minVal, maxVal, aPgStep, aArStep); }
    void SetValue(int aValue) { SetParams(aValue, minVal, maxVal, pgStep, arStep); }
    bool Vertical() const { return size.x == 1; }

    // Parts of the bar, for the mouse.
    enum Part {
        sbLeftArrow,
        sbRightArrow,
        sbPageLeft,
        sbPageRight,
        sbUpArrow,
        sbDownArrow,
        sbPageUp,
        sbPageDown,
        sbIndicator
    };

  private:
    int Length() const { return Vertical() ? size.y : size.x; }
    int ThumbPos() const;
    int PartAt(TPoint local) const;
    int StepOf(int part) const;
    void DragThumb(TEvent& event);
    void RepeatPart(TEvent& event, int part);
    std::optional<int> ValueForKey(uint16_t keyCode) const;
    // The bar's cells as drawn last, kept so that a redraw asks for no
    // memory.
    std::vector<TScreenCell> cells_;
};
