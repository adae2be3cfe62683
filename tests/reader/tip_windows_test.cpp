#include <functional>
#include <string>

#include "app_session.h"
#include "catalogue/catalogue.h"
#include "textui/commands.h"
#include "textui/desktop.h"
#include "textui/program.h"
#include "tips/tip_viewer.h"
#include "tips/tip_window.h"

namespace {

std::string Lines(int count, const std::string& prefix = "line ") {
    std::string s;
    for (int i = 0; i < count; ++i) s += prefix + std::to_string(i) + "\r\n";
    return s;
}

// Opens the first DOS title from the menu.
void OpenFirstDosTip(THeadlessDriver& d) {
    d.Key(kbAltO).Key(kbHome).Key(kbEnter);
}

TRect FrontWindowBounds() {
    return TProgram::deskTop->current->GetBounds();
}

}  // namespace

TEST(TipWindows, NineSlotsThenTheMaximumMessageAndSlotReuse) {
    AppSession s;
    TipDirectory tips;
    tips.Write("TSDOS000.TIP", "Reduce Your Waste\r\n\r\nText.\r\n");
    s.PastWelcome();
    for (int k = 1; k <= 9; ++k) {
        OpenFirstDosTip(s.screen);
        s.screen.Then([k] {
            EXPECT_EQ(OpenWindows, k);
            EXPECT_EQ(FrontWindowBounds(), TRect(k - 1, k - 1, k + 62, 23)) << "slot " << k;
        });
    }
    s.screen.Then([&] {
        // Slot 9 is in front: its frame starts at column 8, screen row 9,
        // with its number in the top border.
        EXPECT_EQ(s.screen.Cell(8, 9).ch, 0xC9);
        EXPECT_EQ(s.screen.Cell(70 - 6, 9).ch, '9');
        EXPECT_EQ(s.screen.Cell(7, 8).ch, 0xDA) << "slot 8 is behind, single-framed";
    });
    OpenFirstDosTip(s.screen);
    s.screen.Then([&] {
        EXPECT_TRUE(s.screen.Contains("You already have the maximum"));
        EXPECT_TRUE(s.screen.Contains("close a window (Alt-F3) if you"));
        EXPECT_EQ(OpenWindows, 9);
    });
    s.screen.Key(kbEnter);
    // Alt-3 brings slot 3 forward; Alt-F3 closes it; the next tip takes slot 3.
    s.screen.Key(kbAlt1 + 0x0200).Then([] {
        EXPECT_EQ(static_cast<TWindow*>(TProgram::deskTop->current)->number, 3);
    });
    s.screen.Key(kbAltF3).Then([] {
        EXPECT_FALSE(SlotInUse[3]);
        EXPECT_EQ(OpenWindows, 8);
    });
    OpenFirstDosTip(s.screen);
    s.screen.Then([] {
        EXPECT_EQ(static_cast<TWindow*>(TProgram::deskTop->current)->number, 3);
        EXPECT_EQ(FrontWindowBounds(), TRect(2, 2, 65, 23));
    });
    // The help window still opens, centred, without a number, and F1 brings
    // it forward again instead of opening another.
    tips.Write("TSHLP000.TIP", "Tipstream Volume 6 Help\r\n");
    s.screen.Key(kbF1).Then([&] {
        EXPECT_EQ(OpenWindows, 10);
        EXPECT_EQ(HelpWindow, TProgram::deskTop->current);
        EXPECT_EQ(FrontWindowBounds(), TRect(8, 0, 71, 23));
        EXPECT_TRUE(s.screen.Contains(" Tipstream Volume 6 Help "));
        // No number where tip windows show theirs.
        EXPECT_EQ(s.screen.Cell(71 - 7, 1).ch, 0xCD);
    });
    s.screen.Key(kbF6).Then([] { EXPECT_NE(HelpWindow, TProgram::deskTop->current); });
    s.screen.Key(kbF1).Then([] {
        EXPECT_EQ(HelpWindow, TProgram::deskTop->current);
        EXPECT_EQ(OpenWindows, 10);
    });
    s.Run();
    s.app.reset();
    EXPECT_EQ(HelpWindow, nullptr);
    for (int k = 1; k <= 9; ++k) EXPECT_FALSE(SlotInUse[k]);
}

