#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "term/keys.h"
#include "textui/application.h"
#include "textui/button.h"
#include "textui/commands.h"
#include "textui/desktop.h"
#include "textui/dialog.h"
#include "textui/draw_buffer.h"
#include "textui/headless_driver.h"
#include "textui/menu_view.h"
#include "textui/message_box.h"
#include "textui/static_text.h"
#include "textui/status_line.h"
#include "textui/window.h"

namespace {

constexpr uint16_t cmOne = 200;
constexpr uint16_t cmTwo = 201;

// A small program: one menu with two items and a status line.
class TestApp : public TApplication {
  public:
    explicit TestApp(TScreenDriver& d) : TApplication(d) { InitProgram(); }
    void InitMenuBar() override {
        TRect r = GetExtent();
        r.b.y = r.a.y + 1;
        menuBar =
            new TMenuBar(r, NewMenu(NewSubMenu("~F~ile", 0,
                                               NewMenu(NewItem("~O~ne", "F2", kbF2, cmOne, 0,
                                                               NewItem("~T~wo", "", 0, cmTwo, 0))),
                                               NewItem("E~x~it", "", kbAltX, cmQuit, 0))));
    }
    void InitStatusLine() override {
        TRect r = GetExtent();
        r.a.y = r.b.y - 1;
        statusLine = new TStatusLine(r, NewStatusDef(0, 0xFFFF,
                                                     NewStatusKey("~F3~ Three", kbF3, cmTwo,
                                                                  NewStatusKey("", kbF4, cmOne))));
    }
    void HandleEvent(TEvent& e) override {
        TApplication::HandleEvent(e);
        if (e.what == evCommand && (e.message.command == cmOne || e.message.command == cmTwo)) {
            commands.push_back(e.message.command);
            ClearEvent(e);
        }
    }
    std::vector<uint16_t> commands;
};

struct Session {
    explicit Session(int w = 80, int h = 25) : screen(w, h) {}
    void Run() {
        screen.Key(kbAltX);
        app = std::make_unique<TestApp>(screen);
        for (auto& setup : setups) setup();
        app->Run();
    }
    TWindow* AddWindow(const TRect& r, const char* title, int number) {
        auto* w = new TWindow(r, title, number);
        setups.push_back([w] { TProgram::deskTop->Insert(w); });
        return w;
    }
    THeadlessDriver screen;
    std::unique_ptr<TestApp> app;
    std::vector<std::function<void()>> setups;
};

}  // namespace

// Text of every length up to past three of the widest steps, characters
// of the upper half among it, from any place in a row.
TEST(DrawBuffers, TextOfAnyLengthLandsACharacterACellBesideItsAttribute) {
    std::string text;
    for (int i = 0; i < 50; ++i) text += static_cast<char>(i % 2 ? 0x80 + i : 'A' + i % 26);
    for (size_t length = 0; length <= text.size(); ++length) {
        for (int indent : {0, 3}) {
            TDrawBuffer b;
            b.MoveChar(0, '.', 0x07, 80);
            b.MoveStr(indent, std::string_view(text).substr(0, length), 0x1E);
            for (int x = 0; x < 80; ++x) {
                const bool inText = x >= indent && x < indent + static_cast<int>(length);
                const TScreenCell want =
                    inText
                        ? TScreenCell{static_cast<uint8_t>(text[static_cast<size_t>(x - indent)]),
                                      0x1E}
                        : TScreenCell{'.', 0x07};
                ASSERT_EQ(b[x], want)
                    << "length " << length << ", indent " << indent << ", cell " << x;
            }
        }
    }
}

// Fills of every length up to past three of their steps, from any place.
TEST(DrawBuffers, AFillOfAnyLengthCoversJustItsCells) {
    for (int count = 0; count <= 40; ++count) {
        for (int indent : {0, 5}) {
            TDrawBuffer b;
            b.MoveChar(0, '.', 0x07, 80);
            b.MoveChar(indent, 0xB0, 0x17, count);
            for (int x = 0; x < 80; ++x) {
                const bool filled = x >= indent && x < indent + count;
                const TScreenCell want = filled ? TScreenCell{0xB0, 0x17} : TScreenCell{'.', 0x07};
                ASSERT_EQ(b[x], want)
                    << "count " << count << ", indent " << indent << ", cell " << x;
            }
        }
    }
}

