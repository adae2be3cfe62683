// Screens of every size: what resizes do to windows, dialogs and menus,
// and drawing on very wide screens.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "term/keys.h"
#include "textui/application.h"
#include "textui/commands.h"
#include "textui/desktop.h"
#include "textui/dialog.h"
#include "textui/headless_driver.h"
#include "textui/menu_view.h"
#include "textui/message_box.h"
#include "textui/static_text.h"
#include "textui/status_line.h"
#include "textui/window.h"

namespace {

constexpr uint16_t cmFirstItem = 300;
constexpr int tallMenuItems = 30;

std::string ItemName(int i) {
    std::string n = std::to_string(i + 1);
    return "Item " + std::string(2 - n.size(), '0') + n;
}

// A program whose only menu is taller than small screens.
class TallMenuApp : public TApplication {
  public:
    explicit TallMenuApp(TScreenDriver& d) : TApplication(d) { InitProgram(); }
    void InitMenuBar() override {
        TMenuItem* items = nullptr;
        for (int i = tallMenuItems; i-- > 0;)
            items = NewItem(ItemName(i), "", 0, static_cast<uint16_t>(cmFirstItem + i), 0, items);
        TRect r = GetExtent();
        r.b.y = r.a.y + 1;
        menuBar = new TMenuBar(r, NewMenu(NewSubMenu("~F~ile", 0, NewMenu(items),
                                                     NewItem("E~x~it", "", kbAltX, cmQuit, 0))));
    }
    void InitStatusLine() override {
        TRect r = GetExtent();
        r.a.y = r.b.y - 1;
        statusLine = new TStatusLine(
            r, NewStatusDef(
                   0, 0xFFFF,
                   NewStatusKey("~F10~ Menu", kbF10, cmMenu,
                                NewStatusKey("", kbF5, cmZoom,
                                             NewStatusKey("", kbCtrlF5, cmResize, nullptr)))));
    }
    void HandleEvent(TEvent& e) override {
        TApplication::HandleEvent(e);
        if (e.what == evCommand && e.message.command >= cmFirstItem) {
            chosen.push_back(e.message.command);
            ClearEvent(e);
        }
    }
    std::vector<uint16_t> chosen;
};

struct Session {
    explicit Session(int w = 80, int h = 25) : screen(w, h) {}
    void Run() {
        screen.Key(kbAltX);
        app = std::make_unique<TallMenuApp>(screen);
        for (auto& setup : setups) setup();
        app->Run();
    }
    template <class T>
    T* Add(T* view) {
        setups.push_back([view] { TProgram::deskTop->Insert(view); });
        return view;
    }
    THeadlessDriver screen;
    std::unique_ptr<TallMenuApp> app;
    std::vector<std::function<void()>> setups;
};

TRect DeskExtent() {
    return TProgram::deskTop->GetExtent();
}

}  // namespace

TEST(Resize, WindowsAndDialogsKeepTheirOwnBoundsAndComeBack) {
    Session s;
    TWindow* plain = s.Add(new TWindow(TRect(10, 2, 60, 20), "Plain", 1));
    TWindow* zoomed = s.Add(new TWindow(TRect(30, 5, 70, 15), "Zoomed", 2));
    auto* dialog = new TDialog(TRect(0, 0, 50, 21), "Dialog");
    dialog->options |= ofCentered;
    dialog->Insert(new TStaticText(TRect(3, 2, 47, 4),
                                   "\x03"
                                   "Centred text"));
    s.Add(dialog);
    s.setups.push_back([zoomed] { zoomed->Zoom(); });

    struct Size {
        int w, h;
    };
    TRect plainGiven(10, 2, 60, 20);
    TRect dialogGiven;
    s.screen.Then([&] {
        dialogGiven = dialog->GetBounds();
        EXPECT_EQ(dialogGiven, TRect(15, 1, 65, 22));
        EXPECT_EQ(zoomed->GetBounds(), DeskExtent());
    });
    for (Size z : {Size{20, 5}, Size{1, 1}, Size{60, 20}, Size{45, 12}, Size{80, 25}}) {
        s.screen.Resize(z.w, z.h).Then([&, z] {
            SCOPED_TRACE(std::to_string(z.w) + " x " + std::to_string(z.h));
            TPoint desk = TProgram::deskTop->size;
            // Moved and clipped to stay reachable, never below the minimum.
            TRect p = plain->GetBounds();
            EXPECT_GE(p.Width(), TWindow::minWinSize.x);
            EXPECT_GE(p.Height(), TWindow::minWinSize.y);
            EXPECT_LE(p.Width(), std::max(50, TWindow::minWinSize.x));
            EXPECT_EQ(p.a.x, std::max(0, std::min(10, desk.x - p.Width())));
            EXPECT_EQ(p.a.y, std::max(0, std::min(2, desk.y - p.Height())));
            if (desk.x >= 50 + 10 && desk.y >= 20) {
                EXPECT_EQ(p, plainGiven);
            }
            EXPECT_EQ(plain->OwnBounds(), plainGiven);
            // Zoomed: the whole desktop, whatever its size.
            EXPECT_TRUE(zoomed->IsZoomed());
            EXPECT_EQ(zoomed->GetBounds(), TRect(0, 0, std::max(desk.x, TWindow::minWinSize.x),
                                                 std::max(desk.y, TWindow::minWinSize.y)));
            // The dialog keeps its size and stays centred.
            TRect d = dialog->GetBounds();
            EXPECT_EQ(d.Width(), 50);
            EXPECT_EQ(d.Height(), 21);
            EXPECT_EQ(d.a.x, (desk.x - 50) / 2);
            EXPECT_EQ(d.a.y, (desk.y - 21) / 2);
        });
    }
    s.screen.Then([&] {
        EXPECT_EQ(plain->GetBounds(), plainGiven);
        EXPECT_EQ(dialog->GetBounds(), dialogGiven);
        EXPECT_TRUE(s.screen.Contains("Centred text"));
        zoomed->Zoom();
        EXPECT_EQ(zoomed->GetBounds(), TRect(30, 5, 70, 15));
    });
    s.Run();
}