// Every window is 63 columns wide: on a narrower screen it keeps its width
// and its slot's place, and the screen's edge clips it.
TEST(TipWindows, OnANarrowScreenWindowsKeepTheirPlaceAndAreClipped) {
    AppSession s(50, 25);
    TipDirectory tips;
    tips.Write("TSDOS000.TIP", "Reduce Your Waste\r\n\r\nText.\r\n");
    tips.Write("TSHLP000.TIP", "Tipstream Volume 6 Help\r\n");
    s.PastWelcome();
    OpenFirstDosTip(s.screen);
    OpenFirstDosTip(s.screen);
    s.screen.Then([&] {
        EXPECT_EQ(FrontWindowBounds(), TRect(1, 1, 64, 23));
        // Slot 2's frame from column 1 (screen row 2) to the screen's
        // edge, where its top border goes on; slot 1 behind it from 0.
        EXPECT_EQ(s.screen.Cell(1, 2).ch, 0xC9);
        EXPECT_EQ(s.screen.Cell(49, 2).ch, 0xCD);
        EXPECT_EQ(s.screen.Cell(0, 1).ch, 0xDA);
        EXPECT_EQ(s.screen.Cell(49, 1).ch, 0xC4);
    });
    // The help window is centred on the desktop: (50 - 63) / 2 is -6.
    s.screen.Key(kbF1).Then([&] {
        EXPECT_EQ(FrontWindowBounds(), TRect(-6, 0, 57, 23));
        EXPECT_TRUE(s.screen.Contains(" Tipstream Volume 6 Help "));
    });
    // Zoom fits the window to the desktop and gives its own bounds back.
    s.screen.Key(kbF6).Key(kbF6).Then([] { EXPECT_EQ(FrontWindowBounds(), TRect(1, 1, 64, 23)); });
    s.screen.Key(kbF5).Then([] { EXPECT_EQ(FrontWindowBounds(), TRect(0, 0, 50, 23)); });
    s.screen.Key(kbF5).Then([] { EXPECT_EQ(FrontWindowBounds(), TRect(1, 1, 64, 23)); });
    // A screen that grows shows it as it is; one that shrinks further
    // fits it in; and back at 50 columns it is clipped again.
    s.screen.Resize(80, 25).Then([] { EXPECT_EQ(FrontWindowBounds(), TRect(1, 1, 64, 23)); });
    s.screen.Resize(40, 25).Then([] { EXPECT_EQ(FrontWindowBounds(), TRect(0, 1, 40, 23)); });
    s.screen.Resize(50, 25).Then([] { EXPECT_EQ(FrontWindowBounds(), TRect(1, 1, 64, 23)); });
    s.Run();
}

TEST(TipWindows, MissingFileLeavesNoWindowAndNoSlot) {
    AppSession s;
    TipDirectory tips;
    s.PastWelcome();
    s.screen.Key(kbAltO).Key(kbDown).Key(kbEnter);
    s.screen.Then([&] {
        EXPECT_TRUE(s.screen.Contains("Cannot open file TSDOS001.TIP."));
        EXPECT_TRUE(s.screen.Contains(" Error "));
        EXPECT_EQ(OpenWindows, 1) << "the slot is held while the window is being built";
    });
    s.screen.Key(kbEnter).Then([] {
        EXPECT_EQ(OpenWindows, 0);
        EXPECT_FALSE(SlotInUse[1]);
        EXPECT_EQ(TProgram::deskTop->current, nullptr);
    });
    s.Run();
}

