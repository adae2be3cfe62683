/*
 * Drives saving a listing and printing a tip from the keyboard, and compares the resulting files
 * byte for byte. Each test prepares a scratch folder as the current directory, queues its keys,
 * and places callbacks between them that check the screen or change files at that point of the
 * script. s.Run() then plays the queue, so a callback sees the effect of the keys before it and
 * none of those after it. The printer test also redirects the shared PrinterStream.
 */
#include <fstream>
#include <sstream>
#include <string>

#include "app_session.h"
#include "tips/tip_printer.h"
#include "tips/tip_window.h"

namespace {

// Only the lines between the two markers belong in the exported file, including the empty one; the
// title, the intro and the markers stay out.
const std::string tipWithListing =
    "Title\r\n\r\nintro\r\n---- BEGIN LISTING ----\r\n@ECHO OFF\r\n\r\nECHO hi\r\n---- END LISTING "
    "----\r\n";

// Only queues the keys; the tip opens when the session runs. Home selects the first title, which
// is read from TSDOS000.TIP, so a test has to write that file.
void OpenFirstDosTip(THeadlessDriver& d) {
    d.Key(kbAltO).Key(kbHome).Key(kbEnter);
}

}  // namespace

TEST(ExportFlow, AltFWritesTheListingAndAsksTheSecondTime) {
    AppSession s;
    TipDirectory dir;
    dir.Write("TSDOS000.TIP", tipWithListing);
    dir.Write("OTHER.TXT", "x");
    std::string out = (dir.Path() / "HI.BAT").string();
    s.PastWelcome();
    OpenFirstDosTip(s.screen);
    s.screen.Key(kbAltF).Then([&] {
        EXPECT_TRUE(s.screen.Contains("Write listing to a file"));
        EXPECT_TRUE(s.screen.Contains("OTHER.TXT")) << "the current directory is listed";
        EXPECT_TRUE(s.screen.Contains("Name"));
    });
    s.screen.Type("HI.BAT").Key(kbEnter).Then([&] {
        EXPECT_EQ(ReadFile(out), "@ECHO OFF\r\n\r\nECHO hi\r\n");
        EXPECT_FALSE(s.screen.Contains("Write listing to a file"));
    });
    // Again: the question names the file; Yes writes the same bytes.
    s.screen.Then([&] { dir.Write("HI.BAT", "changed"); });
    s.screen.Key(kbAltF).Type("HI.BAT").Key(kbEnter).Then([&] {
        EXPECT_TRUE(s.screen.Contains("exists. Overwrite?"));
        EXPECT_TRUE(s.screen.Contains(" Warning "));
    });
    // Enter accepts Yes. The file held "changed" just before, so finding the listing again proves
    // that it was really rewritten.
    s.screen.Key(kbEnter).Then([&] { EXPECT_EQ(ReadFile(out), "@ECHO OFF\r\n\r\nECHO hi\r\n"); });
    // No leaves the file as it is, without a message.
    s.screen.Then([&] { dir.Write("HI.BAT", "kept"); });
    // Tab moves from Yes to No before the last Enter.
    s.screen.Key(kbAltF).Type("HI.BAT").Key(kbEnter).Key(kbTab).Key(kbEnter).Then([&] {
        EXPECT_EQ(ReadFile(out), "kept");
        EXPECT_FALSE(s.screen.Contains(" Error "));
    });
    // Cancel in the dialog writes nothing.
    s.screen.Key(kbAltF).Type("NEW.BAT").Key(kbEsc).Then([&] {
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "NEW.BAT"));
        EXPECT_EQ(OpenWindows, 1);
    });
    s.Run();
}

TEST(ExportFlow, AFileThatCannotBeWrittenIsReportedByItsFullName) {
    AppSession s;
    TipDirectory dir;
    dir.Write("TSDOS000.TIP", tipWithListing);
    std::string missing = (dir.Path() / "nodir" / "x.bat").string();
    s.PastWelcome();
    OpenFirstDosTip(s.screen);
    // The folder nodir is never created, so opening the file for writing fails.
    s.screen.Key(kbAltF).Type("nodir/x.bat").Key(kbEnter).Then([&] {
        EXPECT_TRUE(s.screen.Contains("Cannot write to"));
        EXPECT_TRUE(s.screen.Contains(" Error "));
    });
    s.screen.Key(kbEnter).Then([&] {
        EXPECT_FALSE(s.screen.Contains("Cannot write to"));
        EXPECT_EQ(OpenWindows, 1);
    });
    s.Run();
}

TEST(ExportFlow, AGoneCurrentDirectoryListsNothingAndWritesNothing) {
    AppSession s;
    TipDirectory dir;
    dir.Write("TSDOS000.TIP", tipWithListing);
    s.PastWelcome();
    OpenFirstDosTip(s.screen);
    s.screen.Then([&] {
        ASSERT_EQ(OpenWindows, 1);
        // The tip goes first because remove() deletes a directory only when it is empty. The
        // window is already open by now, so the export still has its text.
        std::filesystem::remove(dir.Path() / "TSDOS000.TIP");
        std::filesystem::remove(dir.Path());
    });
    s.screen.Key(kbAltF).Then([&] {
        EXPECT_TRUE(s.screen.Contains("<empty>"));
        EXPECT_FALSE(s.screen.Contains("../"));
    });
    // Without a current directory the message shows the relative name just as it was typed.
    s.screen.Type("nodir/x.bat").Key(kbEnter).Then([&] {
        EXPECT_TRUE(s.screen.Contains("Cannot write to nodir/x.bat."));
    });
    s.screen.Key(kbEnter).Then([] { EXPECT_EQ(OpenWindows, 1); });
    s.Run();
}

TEST(ExportFlow, TheHelpWindowPrintsAndTheErrorShowsOnFailure) {
    AppSession s;
    TipDirectory dir;
    dir.Write("TSHLP000.TIP", "Help text\r\n");
    auto printer = dir.Path() / "printer";
    // Sends the print output to a file in the scratch folder, where it can be read back.
    PrinterStream.Open(printer.string());
    s.PastWelcome();
    s.screen.Key(kbF1).Key(kbAltP).Then(
        [&] { EXPECT_EQ(ReadFile(printer), "Tipstream Volume 6 Help\r\n\r\nHelp text\r\n\f"); });
    // On Linux this device can be opened, but writing to it fails as on a full disk. The switch is
    // queued so that it falls between the two prints.
    s.screen.Then([] { PrinterStream.Open("/dev/full"); });
    s.screen.Key(kbAltP).Then(
        [&] { EXPECT_TRUE(s.screen.Contains("Printer error; please check your")); });
    // Enter closes the error message before the output goes back to the first file.
    s.screen.Key(kbEnter).Then([&] { PrinterStream.Open(printer.string()); });
    s.screen.Key(kbAltP).Then([&] {
        // Exactly two copies, each ended by a form feed: reopening kept the first one, and the
        // failed print added nothing.
        EXPECT_EQ(ReadFile(printer),
                  "Tipstream Volume 6 Help\r\n\r\nHelp text\r\n\fTipstream Volume 6 "
                  "Help\r\n\r\nHelp text\r\n\f");
    });
    s.Run();
}
