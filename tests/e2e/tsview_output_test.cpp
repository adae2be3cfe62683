// Listing export and printing in the real program, in a terminal.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e_support.h"

namespace {

// Opens "Is It Ready Yet?", the tip with two listing blocks.
void OpenDrvreadyTip(TmuxSession& t) {
    ASSERT_TRUE(t.WaitFor("Welcome to Tipstream"));
    t.Keys("Enter M-u Down Down Down Down Down Enter");
    ASSERT_TRUE(t.WaitFor("comes to a halt"));
}
}  // namespace

TEST(TsviewOutput, AltFWritesBothListingBlocks) {
    ScratchFolder dir;
    TmuxSession t("cd " + dir.Path() + " && " + utf8Terminal + " " + TsviewPath() + " +n");
    OpenDrvreadyTip(t);
    t.Keys("M-f");
    ASSERT_TRUE(t.WaitFor("Write listing to a file"));
    t.Type("TOFLOPPY.TXT");
    t.Keys("Enter");
    EXPECT_TRUE(t.WaitForGone("Write listing to a file"));
    // The dialog shows again once the first listing is written.
    t.Keys("M-f");
    ASSERT_TRUE(t.WaitFor("Write listing to a file"));
    std::string listing = dir.Read("TOFLOPPY.TXT");
    EXPECT_NE(listing.find("ERRORLEVEL"), std::string::npos);
    EXPECT_NE(listing.find("#!/bin/sh"), std::string::npos);
    EXPECT_EQ(listing.find("LISTING ----"), std::string::npos) << "no marker line";
    ASSERT_GE(listing.size(), 2u);
    EXPECT_EQ(listing.substr(listing.size() - 2), "\r\n");
    // The second time, the question; Enter (Yes) writes the listing over
    // what the file holds by then.
    dir.File("TOFLOPPY.TXT", "older contents\r\n");
    t.Type("TOFLOPPY.TXT");
    t.Keys("Enter");
    EXPECT_TRUE(t.WaitFor("exists. Overwrite?"));
    t.Keys("Enter");
    EXPECT_TRUE(t.WaitUntil([&] { return dir.Read("TOFLOPPY.TXT") == listing; }))
        << dir.Read("TOFLOPPY.TXT");
    // A place that cannot be written: a folder that is not there.
    const std::string nowhere = dir.Path() + "/none/x.txt";
    t.Keys("M-f");
    ASSERT_TRUE(t.WaitFor("Write listing to a file"));
    t.Type(nowhere);
    t.Keys("Enter");
    EXPECT_TRUE(t.WaitFor("Cannot write to")) << t.Screen();
    t.Keys("Enter M-x");
    EXPECT_TRUE(t.WaitFor("EXIT=0"));
}

TEST(TsviewOutput, AltPPrintsThroughTheConfiguredPrinter) {
    ScratchFolder dir;
    std::string printed = dir.Path() + "/printed";
    TmuxSession t("cd " + dir.Path() + " && TSVIEW_PRINTER='|cat >> " + printed + "' " +
                  utf8Terminal + " " + TsviewPath() + " +n");
    OpenDrvreadyTip(t);
    t.Keys("M-p M-p");
    // Both runs are there once the file holds two form feeds.
    std::string out;
    ASSERT_TRUE(t.WaitUntil([&] {
        out = dir.Read("printed");
        return std::count(out.begin(), out.end(), '\f') == 2;
    })) << out;
    ASSERT_GT(out.size(), 100u);
    EXPECT_EQ(out.substr(0, 20), "Is It Ready Yet?\r\n\r\n");
    size_t half = out.size() / 2;
    EXPECT_EQ(out.substr(0, half), out.substr(half)) << "two identical runs";
    EXPECT_EQ(out[half - 1], '\f');
    t.Keys("M-x");
    EXPECT_TRUE(t.WaitFor("EXIT=0"));
}

TEST(TsviewOutput, APrinterThatFailsIsReportedAndTriedAgain) {
    ScratchFolder dir;
    TmuxSession t("cd " + dir.Path() + " && TSVIEW_PRINTER=/dev/full " + utf8Terminal + " " +
                  TsviewPath() + " +n");
    OpenDrvreadyTip(t);
    t.Keys("M-p");
    EXPECT_TRUE(t.WaitFor("Printer error; please check your"));
    t.Keys("Enter");
    EXPECT_TRUE(t.WaitForGone("Printer error"));
    t.Keys("M-p");
    EXPECT_TRUE(t.WaitFor("Printer error; please check your"));
    t.Keys("Enter M-x");
    EXPECT_TRUE(t.WaitFor("EXIT=0"));
}

TEST(TsviewOutput, NoPrinterAtAllDoesNotHang) {
    ScratchFolder dir;
    TmuxSession t("cd " + dir.Path() + " && TSVIEW_PRINTER=" + dir.Path() + "/none/lp " +
                  utf8Terminal + " " + TsviewPath() + " +n");
    OpenDrvreadyTip(t);
    t.Keys("M-p");
    EXPECT_TRUE(t.WaitFor("Printer error; please check your"));
    t.Keys("Enter M-x");
    EXPECT_TRUE(t.WaitFor("EXIT=0"));
}