TEST(Palettes, ColoursResolveThroughTheOwners) {
    THeadlessDriver screen(80, 25);
    TestApp app(screen);
    auto* w = new TWindow(TRect(0, 0, 30, 10), "W", 1);
    auto* inner = new TView(TRect(1, 1, 5, 2));
    w->Insert(inner);
    TProgram::deskTop->Insert(w);
    // A plain view uses its owner's palette directly: window entry 1 is the
    // passive frame of the blue window.
    EXPECT_EQ(inner->GetColor(1), 0x17);
    EXPECT_EQ(inner->GetColor(0x0602), 0x1E1F);
    EXPECT_EQ(inner->GetColor(9), errorAttr);
    w->palette = wpGrayWindow;
    EXPECT_EQ(inner->GetColor(1), 0x70);
}

TEST(CommandSets, ChangesAreBroadcastAtTheNextIdlePass) {
    THeadlessDriver screen(80, 25);
    TestApp app(screen);
    TCommandSet all;
    TView::GetCommands(all);
    TView::commandSetChanged = false;
    TView::SetCommands(all);
    EXPECT_FALSE(TView::commandSetChanged) << "no change, no broadcast";
    TView::DisableCommand(cmOne);
    EXPECT_TRUE(TView::commandSetChanged);
    EXPECT_FALSE(TView::CommandEnabled(cmOne));
    EXPECT_TRUE(TView::CommandEnabled(1000)) << "commands above 255 are always on";
    app.Idle();
    EXPECT_FALSE(TView::commandSetChanged);
    TView::EnableCommand(cmOne);
}

TEST(CommandSets, EachProgramStartsWithTheStartingCommands) {
    THeadlessDriver screen(80, 25);
    {
        TestApp first(screen);
        TView::DisableCommand(cmQuit);
        TView::EnableCommand(cmZoom);
    }
    TestApp second(screen);
    EXPECT_TRUE(TView::CommandEnabled(cmQuit));
    EXPECT_TRUE(TView::CommandEnabled(cmOne));
    for (uint16_t c : {cmZoom, cmClose, cmResize, cmNext, cmPrev}) {
        EXPECT_FALSE(TView::CommandEnabled(c)) << c;
    }
}

TEST(StaticText, CentresBreaksAndWraps) {
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> rows;
        std::vector<int> indents;
    } cases[] = {
        {"\x03"
         "ab",
         6,
         {"ab"},
         {2}},
        {"one\x0D"
         "two",
         10,
         {"one", "two"},
         {0, 0}},
        {"\x03"
         "aaa bbb ccc",
         7,
         {"aaa bbb", "ccc"},
         {0, 2}},
        {"\x03"
         "x\x0D"
         "yy",
         4,
         {"x", "yy"},
         {1, 0}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}, {0, 0, 0}},
        {"\x0D\x03"
         "hi",
         4,
         {"", "hi"},
         {0, 1}},
    };
    for (const auto& c : cases) {
        auto rows = TStaticText::Layout(c.text, c.width);
        ASSERT_EQ(rows.size(), c.rows.size()) << c.text;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].text, c.rows[i]) << c.text;
            EXPECT_EQ(rows[i].indent, c.indents[i]) << c.text;
        }
    }
}

TEST(Windows, DragResizeZoomAndCloseByMouse) {
    Session s;
    TWindow* w = s.AddWindow(TRect(5, 5, 35, 15), "Drag me", 1);
    // Desktop row 0 is screen row 1: the title bar is on screen row 6.
    s.screen.Drag(15, 6, 25, 10).Then([w] { EXPECT_EQ(w->GetBounds(), TRect(15, 9, 45, 19)); });
    // The bottom-right corner resizes.
    s.screen.Drag(44, 19, 49, 21).Then([w] { EXPECT_EQ(w->GetBounds(), TRect(15, 9, 50, 21)); });
    // The zoom icon fills the desktop; a double click on the title restores.
    s.screen.Click(50 - 4, 10).Then([w] { EXPECT_EQ(w->GetBounds(), TRect(0, 0, 80, 23)); });
    // Two clicks further apart than a double click leave it.
    s.screen.Click(30, 1).Wait(400).Click(30, 1).Wait(400).Then(
        [w] { EXPECT_EQ(w->GetBounds(), TRect(0, 0, 80, 23)); });
    s.screen.Click(30, 1).Wait(399).Click(30, 1).Then(
        [w] { EXPECT_EQ(w->GetBounds(), TRect(15, 9, 50, 21)); });
    // Windows cannot be dragged above the desktop.
    s.screen.Drag(30, 10, 30, 0).Then([w] { EXPECT_EQ(w->GetBounds().a.y, 0); });
    s.screen.Then([&] { EXPECT_EQ(s.screen.Cell(15 + 3, 1).ch, 0xFE); });
    s.screen.Click(15 + 3, 1).Then([] { EXPECT_EQ(TProgram::deskTop->current, nullptr); });
    s.Run();
}