// The zoom icon tells whether the window is zoomed, not whether it happens
// to fill a small screen.
TEST(Resize, TheZoomIconFollowsTheZoomNotTheSize) {
    Session s;
    s.Add(new TWindow(TRect(0, 0, 30, 10), "W", 1));
    auto icon = [&] {
        TPoint desk = TProgram::deskTop->size;
        return s.screen.Cell(std::min(desk.x, 30) - 4, 1).ch;
    };
    s.screen.Resize(30, 12).Then([&] { EXPECT_EQ(icon(), 0x18) << "filling, not zoomed"; });
    s.screen.Key(kbF5).Then([&] { EXPECT_EQ(icon(), 0x12) << "zoomed"; });
    s.screen.Key(kbF5).Resize(80, 25).Then([&] { EXPECT_EQ(icon(), 0x18); });
    s.Run();
}

TEST(Resize, MovingAndResizingByTheUserGivesNewOwnBounds) {
    Session s;
    TWindow* w = s.Add(new TWindow(TRect(40, 10, 70, 20), "W", 1));
    // At 40 x 12 the window is shown at (10, 0), 30 x 10.
    s.screen.Resize(40, 12).Then([&] { EXPECT_EQ(w->GetBounds(), TRect(10, 0, 40, 10)); });
    // Ctrl-F5 given up with Esc keeps the own bounds.
    s.screen.Key(kbCtrlF5).Key(kbLeft).Key(kbLeft).Key(kbEsc).Resize(80, 25).Then(
        [&] { EXPECT_EQ(w->GetBounds(), TRect(40, 10, 70, 20)); });
    // Ctrl-F5 ended with Enter, on the small screen, gives new own bounds.
    s.screen.Resize(40, 12).Key(kbCtrlF5).Key(kbLeft).Key(kbLeft).Key(kbEnter).Then(
        [&] { EXPECT_EQ(w->GetBounds(), TRect(8, 0, 38, 10)); });
    s.screen.Resize(80, 25).Then([&] { EXPECT_EQ(w->GetBounds(), TRect(8, 0, 38, 10)); });
    // So does a drag by the title bar (screen row 1 is desktop row 0).
    s.screen.Resize(40, 12).Drag(20, 1, 15, 3).Resize(80, 25).Then([&] {
        EXPECT_EQ(w->GetBounds(), TRect(3, 2, 33, 12));
        EXPECT_FALSE(w->IsZoomed());
    });
    // Dragging a zoomed window takes it out of the zoom.
    s.screen.Key(kbF5).Resize(60, 20).Drag(30, 1, 30, 2).Resize(80, 25).Then([&] {
        EXPECT_FALSE(w->IsZoomed());
        EXPECT_EQ(w->GetBounds(), TRect(0, 1, 60, 19));
    });
    // And a resize by the bottom-right corner, on screen row 19.
    s.screen.Drag(59, 19, 49, 15).Resize(40, 12).Resize(80, 25).Then([&] {
        EXPECT_EQ(w->GetBounds(), TRect(0, 1, 50, 15));
    });
    s.Run();
}

