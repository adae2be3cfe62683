// The history button beside an input line: a click on it, or Down in the
// input line, drops down what was entered there before (the history list
// of its number), and the entry chosen replaces the line's text. The
// line's text joins the history on the broadcast cmRecordHistory, which a
// pressed button sends, and the file dialog when it accepts a name.
#pragma once

#include "view.h"

class TInputLine;
class THistoryWindow;

class THistory : public TView {
  public:
    THistory(const TRect& bounds, TInputLine* link, uint8_t historyId);

    TInputLine* link;
    uint8_t historyId;

    void Draw() override;
    TPalette* GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    // Where the list drops down, in the owner's coordinates.
    virtual THistoryWindow* InitHistoryWindow(const TRect& bounds);
    void RecordHistory();

  private:
    void DropDown();
};