// A shadow that a window no longer casts leaves the desktop as it is
// elsewhere, though the cells lie outside the window.
TEST(Windows, AShadowTakenAwayGoesFromTheScreen) {
    Session s;
    TWindow* w = s.AddWindow(TRect(5, 5, 35, 15), "Shadowed", 1);
    // Desktop row 0 is screen row 1: right of the window, a row down.
    const int x = 35, y = 7;
    s.screen.Then([&] {
        EXPECT_NE(s.screen.Attr(x, y), s.screen.Attr(70, 20));
        w->SetState(sfShadow, false);
    });
    s.screen.Key(kbNoKey).Then([&] {
        EXPECT_EQ(s.screen.Cell(x, y), s.screen.Cell(70, 20));
        EXPECT_EQ(s.screen.Cell(10, 16), s.screen.Cell(70, 20));  // below it
    });
    s.Run();
}

TEST(Windows, TileCascadeNextAndSelectionByNumber) {
    Session s;
    TWindow* a = s.AddWindow(TRect(0, 0, 20, 8), "A", 1);
    TWindow* b = s.AddWindow(TRect(2, 2, 22, 10), "B", 2);
    TWindow* c = s.AddWindow(TRect(4, 4, 24, 12), "C", 3);
    for (TWindow* w : {a, b, c}) w->options |= ofTileable;
    s.screen.Then([&] {
        s.app->Tile();
        // Three windows: two columns, the second with two rows.
        EXPECT_EQ(c->GetBounds(), TRect(0, 0, 40, 23));
        EXPECT_EQ(b->GetBounds(), TRect(40, 0, 80, 11));
        EXPECT_EQ(a->GetBounds(), TRect(40, 11, 80, 23));
        s.app->Cascade();
        EXPECT_EQ(a->GetBounds(), TRect(0, 0, 80, 23));
        EXPECT_EQ(b->GetBounds(), TRect(1, 1, 80, 23));
        EXPECT_EQ(c->GetBounds(), TRect(2, 2, 80, 23));
    });
    // F6 (cmNext through the desktop) brings the backmost window forward,
    // cycling through all of them.
    auto next = [&] {
        TEvent e;
        e.what = evCommand;
        e.message.command = cmNext;
        TProgram::deskTop->HandleEvent(e);
    };
    s.screen.Then([&] {
        EXPECT_EQ(TProgram::deskTop->current, c);
        next();
        EXPECT_EQ(TProgram::deskTop->current, a);
        next();
        EXPECT_EQ(TProgram::deskTop->current, b);
        next();
        EXPECT_EQ(TProgram::deskTop->current, c);
    });
    s.screen.Key(kbAlt1).Then([&] { EXPECT_EQ(TProgram::deskTop->current, a); });
    s.Run();
}

TEST(Windows, NarrowFramesCutTheTitleBeforeTheNumberAndIcons) {
    // Two 40-column windows side by side, as Tile leaves them; the right
    // one is in front.
    Session s;
    const char* title = "Bouncing Buffers to High Memory";
    s.AddWindow(TRect(0, 0, 40, 10), title, 2);
    s.AddWindow(TRect(40, 0, 80, 10), title, 3);
    s.screen.Then([&] {
        // Screen row 1 is the desktop's first row.
        EXPECT_EQ(s.screen.Text(40, 1, 40),
                  "\xC9\xCD[\xFE] Bouncing Buffers to High M 3\xCD[\x18]\xCD\xBB");
        EXPECT_EQ(s.screen.Text(0, 1, 40),
                  "\xDA\xC4\xC4\xC4\xC4 Bouncing Buffers to High M \xC4\xC4\xC4\xC4"
                  "2\xC4\xBF");
    });
    // However narrow, the number and the icons stay whole and the title
    // keeps a blank on each side.
    s.screen.Then([&] {
        for (int width = 6; width <= 40; ++width) {
            TWindow* w = static_cast<TWindow*>(TProgram::deskTop->current);
            w->ChangeBounds(TRect(40, 0, 40 + width, 10));
            TProgram::application->Display().Repaint(*TProgram::application);
            std::string row = s.screen.Text(40, 1, width);
            SCOPED_TRACE(row);
            EXPECT_EQ(row.substr(2, 3), "[\xFE]");
            if (width >= 10) {
                EXPECT_EQ(row.substr(static_cast<size_t>(width - 5), 3), "[\x18]");
            }
            if (width >= 12) {
                EXPECT_EQ(row[static_cast<size_t>(width - 7)], '3');
            }
            // The title is longer than the room: it fills it, from the close
            // icon to the number.
            int room = width - 14;
            if (room > 0) {
                EXPECT_EQ(row.substr(5, static_cast<size_t>(room + 2)),
                          " " + std::string(title).substr(0, static_cast<size_t>(room)) + " ");
            } else {
                EXPECT_EQ(row.find('B'), std::string::npos);
            }
        }
    });
    s.Run();
}

