// A scrolling list of items in one or more columns, with a focused item.
// The arrow and page keys, the mouse and the wheel move through it; Enter,
// Space or a double click select the focused item. What an item shows
// comes from GetText.
#pragma once

#include <string>

#include "view.h"

class TScrollBar;

class TListViewer : public TView {
  public:
    // The scroll bars belong to the owner; either may be null. With one
    // column the horizontal bar scrolls the text sideways, with more it
    // moves a column at a time.
    TListViewer(const TRect& bounds, int numCols, TScrollBar* hScrollBar, TScrollBar* vScrollBar);

    TScrollBar* hScrollBar;
    TScrollBar* vScrollBar;
    int numCols;
    int topItem = 0;
    int focused = 0;
    int range = 0;

    void Draw() override;
    TPalette* GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void ChangeBounds(const TRect& bounds) override;
    void SetState(uint16_t aState, bool enable) override;

    virtual std::string GetText(int item) const;
    virtual bool IsSelected(int item) const { return item == focused; }
    // Makes item the focused one and scrolls it into view.
    virtual void FocusItem(int item);
    // Tells the owner (cmListItemSelected, this list as info).
    virtual void SelectItem(int item);
    // Focuses item, kept within the range, when it is not focused already.
    void FocusItemNum(int item);
    void SetRange(int aRange);

  protected:
    // A click that ended over item; by default a double click selects it.
    virtual void ItemClicked(int item, bool doubleClick);

  private:
    int Rows() const { return size.y > 0 ? size.y : 1; }
    int ItemsShown() const { return Rows() * numCols; }
    int ColumnWidth() const { return numCols > 0 ? size.x / numCols : size.x; }
    // The item under a point of the view, or -1 where there is none.
    int ItemAt(TPoint local) const;
    int Indent() const;
    void UpdateScrollBars();
    void ShowScrollBars();
    bool MoveKey(uint16_t keyCode);
    void TrackMouse(TEvent& event);
    void ScrollBy(int items);
};