TEST(Resize, AWideScreenIsDrawnToItsLastColumn) {
    constexpr int width = 1100;
    Session s(width, 50);
    auto* w = s.Add(new TWindow(TRect(0, 0, width, 48), "Wide", 1));
    std::string line(width - 2, '-');
    line.replace(width - 12, 4, "tail");
    s.setups.push_back([&] { w->Insert(new TStaticText(TRect(1, 1, width - 1, 2), line)); });
    auto* d = new TDialog(TRect(width - 40, 30, width, 40), "Far");
    s.Add(d);
    s.screen.Then([&] {
        // The window's frame (behind the dialog: single lines), its text
        // and the dialog at the right edge.
        EXPECT_EQ(s.screen.Cell(0, 1).ch, 0xDA);
        EXPECT_EQ(s.screen.Cell(width - 1, 1).ch, 0xBF);
        EXPECT_EQ(s.screen.Cell(width - 1, 48).ch, 0xD9);
        EXPECT_EQ(s.screen.Text(width - 11, 2, 4), "tail");
        EXPECT_EQ(s.screen.Cell(width - 1, 31).ch, 0xBB);
        EXPECT_TRUE(s.screen.Contains(" Far "));
        // Menu bar and status line fill the row.
        EXPECT_EQ(s.screen.Attr(width - 1, 0), s.screen.Attr(40, 0));
        EXPECT_EQ(s.screen.Attr(width - 1, 49), s.screen.Attr(40, 49));
    });
    // Wider still, with the window zoomed to the whole desktop.
    s.screen.Then([&] { w->Zoom(); }).Resize(2000, 60).Then([&] {
        EXPECT_EQ(w->GetBounds(), TRect(0, 0, 2000, 58));
        EXPECT_EQ(s.screen.Cell(1999, 1).ch, 0xBF);
        EXPECT_EQ(s.screen.Text(width - 11, 2, 4), "tail");
    });
    s.Run();
}

TEST(Resize, ATallMenuShowsWhatFitsAndScrollsToTheHighlightedItem) {
    Session s(80, 12);
    auto shown = [&](int i) { return s.screen.Contains(ItemName(i)); };
    int x = 0, y = 0;
    s.screen.Key(kbAltF).Then([&] {
        // Rows 1 to 11 of the screen: the frame and nine items.
        for (int i = 0; i < 9; ++i) EXPECT_TRUE(shown(i)) << i;
        EXPECT_FALSE(shown(9));
        // The bottom frame is on the last row, with the arrow for more.
        EXPECT_EQ(s.screen.Row(11).find('\xC0'), 1u);
        EXPECT_NE(s.screen.Row(11).find('\x1F'), std::string::npos);
        EXPECT_EQ(s.screen.Row(1).find('\x1E'), std::string::npos);
    });
    s.screen.Key(kbEnd).Then([&] {
        EXPECT_TRUE(shown(tallMenuItems - 1));
        EXPECT_FALSE(shown(0));
        EXPECT_NE(s.screen.Row(1).find('\x1E'), std::string::npos) << "more above";
        ASSERT_TRUE(s.screen.Find(ItemName(tallMenuItems - 1), x, y));
        EXPECT_EQ(y, 10);
        EXPECT_NE(s.screen.Attr(x, y), s.screen.Attr(x, y - 1)) << "highlighted";
    });
    // Up past the first shown item scrolls back one row.
    for (int i = 0; i < 9; ++i) s.screen.Key(kbUp);
    s.screen.Then([&] {
        EXPECT_TRUE(shown(tallMenuItems - 10));
        EXPECT_FALSE(shown(tallMenuItems - 1));
        ASSERT_TRUE(s.screen.Find(ItemName(tallMenuItems - 10), x, y));
        EXPECT_EQ(y, 2);
    });
    // A taller screen shows the whole box; a lower one scrolls again.
    s.screen.Resize(80, 40).Then([&] {
        for (int i = 0; i < tallMenuItems; ++i) EXPECT_TRUE(shown(i)) << i;
    });
    s.screen.Resize(80, 6).Then([&] {
        EXPECT_TRUE(shown(tallMenuItems - 10));
        EXPECT_FALSE(shown(0));
    });
    // A click on a shown item chooses it: the box shows three items, the
    // highlighted one last.
    s.screen.Then([&] {
        ASSERT_TRUE(s.screen.Find(ItemName(tallMenuItems - 10), x, y));
        EXPECT_EQ(TPoint({x, y}), TPoint({3, 4}));
    });
    s.screen.Click(4, 4);
    s.Run();
    EXPECT_EQ(s.app->chosen, std::vector<uint16_t>{cmFirstItem + tallMenuItems - 10});
}

TEST(Resize, AMessageBoxOpenedOnASmallScreenIsCentredWhenItGrows) {
    Session s(20, 5);
    uint16_t answer = 0;
    s.screen.Resize(80, 25).Then([&] {
        TView* box = TProgram::deskTop->current;
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetBounds().a.x, (80 - box->size.x) / 2);
        EXPECT_EQ(box->GetBounds().a.y, (23 - box->size.y) / 2);
        EXPECT_TRUE(s.screen.Contains("Replace it?"));
    });
    s.screen.Key(kbEsc);
    s.setups.push_back([&] { answer = MessageBox("Replace it?", mfWarning | mfYesNoCancel); });
    s.Run();
    EXPECT_EQ(answer, cmCancel);
}