TEST(TipWindows, ScrollingByKeysBarsAndMouse) {
    AppSession s;
    TipDirectory tips;
    std::string text = Lines(100);
    text += std::string(70, 'w') + "END\r\n";
    tips.Write("TSDOS000.TIP", text);
    s.PastWelcome();
    OpenFirstDosTip(s.screen);
    // The viewer covers columns 1 to 61 and screen rows 2 to 22.
    s.screen.Then([&] {
        EXPECT_EQ(s.screen.Text(1, 2, 8), "line 0  ");
        EXPECT_EQ(s.screen.Text(1, 22, 8), "line 20 ");
        EXPECT_EQ(s.screen.Attr(1, 2), 0x1E);
    });
    s.screen.Key(kbDown).Then([&] { EXPECT_EQ(s.screen.Text(1, 2, 8), "line 1  "); });
    // A page is the whole viewer: 21 lines.
    s.screen.Key(kbPgDn).Then([&] { EXPECT_EQ(s.screen.Text(1, 2, 8), "line 22 "); });
    s.screen.Key(kbCtrlPgDn).Then([&] {
        EXPECT_EQ(s.screen.Text(1, 22, 8), std::string(70 - 0, 'w').substr(0, 8));
    });
    s.screen.Key(kbCtrlPgUp).Then([&] { EXPECT_EQ(s.screen.Text(1, 2, 8), "line 0  "); });
    // The wheel scrolls three lines; the down arrow of the bar one.
    s.screen.Wheel(20, 10, 1).Then([&] { EXPECT_EQ(s.screen.Text(1, 2, 8), "line 3  "); });
    s.screen.Click(62, 22).Then([&] { EXPECT_EQ(s.screen.Text(1, 2, 8), "line 4  "); });
    // Dragging the thumb (at 4 of 80, so on the bar's second track cell)
    // to the bottom of its track shows the end.
    s.screen.Then([&] { EXPECT_EQ(s.screen.Cell(62, 4).ch, 0xFE); });
    s.screen.Drag(62, 4, 62, 21);
    s.screen.Then([&] { EXPECT_EQ(s.screen.Text(1, 22, 3), "www"); });
    // Scrolled right past a line's length, that row is blank.
    s.screen.Key(kbEnd).Then([&] {
        EXPECT_EQ(s.screen.Text(1 + 58, 22, 3), "END");
        EXPECT_EQ(s.screen.Text(1, 21, 61), std::string(61, ' '));
    });
    s.Run();
}

// The viewer moves the lines it drew and draws only those that come in;
// the headless screen checks every such repaint against one drawn whole.
TEST(TipWindows, LinesScrolledInAndOutWithTheMatchAmongThem) {
    AppSession s;
    TipDirectory tips;
    tips.Write("TSDOS000.TIP", Lines(100));
    s.PastWelcome();
    OpenFirstDosTip(s.screen);
    s.screen.Then([&] { CurrentTipViewer()->ShowMatch("ne 1", 10, 2); });
    // The key or wheel turn, then the line at the top of the viewer.
    struct Step {
        std::function<void()> act;
        int top;
    };
    const Step steps[] = {
        {[&] { s.screen.Key(kbDown); }, 1},     {[&] { s.screen.Wheel(20, 10, 1); }, 4},
        {[&] { s.screen.Key(kbUp); }, 3},       {[&] { s.screen.Wheel(20, 10, -1); }, 0},
        {[&] { s.screen.Key(kbPgDn); }, 21},    {[&] { s.screen.Key(kbUp); }, 20},
        {[&] { s.screen.Key(kbPgUp); }, 0},     {[&] { s.screen.Key(kbRight); }, 0},
        {[&] { s.screen.Key(kbDown); }, 1},     {[&] { s.screen.Key(kbCtrlPgDn); }, 79},
        {[&] { s.screen.Key(kbCtrlPgUp); }, 0},
    };
    for (const Step& step : steps) {
        step.act();
        s.screen.Then([&, top = step.top] {
            TTipViewer* v = CurrentTipViewer();
            ASSERT_NE(v, nullptr);
            ASSERT_EQ(v->delta.y, top);
            // Screen row 2 is the viewer's first; the match is on line 10.
            const std::string first = "line " + std::to_string(top);
            EXPECT_EQ(s.screen.Text(1, 2, static_cast<int>(first.size()) - v->delta.x),
                      first.substr(static_cast<size_t>(v->delta.x)));
            const int matchRow = 2 + 10 - top;
            if (matchRow >= 2 && matchRow <= 22) {
                EXPECT_NE(s.screen.Attr(1 + 2 - v->delta.x, matchRow), 0x1E) << top;
                EXPECT_EQ(s.screen.Attr(1 + 6 - v->delta.x, matchRow), 0x1E) << top;
            }
        });
    }
    s.Run();
}

