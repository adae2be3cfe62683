// The drop-down list of earlier entries of an input line: newest first; a
// click, Enter or Space on an entry chooses it, Esc or a click elsewhere
// closes the list.
#pragma once

#include <string>

#include "list_viewer.h"
#include "window.h"

class THistoryViewer : public TListViewer {
  public:
    THistoryViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
                   uint8_t historyId);

    uint8_t historyId;

    TPalette* GetPalette() const override;
    std::string GetText(int item) const override;
    // Choosing an entry ends the list window with cmOK.
    void SelectItem(int item) override;

  protected:
    void ItemClicked(int item, bool doubleClick) override;
};

class THistoryWindow : public TWindow {
  public:
    THistoryWindow(const TRect& bounds, uint8_t historyId);

    THistoryViewer* viewer = nullptr;

    TPalette* GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    // The focused entry; empty when the list is.
    std::string GetSelection() const;
};