TEST(Menus, MouseAndKeysChooseCommandsAndDisabledItemsIssueNothing) {
    Session s;
    s.screen.Click(2, 0).Then([&] { EXPECT_TRUE(s.screen.Contains("One")); });
    s.screen.Click(4, 2).Then([&] {
        EXPECT_FALSE(s.screen.Contains("Two"));
        EXPECT_EQ(s.app->commands, std::vector<uint16_t>{cmOne});
    });
    // The item's key works with the menu closed; the hot letter inside it.
    s.screen.Key(kbF2).Key(kbAltF).Type("t");
    s.screen.Then([&] {
        EXPECT_EQ(s.app->commands, (std::vector<uint16_t>{cmOne, cmOne, cmTwo}));
    });
    // A disabled command: drawn disabled, its item and status key do nothing.
    s.screen.Then([] { TView::DisableCommand(cmTwo); });
    s.screen.Key(kbAltF).Then([&] {
        int x, y;
        ASSERT_TRUE(s.screen.Find("Two", x, y));
        // Highlighted, as the item last chosen, and disabled.
        EXPECT_EQ(s.screen.Attr(x, y), 0x28);
    });
    s.screen.Type("t").Key(kbEsc).Key(kbEsc).Key(kbF3).Click(2, 24);
    s.screen.Then([&] {
        EXPECT_EQ(s.app->commands.size(), 3u);
        EXPECT_EQ(s.screen.Attr(1, 24), 0x78);
    });
    // The hidden status key issues its command too.
    s.screen.Key(kbF4).Then([&] { EXPECT_EQ(s.app->commands.back(), cmOne); });
    s.screen.Then([] { TView::EnableCommand(cmTwo); });
    s.Run();
}

TEST(Dialogs, NestedModalBoxesReturnTheirAnswers) {
    Session s;
    uint16_t outer = 0;
    uint16_t inner = 0;
    // Inside the warning, Tab to No and Enter; then the error box: Enter.
    s.screen.Key(kbTab).Key(kbEnter).Key(kbEnter);
    s.setups.push_back([&] {
        outer = MessageBox("Replace it?", mfWarning | mfYesNoCancel);
        inner = MessageBox(
            "\x03"
            "Done.",
            mfError | mfOKButton);
    });
    s.Run();
    EXPECT_EQ(outer, cmNo);
    EXPECT_EQ(inner, cmOK);
}

TEST(Dialogs, MessageBoxLooksAndEsc) {
    Session s;
    uint16_t answer = 0;
    s.screen.Then([&] {
        EXPECT_TRUE(s.screen.Contains(" Warning "));
        EXPECT_TRUE(s.screen.Contains("Replace it?"));
        EXPECT_TRUE(s.screen.Contains(" Yes "));
        EXPECT_TRUE(s.screen.Contains("Cancel"));
    });
    s.screen.Key(kbEsc);
    s.setups.push_back([&] { answer = MessageBox("Replace it?", mfWarning | mfYesNoCancel); });
    s.Run();
    EXPECT_EQ(answer, cmCancel);
}

TEST(Screen, ResizesDownToOneCellAndBack) {
    Session s;
    TWindow* w = s.AddWindow(TRect(60, 10, 79, 20), "W", 1);
    s.screen.Resize(1, 1).Resize(40, 12).Then([&] {
        EXPECT_EQ(s.screen.Columns(), 40);
        // The window moved in so that it stays reachable.
        EXPECT_LE(w->GetBounds().b.x, 40);
        EXPECT_LE(w->GetBounds().b.y, 10);
        EXPECT_EQ(s.screen.Text(0, 11, 9), "F3 Three ");
    });
    s.screen.Resize(132, 43).Then([&] {
        EXPECT_EQ(TProgram::deskTop->GetBounds(), TRect(0, 1, 132, 42));
        EXPECT_EQ(s.screen.Text(0, 42, 9), "F3 Three ");
    });
    s.Run();
}