TEST(TipWindows, OddContentShowsAsGlyphs) {
    AppSession s;
    TipDirectory tips;
    std::string text(
        "bin\x00\x01\x1B[2J\x07\x7F\xFF"
        "end\r\n",
        16);
    text += std::string(300, 'x') + "\r\n";
    text += "lf\nonly\nline\r";
    text +=
        "before\x1A"
        "after\r\n";
    tips.Write("TSDOS000.TIP", text);
    s.PastWelcome();
    OpenFirstDosTip(s.screen);
    s.screen.Then([&] {
        TTipViewer* v = CurrentTipViewer();
        ASSERT_NE(v, nullptr);
        ASSERT_EQ(v->Lines->Count(), 4);
        EXPECT_EQ(v->Lines->Line(1), std::string(255, 'x'));
        EXPECT_EQ(v->Lines->Line(2), "lf\nonly\nline");
        EXPECT_EQ(v->Lines->Line(3), "before");
        EXPECT_EQ(v->limit.x, 255);
        const uint8_t shown[] = {'b', 'i', 'n',  0x00, 0x01, 0x1B, '[',
                                 '2', 'J', 0x07, 0x7F, 0xFF, 'e'};
        for (int i = 0; i < 13; ++i) EXPECT_EQ(s.screen.Cell(1 + i, 2).ch, shown[i]) << i;
        EXPECT_EQ(s.screen.Cell(3, 4).ch, '\n');
    });
    s.Run();
}

TEST(TipWindows, LongTipStopsAtTheCollectionsCapacity) {
    AppSession s;
    TipDirectory tips;
    tips.Write("TSDOS000.TIP", Lines(20000));
    s.PastWelcome();
    OpenFirstDosTip(s.screen);
    s.screen.Then([&] {
        TTipViewer* v = CurrentTipViewer();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->Lines->Count(), 16380);
        EXPECT_EQ(v->limit.y, 16380);
    });
    s.screen.Key(kbCtrlPgDn).Then([&] { EXPECT_EQ(s.screen.Text(1, 22, 10), "line 16379"); });
    s.Run();
}

