// Listing export and printing in the real program, in a terminal.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "tmux_session.h"

namespace {

// Opens "Is It Ready Yet?", the tip with two listing blocks.
void OpenDrvreadyTip(TmuxSession& t) {
    ASSERT_TRUE(t.WaitFor("Welcome to Tipstream"));
    t.Keys("Enter");
    t.Keys("M-u");
    for (int i = 0; i < 5; ++i) t.Keys("Down");
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("Is It Ready Yet?"));
}
}  // namespace

TEST(TsviewOutput, AltFWritesBothListingBlocks) {
    TempDir dir;
    TmuxSession t("cd " + dir.path + " && " + utf8Terminal + " " + TsviewPath() + " +n");
    OpenDrvreadyTip(t);
    t.Keys("M-f");
    ASSERT_TRUE(t.WaitFor("Write listing to a file"));
    t.Keys("TOFLOPPY.TXT");
    t.Keys("Enter");
    EXPECT_FALSE(t.WaitFor("Write listing to a file", 300));
    std::string listing = dir.Read("TOFLOPPY.TXT");
    EXPECT_NE(listing.find("ERRORLEVEL"), std::string::npos);
    EXPECT_NE(listing.find("#!/bin/sh"), std::string::npos);
    EXPECT_EQ(listing.find("LISTING ----"), std::string::npos) << "no marker line";
    EXPECT_EQ(listing.substr(listing.size() - 2), "\r\n");
    // The second time, the question; Enter (Yes) rewrites it the same.
    t.Keys("M-f");
    t.Keys("TOFLOPPY.TXT");
    t.Keys("Enter");
    EXPECT_TRUE(t.WaitFor("exists. Overwrite?"));
    t.Keys("Enter");
    EXPECT_EQ(dir.Read("TOFLOPPY.TXT"), listing);
    // A place that cannot be written.
    t.Keys("M-f");
    t.Keys("/proc/x.txt");
    t.Keys("Enter");
    EXPECT_TRUE(t.WaitFor("Cannot write to /proc/x.txt."));
    t.Keys("Enter");
    t.Keys("M-x");
    EXPECT_TRUE(t.WaitFor("EXIT=0"));
}

TEST(TsviewOutput, AltPPrintsThroughTheConfiguredPrinter) {
    TempDir dir;
    std::string printed = dir.path + "/printed";
    TmuxSession t("cd " + dir.path + " && TSVIEW_PRINTER='|cat >> " + printed + "' " +
                  utf8Terminal + " " + TsviewPath() + " +n");
    OpenDrvreadyTip(t);
    t.Keys("M-p");
    t.Keys("M-p");
    // Both runs are there once the file holds two form feeds.
    std::string out;
    for (int i = 0; i < 100 && std::count(out.begin(), out.end(), '\f') < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        out = dir.Read("printed");
    }
    ASSERT_GT(out.size(), 100u);
    EXPECT_EQ(out.substr(0, 20), "Is It Ready Yet?\r\n\r\n");
    size_t half = out.size() / 2;
    EXPECT_EQ(out.substr(0, half), out.substr(half)) << "two identical runs";
    EXPECT_EQ(out[half - 1], '\f');
    t.Keys("M-x");
    EXPECT_TRUE(t.WaitFor("EXIT=0"));
}

TEST(TsviewOutput, APrinterThatFailsIsReportedAndTriedAgain) {
    TempDir dir;
    TmuxSession t("cd " + dir.path + " && TSVIEW_PRINTER=/dev/full " + utf8Terminal + " " +
                  TsviewPath() + " +n");
    OpenDrvreadyTip(t);
    t.Keys("M-p");
    EXPECT_TRUE(t.WaitFor("Printer error; please check your"));
    t.Keys("Enter");
    EXPECT_FALSE(t.WaitFor("Printer error", 300));
    t.Keys("M-p");
    EXPECT_TRUE(t.WaitFor("Printer error; please check your"));
    t.Keys("Enter");
    t.Keys("M-x");
    EXPECT_TRUE(t.WaitFor("EXIT=0"));
}

TEST(TsviewOutput, NoPrinterAtAllDoesNotHang) {
    TempDir dir;
    TmuxSession t("cd " + dir.path + " && TSVIEW_PRINTER=" + dir.path + "/none/lp " + utf8Terminal +
                  " " + TsviewPath() + " +n");
    OpenDrvreadyTip(t);
    t.Keys("M-p");
    EXPECT_TRUE(t.WaitFor("Printer error; please check your", 3000));
    t.Keys("Enter");
    t.Keys("M-x");
    EXPECT_TRUE(t.WaitFor("EXIT=0"));
}
