/*
 * Checks a TListViewer first on its own, with key events passed straight to HandleEvent, and then
 * inside a running dialog, where colours, mouse and scroll bar come into play. The list fills its
 * columns from top to bottom and keeps two numbers: the focused item and the first one shown.
 * Reports of a selection travel as broadcasts, which ListDialog collects. Queued checks run only
 * once Run executes the dialog.
 */
#include "textui/list_viewer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialog_session.h"
#include "textui/button.h"
#include "textui/commands.h"
#include "textui/dialog.h"
#include "textui/scroll_bar.h"

namespace {

class NumberList : public TListViewer {
  public:
    NumberList(const TRect& bounds, int numCols, TScrollBar* h, TScrollBar* v, int count)
        : TListViewer(bounds, numCols, h, v) {
        SetRange(count);
    }
    std::string GetText(int item) const override { return "item " + std::to_string(item); }
};

// A dialog that notes which lists reported a selection.
class ListDialog : public TDialog {
  public:
    ListDialog() : TDialog(TRect(0, 0, 40, 16), "List") { options |= ofCentered; }
    // The base class goes first and must leave the broadcast uncleared, or nothing would be noted
    // here.
    void HandleEvent(TEvent& event) override {
        TDialog::HandleEvent(event);
        if (event.what == evBroadcast && event.message.command == cmListItemSelected)
            selections.push_back(static_cast<TListViewer*>(event.message.infoPtr)->focused);
    }
    // Holds item indexes: the list's focused item at the moment of each report.
    std::vector<int> selections;
};

struct MoveCase {
    int numCols;
    int startFocus;
    std::vector<uint16_t> keys;
    int focused;
    int topItem;
};

// With one column, PgDn twice and PgUp take the focus from 0 to 5, 10 and 5. The top moves only as
// far as needed to show it: 1, 6, then 5. With three columns, items 0 to 14 fit; focus 15 needs a
// shift, and the smallest that keeps a column start is 5, showing 5 to 19.
TEST(ListViewer, KeysMoveTheFocusAndScroll) {
    // 5 rows shown; 30 items.
    const MoveCase cases[] = {
        {1, 0, {kbDown}, 1, 0},
        {1, 0, {kbUp}, 0, 0},
        {1, 0, {kbDown, kbDown, kbDown, kbDown, kbDown}, 5, 1},
        {1, 0, {kbPgDn}, 5, 1},
        {1, 0, {kbPgDn, kbPgDn, kbPgUp}, 5, 5},
        {1, 0, {kbCtrlPgDn}, 29, 25},
        {1, 0, {kbCtrlPgDn, kbCtrlPgUp}, 0, 0},
        {1, 0, {kbEnd}, 4, 0},
        {1, 0, {kbCtrlPgDn, kbHome}, 25, 25},
        {1, 0, {kbPgDn, kbPgDn, kbPgDn, kbPgDn, kbPgDn, kbPgDn, kbPgDn}, 29, 25},
        {1, 3, {kbLeft, kbRight}, 3, 0},
        // Three columns of five: Left and Right move by a column, pages
        // are fifteen items, and the top stays on a column start.
        {3, 0, {kbRight}, 5, 0},
        {3, 0, {kbRight, kbRight, kbRight}, 15, 5},
        {3, 7, {kbLeft}, 2, 0},
        {3, 0, {kbPgDn}, 15, 5},
        {3, 0, {kbEnd}, 14, 0},
        {3, 0, {kbCtrlPgDn}, 29, 15},
    };
    for (const MoveCase& c : cases) {
        // Key handling needs no owner, screen or scroll bars, so the list is a plain local.
        NumberList list(TRect(0, 0, 30, 5), c.numCols, nullptr, nullptr, 30);
        list.FocusItem(c.startFocus);
        for (uint16_t key : c.keys) {
            TEvent e;
            e.what = evKeyDown;
            e.keyDown.keyCode = key;
            list.HandleEvent(e);
        }
        EXPECT_EQ(list.focused, c.focused) << c.numCols << " columns, from " << c.startFocus;
        EXPECT_EQ(list.topItem, c.topItem) << c.numCols << " columns, from " << c.startFocus;
    }
}

TEST(ListViewer, EmptyListTakesNoSelectionAndShowsEmpty) {
    DialogSession s;
    ListDialog d;
    auto* list = new NumberList(TRect(2, 2, 30, 7), 1, nullptr, nullptr, 0);
    d.Insert(list);
    d.Insert(new TButton(TRect(2, 10, 12, 12), "O~K~", cmOK, bfDefault));
    list->Select();
    TPoint at = DialogSession::OnScreen(d, *list);
    s.screen.Then([&] { EXPECT_EQ(s.screen.Text(at.x + 1, at.y, 7), "<empty>"); });
    // Enter is not the list's: the default button gets it.
    s.screen.Key(kbDown).Key(kbEnter);
    EXPECT_EQ(s.Run(&d), cmOK);
    EXPECT_TRUE(d.selections.empty());
}

TEST(ListViewer, DrawsColumnsWithDividersAndTheFocusedItem) {
    DialogSession s;
    ListDialog d;
    // 30 cells over 3 columns give 10 each: text starts at 1, 11 and 21, and the first divider is
    // in cell 9, the column's last. With 3 rows, the columns hold items 0 to 2, 3 to 5, and 6 and
    // 7, so the last place stays blank.
    auto* list = new NumberList(TRect(2, 2, 32, 5), 3, nullptr, nullptr, 8);
    d.Insert(list);
    list->Select();
    TPoint at = DialogSession::OnScreen(d, *list);
    s.screen.Key(kbRight).Then([&] {
        EXPECT_EQ(s.screen.Text(at.x + 1, at.y, 6), "item 0");
        EXPECT_EQ(s.screen.Text(at.x + 11, at.y, 6), "item 3");
        EXPECT_EQ(s.screen.Text(at.x + 21, at.y + 1, 6), "item 7");
        EXPECT_EQ(s.screen.Text(at.x + 21, at.y + 2, 6), "      ");
        EXPECT_EQ(s.screen.Cell(at.x + 9, at.y).ch, 0xB3);
        EXPECT_EQ(s.screen.Attr(at.x + 9, at.y), 0x31);
        EXPECT_EQ(s.screen.Attr(at.x + 11, at.y), 0x2F) << "focused in a focused list";
        EXPECT_EQ(s.screen.Attr(at.x + 1, at.y), 0x30);
    });
    s.screen.Key(kbEsc);
    EXPECT_EQ(s.Run(&d), cmCancel);
}

TEST(ListViewer, MouseFocusesDoubleClickAndEnterSelectWheelAndBarScroll) {
    DialogSession s;
    ListDialog d;
    // Made before the list, which takes a pointer to it. Its value follows the focused item, not
    // the top one.
    auto* bar = new TScrollBar(TRect(32, 2, 33, 7));
    d.Insert(bar);
    auto* list = new NumberList(TRect(2, 2, 32, 7), 1, nullptr, bar, 30);
    d.Insert(list);
    d.Insert(new TButton(TRect(2, 10, 12, 12), "O~K~", cmOK, bfDefault));
    TPoint at = DialogSession::OnScreen(d, *list);
    TPoint barAt = DialogSession::OnScreen(d, *bar);
    // A click focuses the list and the item; it selects nothing.
    s.screen.Click(at.x + 3, at.y + 2).Then([&] {
        EXPECT_TRUE(list->GetState(sfFocused));
        EXPECT_EQ(list->focused, 2);
        EXPECT_EQ(bar->value, 2);
        EXPECT_TRUE(d.selections.empty());
    });
    s.screen.Click(at.x + 3, at.y + 3).Click(at.x + 3, at.y + 3).Then([&] {
        // The click before these was on another row, so it is the second click on row 3 that
        // selects, and only once.
        EXPECT_EQ(d.selections, (std::vector<int>{3}));
    });
    s.screen.Key(kbDown).Key(kbEnter).Then([&] {
        // The list keeps Enter when it has an item: had the default button got it, the dialog
        // would have closed.
        EXPECT_EQ(d.selections, (std::vector<int>{3, 4}));
    });
    // The wheel scrolls the view; the focus stays.
    s.screen.Wheel(at.x + 3, at.y + 1, 1).Then([&] {
        EXPECT_EQ(list->topItem, 3);
        EXPECT_EQ(list->focused, 4);
        EXPECT_EQ(s.screen.Text(at.x + 1, at.y, 6), "item 3");
    });
    s.screen.Wheel(at.x + 3, at.y + 1, -1).Wheel(at.x + 3, at.y + 1, -1).Then([&] {
        // One wheel step is 3 items, so the first step back goes from 3 to 0 and the second stops
        // there.
        EXPECT_EQ(list->topItem, 0);
    });
    // The scroll bar's arrow moves the focus, and the view follows it.
    s.screen.Click(barAt.x, barAt.y + 4).Then([&] { EXPECT_EQ(list->focused, 5); });
    // Jumps to item 29, the last of 30, which lands on the bottom row, at.y + 4.
    s.screen.Key(kbCtrlPgDn).Then([&] {
        EXPECT_EQ(bar->value, 29);
        EXPECT_EQ(s.screen.Text(at.x + 1, at.y + 4, 7), "item 29");
    });
    s.screen.Key(kbEsc);
    EXPECT_EQ(s.Run(&d), cmCancel);
}

}  // namespace
