/*
 * Shows a range of numbered items in columns filled from top to bottom, and keeps a focused item
 * and the first item shown. Keys, mouse and scroll bars all move the focus through FocusItemNum,
 * which clamps the number and skips repeats before the virtual FocusItem scrolls and repaints. The
 * wheel moves the view alone and leaves the focus where it was. Scroll bars and list update each
 * other: the list sets their values, and their broadcasts come back to HandleEvent.
 */
#include "list_viewer.h"

#include <algorithm>

#include "commands.h"
#include "group.h"
#include "scroll_bar.h"
#include "term/keys.h"

namespace {
// Normal, focused, selected, divider: entries of the dialog palette.
TPalette listViewerPalette("\x1D\x1E\x1F\x20", 4);
constexpr uint8_t dividerChar = 0xB3;  // │
constexpr uint8_t markerChar = 0x10;   // ►
}  // namespace

TListViewer::TListViewer(const TRect& bounds, int aNumCols, TScrollBar* aHScrollBar,
                         TScrollBar* aVScrollBar)
    : TView(bounds),
      hScrollBar(aHScrollBar),
      vScrollBar(aVScrollBar),
      numCols(std::max(1, aNumCols)) {
    options |= ofSelectable | ofFirstClick;
    eventMask |= evBroadcast | evMouseWheel;
    // With one column this bar counts characters of sideways scroll, not items. Its maximum starts
    // at 0, so it can't move until other code gives it a range.
    if (hScrollBar && numCols == 1) hScrollBar->SetParams(0, 0, 0, std::max(1, size.x / 2), 1);
    UpdateScrollBars();
}

TPalette* TListViewer::GetPalette() const {
    return &listViewerPalette;
}

std::string TListViewer::GetText(int) const {
    return {};
}

int TListViewer::Indent() const {
    return numCols == 1 && hScrollBar ? hScrollBar->value : 0;
}

void TListViewer::Draw() {
    bool active = GetState(sfSelected | sfActive);
    uint8_t normalColor = static_cast<uint8_t>(GetColor(1));
    uint8_t focusedColor = static_cast<uint8_t>(GetColor(2));
    uint8_t selectedColor = static_cast<uint8_t>(GetColor(3));
    uint8_t dividerColor = static_cast<uint8_t>(GetColor(4));
    int columnWidth = ColumnWidth();
    size_t indent = static_cast<size_t>(Indent());
    for (int row = 0; row < size.y; ++row) {
        TDrawBuffer b;
        for (int col = 0; col < numCols; ++col) {
            int x = col * columnWidth;
            bool last = col == numCols - 1;
            // The last column takes the cells left over by the division: 32 cells in three columns
            // give widths 10, 10 and 12.
            int width = last ? size.x - x : columnWidth;
            // One cell goes to the marker at the left and, except in the last column, one to the
            // divider.
            int textWidth = last ? width - 1 : width - 2;
            // Items run down a column first: with 10 rows and topItem 20, column 1, row 3 shows
            // item 33.
            int item = topItem + col * Rows() + row;
            uint8_t color = normalColor;
            if (item < range && active && item == focused)
                color = focusedColor;
            else if (item < range && IsSelected(item))
                color = selectedColor;
            b.MoveChar(x, ' ', color, width);
            if (item < range) {
                std::string text = GetText(item);
                // A text shorter than the sideways scroll is left blank; substr would throw on a
                // start beyond its end.
                if (indent < text.size() && textWidth > 0)
                    b.MoveStr(x + 1,
                              std::string_view(text).substr(indent, static_cast<size_t>(textWidth)),
                              0);
                if (showMarkers && item == focused) b.MoveChar(x, markerChar, 0, 1);
            } else if (range == 0 && item == 0) {
                b.MoveStr(x + 1,
                          std::string_view("<empty>").substr(
                              0, static_cast<size_t>(std::max(0, textWidth))),
                          0);
            }
            if (!last) b.MoveChar(x + width - 1, dividerChar, dividerColor, 1);
        }
        WriteLine(0, row, size.x, 1, b);
    }
}

int TListViewer::ItemAt(TPoint local) const {
    if (!GetExtent().Contains(local)) return -1;
    // Leftover cells belong to the last column: at width 32 with three columns, x = 31 divides to
    // 3 and is brought back to 2.
    int col = std::min(local.x / std::max(1, ColumnWidth()), numCols - 1);
    int item = topItem + col * Rows() + local.y;
    return item < range ? item : -1;
}

void TListViewer::UpdateScrollBars() {
    int last = std::max(0, range - 1);
    if (vScrollBar) vScrollBar->SetParams(focused, 0, last, std::max(1, ItemsShown()), 1);
    // One step of the horizontal bar is a whole column of items, hence Rows() as the arrow step.
    if (hScrollBar && numCols > 1)
        hScrollBar->SetParams(focused, 0, last, std::max(1, ItemsShown()), Rows());
}

void TListViewer::ShowScrollBars() {
    for (TScrollBar* bar : {hScrollBar, vScrollBar}) {
        if (!bar) continue;
        // The bars are shown while the list is both active and visible, so they don't stay behind
        // when it is hidden.
        if (GetState(sfActive) && GetState(sfVisible))
            bar->Show();
        else
            bar->Hide();
    }
}

void TListViewer::SetRange(int aRange) {
    range = std::max(0, aRange);
    // An empty range leaves both numbers at 0, so focused < range has to be tested before the
    // focused item is used.
    focused = std::clamp(focused, 0, std::max(0, range - 1));
    topItem = std::clamp(topItem, 0, std::max(0, range - 1));
    UpdateScrollBars();
    DrawView();
}