TEST(TipWindows, CommandEnablingFollowsTheFrontWindow) {
    AppSession s;
    TipDirectory tips;
    tips.Write("TSDOS000.TIP", "Plain\r\n");
    tips.Write("TSDOS001.TIP",
               "With\r\nx ---- BEGIN LISTING ---- y\r\ncode\r\n---- END LISTING ----\r\n");
    tips.Write("TSHLP000.TIP", "Help\r\n");
    auto enabled = [](uint16_t c) { return TView::CommandEnabled(c); };
    s.PastWelcome();
    s.screen.Then([&] {
        for (uint16_t c : {cmNext, cmTile, cmCascade, cmWriteListing, cmPrintTip})
            EXPECT_FALSE(enabled(c)) << c;
        int x, y;
        ASSERT_TRUE(s.screen.Find("Alt-F Listing to file", x, y));
        EXPECT_EQ(s.screen.Attr(x, y), 0x78);
    });
    OpenFirstDosTip(s.screen);
    s.screen.Then([&] {
        EXPECT_TRUE(enabled(cmPrintTip));
        EXPECT_FALSE(enabled(cmWriteListing));
        EXPECT_FALSE(enabled(cmNext));
        EXPECT_FALSE(enabled(cmTile));
        EXPECT_TRUE(enabled(cmClose));
        EXPECT_TRUE(enabled(cmZoom));
        EXPECT_TRUE(enabled(cmResize));
        int x, y;
        ASSERT_TRUE(s.screen.Find("Alt-P Print", x, y));
        EXPECT_EQ(s.screen.Attr(x, y), 0x74);
    });
    s.screen.Key(kbAltO).Key(kbHome).Key(kbDown).Key(kbEnter);
    s.screen.Then([&] {
        EXPECT_TRUE(enabled(cmWriteListing));
        EXPECT_TRUE(enabled(cmNext));
        EXPECT_TRUE(enabled(cmPrev));
        EXPECT_TRUE(enabled(cmTile));
        EXPECT_TRUE(enabled(cmCascade));
    });
    // The help window in front: it prints, and has no listing.
    s.screen.Key(kbF1).Then([&] {
        EXPECT_TRUE(enabled(cmPrintTip));
        EXPECT_FALSE(enabled(cmWriteListing));
    });
    // A message box in front disables both tip commands, also on the
    // status line; they come back when it closes.
    s.screen.Key(kbAltF3).Key(kbAltF3).Key(kbAltO).Key(kbHome).Key(kbDown).Key(kbDown).Key(kbEnter);
    s.screen.Then([&] {
        EXPECT_TRUE(s.screen.Contains("Cannot open file TSDOS002.TIP."));
        EXPECT_FALSE(enabled(cmPrintTip));
        EXPECT_FALSE(enabled(cmWriteListing));
        int x, y;
        ASSERT_TRUE(s.screen.Find("Alt-P Print", x, y));
        EXPECT_EQ(s.screen.Attr(x, y), 0x78);
    });
    s.screen.Key(kbEnter).Then([&] {
        EXPECT_EQ(OpenWindows, 1);
        EXPECT_TRUE(enabled(cmPrintTip));
        EXPECT_FALSE(enabled(cmNext));
    });
    s.Run();
}

TEST(TipWindows, SameTipTwiceAndTheHiddenKeys) {
    AppSession s;
    TipDirectory tips;
    tips.Write("TSDOS000.TIP", Lines(30));
    s.PastWelcome();
    OpenFirstDosTip(s.screen);
    OpenFirstDosTip(s.screen);
    s.screen.Then([] {
        EXPECT_TRUE(SlotInUse[1]);
        EXPECT_TRUE(SlotInUse[2]);
    });
    // Alt-T tiles: two windows side by side over the whole desktop.
    s.screen.Key(kbAltT).Then([] {
        auto& views = TProgram::deskTop->Subviews();
        EXPECT_EQ(views[0]->GetBounds(), TRect(0, 0, 40, 23));
        EXPECT_EQ(views[1]->GetBounds(), TRect(40, 0, 80, 23));
    });
    // Alt-C cascades: the back window at the corner, the front one step in.
    s.screen.Key(kbAltC).Then([] {
        auto& views = TProgram::deskTop->Subviews();
        EXPECT_EQ(views[0]->GetBounds(), TRect(1, 1, 80, 23));
        EXPECT_EQ(views[1]->GetBounds(), TRect(0, 0, 80, 23));
    });
    // F5 zooms and restores.
    s.screen.Key(kbF5).Then([] { EXPECT_EQ(FrontWindowBounds(), TRect(0, 0, 80, 23)); });
    s.screen.Key(kbF5).Then([] { EXPECT_EQ(FrontWindowBounds(), TRect(1, 1, 80, 23)); });
    // Ctrl-F5 moves with the arrows and resizes with Shift, Enter ends.
    s.screen.Key(kbCtrlF5).Key(kbRight).Key(kbDown).Key(kbLeft, kbLeftShift).Key(kbEnter);
    s.screen.Then([] { EXPECT_EQ(FrontWindowBounds(), TRect(2, 2, 80, 24)); });
    s.Run();
}
