/*
 * Prints tips from a loaded viewer to a file, a device or a shell command, and checks the bytes
 * that arrive and the result PrintTip gives. Both tests share PrinterStream, so each part first
 * points it at its own target with Open. One test compares whole runs byte for byte; the other
 * makes runs fail and checks that a later run can still succeed.
 */
#include "tips/tip_printer.h"

#include <fstream>
#include <sstream>
#include <string>

#include "app_session.h"
#include "tips/tip_viewer.h"

TEST(PrintTip, SendsTitleEmptyLineLinesAndFormFeed) {
    struct Case {
        const char* name;
        const char* title;
        std::string tip;
        std::string printed;
    } cases[] = {
        {"title and lines", "Right Face", "a\r\n\r\nb\r\n", "Right Face\r\n\r\na\r\n\r\nb\r\n\f"},
        {"no title", nullptr, "a\r\n", "a\r\n\f"},
        {"no lines", "T", "", "T\r\n\r\n\f"},
        {"empty lines at the end", "T", "a\r\n\r\n\r\n", "T\r\n\r\na\r\n\r\n\r\n\f"},
        {"code page 437 and long lines", "T", "\xC9\xCD\xBB\x82\r\n" + std::string(255, 'z'),
         "T\r\n\r\n\xC9\xCD\xBB\x82\r\n" + std::string(255, 'z') + "\r\n\f"},
    };
    TipDirectory dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The index gives each case its own file, lpt-0 to lpt-4: runs append, so a shared file
        // would carry one case's output into the next comparison.
        auto printer = dir.Path() / (std::string("lpt-") + std::to_string(&c - cases));
        PrinterStream.Open(printer.string());
        auto viewer = LoadViewer(dir, c.tip);
        std::string title = c.title ? c.title : "";
        EXPECT_TRUE(PrintTip(c.title ? &title : nullptr, *viewer));
        EXPECT_EQ(ReadFile(printer), c.printed);
        // The same tip again: the same bytes again, appended.
        EXPECT_TRUE(PrintTip(c.title ? &title : nullptr, *viewer));
        EXPECT_EQ(ReadFile(printer), c.printed + c.printed);
    }
}

TEST(PrintTip, FailuresStopTheRunAndTheNextRunTriesAgain) {
    TipDirectory dir;
    auto viewer = LoadViewer(dir, "a\r\nb\r\n");
    std::string title = "T";
    // /dev/full can be opened but refuses writes, so the failure comes only once bytes are sent.
    PrinterStream.Open("/dev/full");
    EXPECT_FALSE(PrintTip(&title, *viewer));
    EXPECT_TRUE(PrintError);
    EXPECT_FALSE(PrintTip(&title, *viewer));

    // A spooler command: each run reaches it; a failing one is an error.
    auto spooled = dir.Path() / "spooled";
    PrinterStream.Open("|cat >> '" + spooled.string() + "'");
    EXPECT_TRUE(PrintTip(&title, *viewer));
    EXPECT_TRUE(PrintTip(&title, *viewer));
    EXPECT_EQ(ReadFile(spooled), "T\r\n\r\na\r\nb\r\n\fT\r\n\r\na\r\nb\r\n\f");
    PrinterStream.Open("|exit 3");
    EXPECT_FALSE(PrintTip(&title, *viewer));

    // No printer at all: the run fails at once, and a later run retries.
    auto late = dir.Path() / "sub" / "printer";
    PrinterStream.Open(late.string());
    EXPECT_FALSE(PrintTip(&title, *viewer));
    // Open is not called again once the folder exists, so PrintTip itself has to reach the
    // printer. The single copy in the file shows that the failed run left nothing to be printed
    // late.
    std::filesystem::create_directory(dir.Path() / "sub");
    EXPECT_TRUE(PrintTip(&title, *viewer));
    EXPECT_EQ(ReadFile(late), "T\r\n\r\na\r\nb\r\n\f");
}
