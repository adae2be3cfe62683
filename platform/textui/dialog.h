// A gray window for questions: Esc cancels, Enter presses the default
// button, and the answer ends it when it runs modally.
#pragma once

#include "window.h"

constexpr int dpGrayDialog = 0;

class TDialog : public TWindow {
  public:
    TDialog(const TRect& bounds, std::string_view title);
    TPalette* GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    bool Valid(uint16_t command) override;

  protected:
    // A dialog keeps its size; a screen too small for it clips it.
    bool ShrinksToFit() const override { return false; }
};
