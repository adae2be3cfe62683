// The caption of a control, "~N~ame" style: its hot letter (with Alt, or
// alone while no control takes letters) and a click focus the control it
// is linked to, and it lights up while that control has the focus.
#pragma once

#include <string>

#include "view.h"

class TLabel : public TView {
  public:
    TLabel(const TRect& bounds, std::string_view text, TView* link);

    std::string text;
    TView* link;
    bool light = false;

    void Draw() override;
    TPalette* GetPalette() const override;
    void HandleEvent(TEvent& event) override;

  private:
    void FocusLink(TEvent& event);
};