void TListViewer::FocusItem(int item) {
    // Set before the bars are touched: a change broadcast they send back then finds the item
    // already focused and stops in FocusItemNum.
    focused = item;
    if (vScrollBar) vScrollBar->SetValue(item);
    if (hScrollBar && numCols > 1) hScrollBar->SetValue(item);
    int rows = Rows();
    if (item < topItem)
        topItem = numCols == 1 ? item : item - item % rows;
    else if (item >= topItem + ItemsShown())
        topItem = numCols == 1 ? item - rows + 1 : item - item % rows - rows * (numCols - 1);
    topItem = std::max(0, topItem);
    DrawView();
}

void TListViewer::FocusItemNum(int item) {
    if (range <= 0) return;
    item = std::clamp(item, 0, range - 1);
    if (item != focused) FocusItem(item);
}

void TListViewer::SelectItem(int) {
    Message(owner, evBroadcast, cmListItemSelected, this);
}

void TListViewer::ItemClicked(int item, bool doubleClick) {
    if (doubleClick) SelectItem(item);
}

void TListViewer::ScrollBy(int items) {
    int rows = Rows();
    // The furthest scroll that still fills the view: 45 items, 10 rows and 3 columns give (4 - 3 +
    // 1) * 10 = 20. A list that fits gives zero or less, which the clamp below turns into 0.
    int maxTop = numCols == 1 ? range - rows : ((range - 1) / rows - numCols + 1) * rows;
    topItem = std::clamp(topItem + items, 0, std::max(0, maxTop));
    DrawView();
}

// Returns whether the key moves through the list. Targets may fall outside the range, since
// FocusItemNum clamps them; a used key counts as handled even when the focus stays put.
bool TListViewer::MoveKey(uint16_t keyCode) {
    int item = focused;
    switch (keyCode) {
        case kbUp:
            --item;
            break;
        case kbDown:
            ++item;
            break;
        case kbLeft:
            // Left and Right mean nothing in one column and are left for other views.
            if (numCols == 1) return false;
            item -= Rows();
            break;
        case kbRight:
            if (numCols == 1) return false;
            item += Rows();
            break;
        case kbPgUp:
            item -= ItemsShown();
            break;
        case kbPgDn:
            item += ItemsShown();
            break;
        case kbHome:
            // Home and End go to the first and last item shown; the Ctrl+Page keys reach the ends
            // of the list.
            item = topItem;
            break;
        case kbEnd:
            item = topItem + ItemsShown() - 1;
            break;
        case kbCtrlPgUp:
            item = 0;
            break;
        case kbCtrlPgDn:
            item = range - 1;
            break;
        default:
            return false;
    }
    FocusItemNum(item);
    return true;
}

void TListViewer::TrackMouse(TEvent& event) {
    // Saved now, because MouseEvent below reuses the event for the moves that follow.
    bool doubleClick = event.mouse.doubleClick;
    do {
        TPoint p = MakeLocal(event.mouse.where);
        if (GetExtent().Contains(p)) {
            int item = ItemAt(p);
            if (item >= 0) FocusItemNum(item);
        } else if (p.y < 0) {
            FocusItemNum(focused - 1);  // dragged above: scroll back
        } else if (p.y >= size.y) {
            FocusItemNum(focused + 1);
        } else if (numCols > 1) {
            FocusItemNum(focused + (p.x < 0 ? -Rows() : Rows()));
        }
    } while (MouseEvent(event, evMouseMove | evMouseAuto));
    int item = ItemAt(MakeLocal(event.mouse.where));
    // The button must come up over the focused item; a drag that ends outside the list or on empty
    // space chooses nothing.
    if (item >= 0 && item == focused) ItemClicked(item, doubleClick);
}

void TListViewer::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    switch (event.what) {
        case evMouseDown:
            TrackMouse(event);
            ClearEvent(event);
            break;
        case evMouseWheel:
            ScrollBy(event.mouse.wheel * (numCols == 1 ? 3 : Rows()));
            ClearEvent(event);
            break;
        case evKeyDown: {
            uint16_t key = event.keyDown.keyCode;
            // In an empty list Enter and Space stay unhandled, so the owner can still act on them.
            if ((key == kbEnter || event.keyDown.CharCode() == ' ') && focused < range) {
                SelectItem(focused);
                ClearEvent(event);
            } else if (MoveKey(key)) {
                ClearEvent(event);
            }
            break;
        }
        case evBroadcast: {
            void* bar = event.message.infoPtr;
            // The null test comes first, as a broadcast without info would otherwise match a
            // missing scroll bar.
            if (!bar || (bar != hScrollBar && bar != vScrollBar)) break;
            if (event.message.command == cmScrollBarClicked) {
                Select();
            } else if (event.message.command == cmScrollBarChanged) {
                // A bar that counts items moves the focus; the sideways bar of a single column
                // needs just a repaint, since Draw reads its value through Indent.
                if (bar == vScrollBar || numCols > 1)
                    FocusItemNum(static_cast<TScrollBar*>(bar)->value);
                else
                    DrawView();
            }
            break;
        }
        default:
            break;
    }
}

void TListViewer::ChangeBounds(const TRect& bounds) {
    TView::ChangeBounds(bounds);
    // The sideways page step is half the width, so it has to follow a resize.
    if (hScrollBar && numCols == 1) hScrollBar->SetStep(std::max(1, size.x / 2), 1);
    UpdateScrollBars();
}

void TListViewer::SetState(uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    if (aState & (sfSelected | sfActive | sfVisible)) ShowScrollBars();
}
