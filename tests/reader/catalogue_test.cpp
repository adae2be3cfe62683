/*
 * Checks the table that turns command numbers into tips, first by direct lookup and then through a
 * running reader. The session tests queue keys and callbacks on the headless screen, and these
 * take effect only once the application is built and run by s.Run(). The last test picks each
 * title from its menu and compares the window and the file behind it with the table, so table,
 * menus and bundled tips have to agree.
 */
#include "catalogue/catalogue.h"

#include <filesystem>
#include <string>

#include "app_session.h"
#include "textui/commands.h"
#include "textui/desktop.h"
#include "textui/program.h"
#include "tips/tip_file_path.h"
#include "tips/tip_viewer.h"
#include "tips/tip_window.h"

// The blocks start 25 numbers apart from 102 on, and the index is the distance from the start of
// the block: 113 - 102 gives DOS 11, and 251 - 227 gives MSC 24.
TEST(Catalogue, CommandsMapToTheirBlocks) {
    struct Case {
        uint16_t command;
        const char* code;
        int index;
    } cases[] = {{102, "DOS", 0},  {113, "DOS", 11},  {126, "DOS", 24}, {127, "SPR", 0},
                 {152, "UTL", 0},  {177, "WIN", 0},   {202, "WPR", 0},  {227, "MSC", 0},
                 {251, "MSC", 24}, {cmHelp, "HLP", 0}};
    for (const auto& c : cases) {
        auto tip = TipForCommand(c.command);
        ASSERT_TRUE(tip) << c.command;
        EXPECT_EQ(tip->Code, c.code) << c.command;
        EXPECT_EQ(tip->Index, c.index) << c.command;
    }
    for (uint16_t c : {100, 101, 1, 101, 252, 1000}) EXPECT_FALSE(TipForCommand(c)) << c;
    EXPECT_STREQ(TitleAt(TipForCommand(113)->Titles, 11), "Select What You Check");
    EXPECT_EQ(TitleAt(TipForCommand(126)->Titles, 24), nullptr) << "no title behind the last one";
    EXPECT_EQ(TipBaseName("DOS", 11), "TSDOS011");
    int counts[] = {12, 6, 13, 7, 13, 8};
    for (int i = 0; i < categoryCount; ++i) EXPECT_EQ(TitleCount(Categories[i].Titles), counts[i]);
    EXPECT_STREQ(HelpTitles[0], "Tipstream Volume 6 Help");
}

TEST(Catalogue, ACommandWithoutATitleOpensNothing) {
    AppSession s;
    TipDirectory tips;
    s.PastWelcome();
    s.screen.Then([&] {
        TEvent e;
        e.what = evCommand;
        // Index 24 of the DOS block, past its 12 titles: a known command with nothing to open.
        e.message.command = 126;
        s.app->HandleEvent(e);
        EXPECT_EQ(e.what, evNothing) << "handled: ignored";
        EXPECT_EQ(OpenWindows, 0);
        // The first call cleared the event, so its type has to be set again.
        e.what = evCommand;
        e.message.command = cmMenu + 1000;
        s.app->HandleEvent(e);
        EXPECT_EQ(e.what, evCommand) << "not one of the reader's: left alone";
    });
    s.Run();
}

// Every title of every menu opens its own tip of the bundled collection,
// whose first line is the title.
TEST(Catalogue, EveryTitleOpensItsOwnTip) {
    AppSession s;
    std::filesystem::path previous = std::filesystem::current_path();
    // Has to stay current until s.Run() returns, because the tips are opened only then.
    std::filesystem::current_path(std::filesystem::path(TIPSTREAM_SOURCE_DIR) / "tips");
    // In the order of Categories, as c indexes both.
    const uint16_t captions[] = {kbAltO, kbAltS, kbAltU, kbAltW, kbAltR, kbAltM};
    s.PastWelcome();
    for (int c = 0; c < categoryCount; ++c) {
        for (int i = 0; i < TitleCount(Categories[c].Titles); ++i) {
            // A menu reopens at the item chosen last; from Home, i presses of Down reach title i.
            s.screen.Key(captions[c]).Key(kbHome);
            for (int d = 0; d < i; ++d) s.screen.Key(kbDown);
            s.screen.Key(kbEnter);
            const char* title = Categories[c].Titles[i];
            // The title is captured by value because the callback runs in s.Run(), after the loop
            // variable is gone.
            s.screen.Then([title] {
                auto* w = static_cast<TWindow*>(TProgram::deskTop->current);
                ASSERT_NE(CurrentTipViewer(), nullptr) << title;
                EXPECT_EQ(StrOf(w->title), title);
                ASSERT_GT(CurrentTipViewer()->Lines->Count(), 2) << title;
                EXPECT_EQ(CurrentTipViewer()->Lines->Line(0), title);
            });
            s.screen.Key(kbAltF3);
        }
    }
    s.screen.Key(kbF1).Then([] {
        ASSERT_NE(CurrentTipViewer(), nullptr);
        EXPECT_EQ(CurrentTipViewer()->Lines->Line(0), "Tipstream Volume 6 Help");
    });
    s.Run();
    std::filesystem::current_path(previous);
}
