/*
 * Puts the running reader under stress and checks that its windows stay usable or that it says
 * what went wrong. Keys, resizes and Then callbacks queue on the session's screen and play in
 * order once Run is called, so checks must sit in callbacks between the keys. The window count and
 * the low memory switch outlive a single step, so a later step depends on what earlier ones left
 * behind.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <string>

#include "app_session.h"
#include "textui/desktop.h"
#include "textui/memory.h"
#include "textui/program.h"
#include "tips/tip_window.h"

namespace {
std::string Lines(int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += "line " + std::to_string(i) + "\r\n";
    return s;
}
}  // namespace

TEST(Faults, FiveHundredResizesWithWindowsMenusAndDialogsOpen) {
    AppSession s;
    TipDirectory tips;
    tips.Write("TSDOS000.TIP", Lines(200));
    tips.Write("TSHLP000.TIP", Lines(50));
    // The fixed seed repeats the same sizes from run to run, so a failure can be reproduced.
    std::mt19937 random(6);
    auto storm = [&](int count) {
        std::uniform_int_distribution<int> w(1, 300), h(1, 100);
        for (int i = 0; i < count; ++i) s.screen.Resize(w(random), h(random));
    };
    s.PastWelcome();
    // Opening the first tip three times gives three windows; F1 adds the help window, which makes
    // the four counted below.
    for (int i = 0; i < 3; ++i) s.screen.Key(kbAltO).Key(kbHome).Key(kbEnter);
    s.screen.Key(kbF1);
    storm(150);
    // A menu open.
    s.screen.Key(kbAltU);
    storm(150);
    s.screen.Key(kbEsc).Key(kbEsc);
    // A dialog open: a missing tip's message.
    s.screen.Key(kbAltS).Key(kbEnter);
    storm(150);
    s.screen.Key(kbEnter);
    storm(50);
    s.screen.Resize(80, 25).Then([&] {
        EXPECT_EQ(OpenWindows, 4);
        // Menu bar, status line and a whole front window in their places.
        EXPECT_EQ(s.screen.Text(0, 0, 7), "  DOS  ");
        EXPECT_EQ(s.screen.Text(0, 24, 9), " F1 Help ");
        TRect r = TProgram::deskTop->current->GetBounds();
        EXPECT_GE(r.a.x, 0);
        EXPECT_GE(r.a.y, 0);
        EXPECT_LE(r.b.x, 80);
        EXPECT_LE(r.b.y, 23);
        EXPECT_GE(r.Width(), 16);
        EXPECT_GE(r.Height(), 6);
        // The bounds count from the desktop's top, one row below the menu bar, hence the + 1.
        EXPECT_EQ(s.screen.Cell(r.a.x, r.a.y + 1).ch, 0xC9) << "the front window frame";
    });
    // Everything still answers.
    s.screen.Key(kbAltF3).Then([] { EXPECT_EQ(OpenWindows, 3); });
    s.Run();
}

TEST(Faults, TipFilesThatAreNotFilesAreReportedByName) {
    TipDirectory tips;
    std::filesystem::create_directory(tips.Path() / "TSDOS000.TIP");
    // Nothing ever writes to this FIFO, so a plain blocking open for reading would hang here.
    ASSERT_EQ(::mkfifo((tips.Path() / "TSDOS001.TIP").c_str(), 0644), 0);
    tips.Write("TSDOS002.TIP", "secret\r\n");
    ::chmod((tips.Path() / "TSDOS002.TIP").c_str(), 0);
    AppSession s;
    s.PastWelcome();
    for (int i = 0; i < 2; ++i) {
        s.screen.Key(kbAltO).Key(kbHome);
        for (int d = 0; d < i; ++d) s.screen.Key(kbDown);
        s.screen.Key(kbEnter);
        std::string message = "Cannot open file TSDOS00" + std::to_string(i) + ".TIP.";
        // The message is captured by value: the callback runs after this iteration's string is
        // gone.
        s.screen.Then([&s, message] { EXPECT_TRUE(s.screen.Contains(message)) << message; });
        s.screen.Key(kbEnter);
    }
    s.screen.Then([] { EXPECT_EQ(OpenWindows, 0); });
    // Root may read a file of mode 0, so this case holds only for other users.
    if (::geteuid() != 0) {
        s.screen.Key(kbAltO).Key(kbHome).Key(kbDown).Key(kbDown).Key(kbEnter);
        s.screen.Then([&s] { EXPECT_TRUE(s.screen.Contains("Cannot open file TSDOS002.TIP.")); });
        s.screen.Key(kbEnter);
    }
    s.Run();
}

TEST(Faults, LowMemoryRefusesTheWindowWithTheMessage) {
    AppSession s;
    TipDirectory tips;
    tips.Write("TSDOS000.TIP", Lines(10));
    s.PastWelcome();
    s.screen.Then([] { SetLowMemoryForTesting(true); });
    s.screen.Key(kbAltO).Key(kbHome).Key(kbEnter);
    s.screen.Then([&] {
        EXPECT_TRUE(s.screen.Contains("Not enough memory available"));
        EXPECT_FALSE(SlotInUse[1]);
        // Left on, the switch would also refuse the second attempt below.
        SetLowMemoryForTesting(false);
    });
    s.screen.Key(kbEnter).Then([] { EXPECT_EQ(OpenWindows, 0); });
    s.screen.Key(kbAltO).Key(kbHome).Key(kbEnter).Then([] { EXPECT_EQ(OpenWindows, 1); });
    s.Run();
}
