/*
 * Plays scripted keys, clicks and resizes against a file dialog on a headless screen and checks
 * its listing, its name line and the path it gives back. A test builds a scratch folder, a session
 * and a dialog, queues input with Then checks in between, and only then calls Run, which plays the
 * script and returns the command that ended the dialog. The checks inside Then see the dialog as
 * it stands at that point of the script, so their place among the keys matters. After Run the
 * dialog object still exists and is asked for the resulting path. Some checks need no Run, since
 * the directory is read while the dialog is built.
 */
#include "textui/file_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dialog_session.h"
#include "scratch_folder.h"
#include "textui/commands.h"
#include "textui/file_info_pane.h"
#include "textui/file_list.h"
#include "textui/history_list.h"
#include "textui/input_line.h"

namespace {

// Every dialog here shares this history number, so names accepted in one dialog can be offered in
// a later one.
constexpr uint8_t listingHistory = 100;

// The tree every session lists: two directories, files with and without a
// dot, and names beginning with a dot that are not listed.
struct Tree : ScratchFolder {
    // With the wildcard *.* this gives five entries in a fixed order: row 0 "../", 1 "sub/", 2
    // "alpha.txt", 3 "beta.bat", 4 "README". The row numbers, key counts and ranges in the tests
    // below rest on that order, so a file added here shifts them.
    Tree() {
        for (const char* f : {"alpha.txt", "beta.bat", "README", ".hidden"}) File(f);
        Dir("sub");
        Dir(".config");
        File("sub/inner.txt");
    }
};

// Owns one dialog and reads back what it shows. The positions are worked out from the dialog's
// views at each call, so they also hold after the screen has been redrawn.
struct Dialog {
    explicit Dialog(const std::string& wildCard, uint16_t options = fdOKButton)
        : dialog(std::make_unique<TFileDialog>(wildCard, "Write listing to a file", "~N~ame",
                                               options, listingHistory)) {}
    // Screen position of the list's row (its text starts one column in).
    TPoint ListRow(int row) const {
        return DialogSession::OnScreen(*dialog, *dialog->fileList, {2, row});
    }
    TPoint InfoLine(int row) const {
        return DialogSession::OnScreen(*dialog, *dialog->infoPane, {1, row});
    }
    // The first line of the information as shown, without the blanks
    // after it: the directory's end and the wildcard, however long a
    // $TMPDIR the scratch folder lies in.
    std::string PathShown(const THeadlessDriver& screen) const {
        // The width leaves out one column at each side of the pane. For a line of blanks only,
        // find_last_not_of gives npos, and adding 1 wraps it to 0, so the result is an empty
        // string.
        TPoint p = InfoLine(0);
        std::string text = screen.Text(p.x, p.y, dialog->infoPane->size.x - 2);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    std::vector<std::string> Shown(const THeadlessDriver& screen, int rows) const {
        std::vector<std::string> names;
        for (int r = 0; r < rows; ++r) {
            TPoint p = ListRow(r);
            // ListRow points at column 2, so one less is column 1, where the text starts. The cut
            // at the first blank drops the padding and turns an unused row into "", which is how
            // the tests see that a listing has ended; a name with a blank in it would be cut
            // short.
            std::string text = screen.Text(p.x - 1, p.y, 20);
            names.push_back(text.substr(0, text.find(' ')));
        }
        return names;
    }
    std::string FileName() const {
        std::string name;
        dialog->GetFileName(name);
        return name;
    }
    std::unique_ptr<TFileDialog> dialog;
};

// The last component of a path.
std::string Leaf(const std::string& path) {
    // The slash in front makes a match at the end of a path cover the whole last component and not
    // just the tail of a longer name.
    return "/" + path.substr(path.rfind('/') + 1);
}

// Where the screen shows a text, for clicks.
TPoint Where(const THeadlessDriver& screen, std::string_view text) {
    int x = -1, y = -1;
    // A text that is not found fails the test but does not stop it; the point is then whatever
    // Find left, starting from -1, -1.
    EXPECT_TRUE(screen.Find(text, x, y)) << text;
    return {x, y};
}

TEST(FileDialog, ShowsTheListingAndATypedNameEndsWithItsAbsolutePath) {
    Tree t;
    DialogSession s;
    Dialog d(t / "*.*");
    s.screen.Then([&] {
        EXPECT_TRUE(s.screen.Contains(" Write listing to a file "));
        EXPECT_TRUE(s.screen.Contains(" Name"));
        EXPECT_TRUE(s.screen.Contains("OK"));
        EXPECT_TRUE(s.screen.Contains("Cancel"));
        // Six rows for five entries: the empty sixth shows that nothing follows README. README
        // itself is listed because *.* also takes names without a dot.
        EXPECT_EQ(d.Shown(s.screen, 6),
                  (std::vector<std::string>{"../", "sub/", "alpha.txt", "beta.bat", "README", ""}));
        EXPECT_FALSE(s.screen.Contains("hidden"));
        EXPECT_FALSE(s.screen.Contains(".config"));
        EXPECT_EQ(d.dialog->infoPane->PathLine(), t.Path() + "/*.*");
        EXPECT_TRUE(d.PathShown(s.screen).ends_with(Leaf(t.Path()) + "/*.*"))
            << d.PathShown(s.screen);
        EXPECT_EQ(d.dialog->fileName->GetData(), "*.*");
        EXPECT_TRUE(d.dialog->fileName->GetState(sfFocused));
    });
    // The wildcard in the name line is selected at the start, so the first typed character
    // replaces it and no deletion is needed.
    s.screen.Type("out.txt").Key(kbEnter);
    EXPECT_EQ(s.Run(d.dialog.get()), cmFileOpen);
    EXPECT_EQ(d.FileName(), t / "out.txt");
}

TEST(FileDialog, ListsTheCurrentDirectoryAndLeavesItAsItWas) {
    Tree t;
    // The dialog gets a bare wildcard below, so the directory it lists comes from the process.
    // This object is declared after the folder and therefore destroyed before it.
    CurrentDirectoryChange here(t.Path());
    DialogSession s;
    Dialog d("*.*");
    EXPECT_EQ(d.dialog->Directory(), std::filesystem::current_path().string());
    EXPECT_EQ(d.dialog->fileList->range, 5);
    // A typed name that is a directory is entered even without a slash at its end, and the dialog
    // stays open. The name line then holds the selected wildcard again, so made.txt replaces it.
    s.screen.Type("sub").Key(kbEnter).Then([&] { EXPECT_EQ(d.dialog->Directory(), t / "sub"); });
    s.screen.Type("made.txt").Key(kbEnter);
    EXPECT_EQ(s.Run(d.dialog.get()), cmFileOpen);
    EXPECT_EQ(d.FileName(), t / "sub/made.txt");
    // Entering sub changed only the dialog's own directory, not that of the process.
    EXPECT_EQ(std::filesystem::current_path().string(), t.Path());
}

TEST(FileDialog, PickingAFileByKeyboardPutsItsNameInTheInputLine) {
    Tree t;
    DialogSession s;
    Dialog d(t / "*.*");
    // Tab order: input line, file list, OK, Cancel.
    s.screen.Key(kbTab).Then([&] {
        EXPECT_TRUE(d.dialog->fileList->GetState(sfFocused));
        EXPECT_EQ(d.dialog->fileName->GetData(), "*.*")
            << "only moving in the list changes the name";
    });
    s.screen.Key(kbDown).Then([&] { EXPECT_EQ(d.dialog->fileName->GetData(), "sub/"); });
    // From sub/ on row 1, two steps down pass alpha.txt and reach beta.bat on row 3.
    s.screen.Key(kbDown).Key(kbDown).Then([&] {
        EXPECT_EQ(d.dialog->fileName->GetData(), "beta.bat");
        TPoint info = d.InfoLine(1);
        EXPECT_EQ(s.screen.Text(info.x, info.y, 8), "beta.bat");
        EXPECT_NE(s.screen.Row(info.y).find("  1  "), std::string::npos) << "the size, one byte";
    });
    // One step up from beta.bat is alpha.txt; Enter in the list accepts the focused file without a
    // visit to the name line.
    s.screen.Key(kbUp).Key(kbEnter);
    EXPECT_EQ(s.Run(d.dialog.get()), cmFileOpen);
    EXPECT_EQ(d.FileName(), t / "alpha.txt");
}

TEST(FileDialog, TabOrderReachesTheButtonsAndTheHotKeysWork) {
    Tree t;
    DialogSession s;
    Dialog d(t / "*.*");
    // A button shows no text cursor, so a hidden cursor is the sign that the focus has left the
    // name line and the list.
    s.screen.Key(kbTab).Key(kbTab).Then(
        [&] { EXPECT_FALSE(s.screen.cursorVisible) << "OK has the focus"; });
    s.screen.Key(kbAltN).Then([&] { EXPECT_TRUE(d.dialog->fileName->GetState(sfFocused)); });
    s.screen.Key(kbAltI).Then([&] { EXPECT_TRUE(d.dialog->fileList->GetState(sfFocused)); });
    s.screen.Key(kbShiftTab).Then([&] { EXPECT_TRUE(d.dialog->fileName->GetState(sfFocused)); });
    s.screen.Key(kbShiftTab).Then([&] {
        EXPECT_FALSE(s.screen.cursorVisible) << "Cancel, the last one";
    });
    s.screen.Key(kbTab).Then(
        [&] { EXPECT_TRUE(d.dialog->fileName->GetState(sfFocused)) << "and round again"; });
    s.screen.Type("by-alt-k").Key(kbAltK);
    EXPECT_EQ(s.Run(d.dialog.get()), cmFileOpen);
    EXPECT_EQ(d.FileName(), t / "by-alt-k");
}

TEST(FileDialog, EntersDirectoriesByKeyboardAndGoesBackUp) {
    Tree t;
    DialogSession s;
    Dialog d(t / "*.*");
    s.screen.Key(kbTab).Key(kbDown).Key(kbEnter).Then([&] {
        EXPECT_EQ(d.dialog->Directory(), t / "sub");
        EXPECT_EQ(d.Shown(s.screen, 3), (std::vector<std::string>{"../", "inner.txt", ""}));
        EXPECT_EQ(d.dialog->infoPane->PathLine(), t.Path() + "/sub/*.*");
        EXPECT_TRUE(d.PathShown(s.screen).ends_with(Leaf(t.Path()) + "/sub/*.*"))
            << d.PathShown(s.screen);
        EXPECT_EQ(d.dialog->fileName->GetData(), "*.*");
        EXPECT_TRUE(d.dialog->fileList->GetState(sfFocused));
    });
    // "../" first: Enter goes back up.
    s.screen.Key(kbEnter).Then([&] { EXPECT_EQ(d.dialog->Directory(), t.Path()); });
    // Going up put the focus back on "../", so one step down is sub/ again. Inside it the focus
    // starts on "../" once more, and one step down is inner.txt, where Enter ends the dialog
    // instead of changing the directory.
    s.screen.Key(kbDown).Key(kbEnter).Key(kbDown).Key(kbEnter);
    EXPECT_EQ(s.Run(d.dialog.get()), cmFileOpen);
    EXPECT_EQ(d.FileName(), t / "sub/inner.txt");
}

TEST(FileDialog, DoubleClicksEnterDirectoriesAndAClickThenOKPicksAFile) {
    Tree t;
    DialogSession s;
    Dialog d(t / "*.*");
    // The rows are those of the top listing. Row 0 is "../" in sub as well, so the parent point
    // serves after the directory has been entered.
    TPoint sub = d.ListRow(1);
    TPoint parent = d.ListRow(0);
    TPoint alpha = d.ListRow(2);
    s.screen.Click(sub.x, sub.y).Then([&] {
        EXPECT_EQ(d.dialog->Directory(), t.Path()) << "a single click only focuses";
        EXPECT_EQ(d.dialog->fileName->GetData(), "sub/");
    });
    // This is the second half of a double click: the check in between does not separate it from
    // the click before, which is on the same cell.
    s.screen.Click(sub.x, sub.y).Then([&] { EXPECT_EQ(d.dialog->Directory(), t / "sub"); });
    s.screen.Click(parent.x, parent.y).Click(parent.x, parent.y).Then([&] {
        EXPECT_EQ(d.dialog->Directory(), t.Path());
    });
    s.screen.Click(alpha.x, alpha.y).Then([&] {
        EXPECT_EQ(d.dialog->fileName->GetData(), "alpha.txt");
        // The button can be looked up only once the dialog has been drawn, so the search and the
        // click are made from within the running script.
        TPoint ok = Where(s.screen, "OK");
        s.screen.Click(ok.x, ok.y);
    });
    EXPECT_EQ(s.Run(d.dialog.get()), cmFileOpen);
    EXPECT_EQ(d.FileName(), t / "alpha.txt");
}

TEST(FileDialog, DoubleClickOnAFileEndsTheDialog) {
    Tree t;
    DialogSession s;
    Dialog d(t / "*.*");
    TPoint readme = d.ListRow(4);
    s.screen.Click(readme.x, readme.y).Click(readme.x, readme.y);
    EXPECT_EQ(s.Run(d.dialog.get()), cmFileOpen);
    EXPECT_EQ(d.FileName(), t / "README");
}

TEST(FileDialog, EscAndCancelCancel) {
    Tree t;
    DialogSession s;
    {
        // Each dialog lives in its own block, so the first is gone before the second is built in
        // the same session.
        Dialog d(t / "*.*");
        s.screen.Type("never.txt").Key(kbEsc);
        EXPECT_EQ(s.Run(d.dialog.get()), cmCancel);
    }
    {
        Dialog d(t / "*.*");
        s.screen.Then([&] {
            TPoint cancel = Where(s.screen, "Cancel");
            s.screen.Click(cancel.x, cancel.y);
        });
        EXPECT_EQ(s.Run(d.dialog.get()), cmCancel);
    }
    EXPECT_FALSE(std::filesystem::exists(t / "never.txt"));
}

TEST(FileDialog, TypedDirectoriesAndWildcardsChangeTheListing) {
    Tree t;
    DialogSession s;
    Dialog d(t / "*.*");
    // The pattern matches beta.bat, so letter case is ignored. Directories stay listed whatever
    // the wildcard, or there would be no way to walk on from here.
    s.screen.Type("*.BAT").Key(kbEnter).Then([&] {
        EXPECT_EQ(d.dialog->WildCard(), "*.BAT");
        EXPECT_EQ(d.Shown(s.screen, 4), (std::vector<std::string>{"../", "sub/", "beta.bat", ""}));
        EXPECT_EQ(d.dialog->fileName->GetData(), "*.BAT");
        // The end of the selection is 5, the length of "*.BAT".
        EXPECT_EQ(d.dialog->fileName->SelEnd(), 5) << "selected, so that a name types over it";
    });
    // The text is split at its last slash: the part before becomes the directory, the part after
    // the wildcard.
    s.screen.Type("sub/*.txt").Key(kbEnter).Then([&] {
        EXPECT_EQ(d.dialog->Directory(), t / "sub");
        EXPECT_EQ(d.dialog->WildCard(), "*.txt");
        EXPECT_EQ(d.Shown(s.screen, 2), (std::vector<std::string>{"../", "inner.txt"}));
    });
    // A directory typed alone keeps the wildcard, so with *.txt still in force row 2 is alpha.txt
    // and beta.bat is not listed.
    s.screen.Type("..").Key(kbEnter).Then([&] {
        EXPECT_EQ(d.dialog->Directory(), t.Path());
        EXPECT_EQ(d.Shown(s.screen, 3), (std::vector<std::string>{"../", "sub/", "alpha.txt"}));
    });
    // A name beginning with a dot is not listed but can be typed.
    s.screen.Type(".hidden").Key(kbEnter);
    EXPECT_EQ(s.Run(d.dialog.get()), cmFileOpen);
    EXPECT_EQ(d.FileName(), t / ".hidden");
}

TEST(FileDialog, AnEmptyNameKeepsTheDialogOpen) {
    Tree t;
    DialogSession s;
    Dialog d(t / "*.*");
    // One Backspace is enough to empty the line, because it deletes the whole selected wildcard.
    s.screen.Key(kbBack).Key(kbEnter).Then([&] {
        EXPECT_TRUE(s.screen.Contains(" Write listing to a file "));
        EXPECT_EQ(d.dialog->fileName->GetData(), "");
    });
    s.screen.Type("x").Key(kbEnter);
    EXPECT_EQ(s.Run(d.dialog.get()), cmFileOpen);
    EXPECT_EQ(d.FileName(), t / "x");
}

TEST(FileDialog, AMissingDirectoryIsReportedWhenEnteredButAcceptedInAName) {
    Tree t;
    DialogSession s;
    Dialog d(t / "*.*");
    // The slash at the end asks for a directory to be entered, so a missing one is an error here,
    // while the same directory within a file name passes further down.
    s.screen.Type("nodir/").Key(kbEnter).Then([&] {
        EXPECT_TRUE(s.screen.Contains("Cannot read the directory"));
        EXPECT_TRUE(s.screen.Contains(" Error "));
    });
    // This Enter answers the error box, not the dialog. The old directory and its five entries
    // must have survived the failed attempt.
    s.screen.Key(kbEnter).Then([&] {
        EXPECT_FALSE(s.screen.Contains("Cannot read the directory"));
        EXPECT_EQ(d.dialog->Directory(), t.Path());
        EXPECT_EQ(d.dialog->fileList->range, 5);
    });
    // Whether a file can be made there is for the caller to find out.
    s.screen.Key(kbEnd);
    // "nodir/" has six characters. End comes first so that the cursor stands behind the text with
    // nothing selected, and each Backspace takes just one character.
    for (int i = 0; i < 6; ++i) s.screen.Key(kbBack);
    s.screen.Type("nodir/out.txt").Key(kbEnter);
    EXPECT_EQ(s.Run(d.dialog.get()), cmFileOpen);
    EXPECT_EQ(d.FileName(), t / "nodir/out.txt");
}

// Paths are folded as text: "." and doubled slashes vanish and ".." takes away the component
// before it. A tilde is an ordinary name and not the home directory, and an absolute path replaces
// the dialog's directory.
TEST(FileDialog, GetFileNameFoldsLexicallyAndKeepsLongPaths) {
    Tree t;
    std::filesystem::create_directory_symlink(t / "sub", t / "link");
    const struct {
        const char* typed;
        std::string path;
    } cases[] = {
        {"sub/../alpha.txt", t / "alpha.txt"},
        {"./sub//x.txt", t / "sub/x.txt"},
        {"link/../y", t / "y"},
        {"~", t / "~"},
        {"/tmp/abs.txt", "/tmp/abs.txt"},
    };
    for (const auto& c : cases) {
        Dialog d(t / "*.*", fdOKButton | fdNoLoadDir);
        // The text is set directly and the path asked for at once, so these cases need neither a
        // session nor a listing.
        d.dialog->fileName->SetData(c.typed);
        EXPECT_EQ(d.FileName(), c.path) << c.typed;
    }
    // No 79-character limit: a long name typed in full comes back in full.
    DialogSession s;
    Dialog d(t / "*.*");
    // That makes 120 + 1 + 150 + 4 = 275 characters. The directory in it does not exist, which a
    // file name is allowed.
    std::string longName = std::string(120, 'n') + "/" + std::string(150, 'm') + ".txt";
    s.screen.Type(longName).Key(kbEnter);
    EXPECT_EQ(s.Run(d.dialog.get()), cmFileOpen);
    EXPECT_EQ(d.FileName(), t / longName);
}

TEST(FileDialog, NoLoadDirLeavesTheListEmptyUntilRead) {
    Tree t;
    Dialog d(t / "*.txt", fdOKButton | fdNoLoadDir);
    EXPECT_EQ(d.dialog->fileList->range, 0);
    d.dialog->ReadDirectory();
    EXPECT_EQ(d.dialog->fileList->range, 3) << "../, sub/ and alpha.txt";
}

TEST(FileDialog, ADirectoryThatCannotBeReadListsAsEmptyWithoutAMessage) {
    Tree t;
    DialogSession s;
    Dialog d(t / "gone/*.*");
    // The dialog keeps the unreadable directory as its own, so relative names still have a base to
    // start from.
    EXPECT_EQ(d.dialog->Directory(), t / "gone");
    EXPECT_EQ(d.dialog->fileList->range, 0);
    s.screen.Then([&] {
        EXPECT_FALSE(s.screen.Contains(" Error "));
        EXPECT_TRUE(s.screen.Contains("<empty>"));
    });
    // From gone, ".." leads to the scratch folder although gone does not exist, because the path
    // is folded as text.
    s.screen.Type("../alpha.txt").Key(kbEnter);
    EXPECT_EQ(s.Run(d.dialog.get()), cmFileOpen);
    EXPECT_EQ(d.FileName(), t / "alpha.txt");
}

TEST(FileDialog, KeepsWorkingOnATinyScreen) {
    Tree t;
    DialogSession s(30, 10);
    Dialog d(t / "*.*");
    // The first Down opens the history list at the name line, and Esc closes only that; had it
    // closed the dialog, the later steps would not reach sub. Tab and the second Down then arrive
    // while the screen is a single cell, and the focus must still move to the list and on to sub/.
    s.screen.Key(kbDown).Key(kbEsc).Resize(1, 1).Key(kbTab).Key(kbDown).Resize(30, 10).Then(
        [&] { EXPECT_EQ(d.dialog->fileName->GetData(), "sub/"); });
    // The dialog keeps its size, clipped on a small screen: the name line
    // shows again once there is room for it.
    s.screen.Resize(60, 20).Then([&] { EXPECT_TRUE(s.screen.Contains("sub/")); });
    // Enter goes into sub and Esc ends the dialog. The directory can still be read after a cancel.
    s.screen.Key(kbEnter).Key(kbEsc);
    EXPECT_EQ(s.Run(d.dialog.get()), cmCancel);
    EXPECT_EQ(d.dialog->Directory(), t / "sub");
}

TEST(FileDialog, OptionButtonsIssueTheirCommands) {
    Tree t;
    DialogSession s;
    Dialog d(t / "*.*", fdOpenButton | fdReplaceButton | fdClearButton | fdHelpButton);
    s.screen.Then([&] {
        for (const char* title : {"Open", "Replace", "Clear", "Cancel", "Help"})
            EXPECT_TRUE(s.screen.Contains(title)) << title;
        // The buttons follow the option flags, so there is no OK without fdOKButton. Cancel has no
        // flag here and is shown all the same.
        EXPECT_FALSE(s.screen.Contains("OK"));
    });
    s.screen.Type("r.txt").Key(kbAltR);
    EXPECT_EQ(s.Run(d.dialog.get()), cmFileReplace);
    EXPECT_EQ(d.FileName(), t / "r.txt");
    Dialog c(t / "*.*", fdOpenButton | fdClearButton);
    // Backspace empties the name line first, where an accepting button would keep the dialog open.
    s.screen.Key(kbBack).Key(kbAltC);
    EXPECT_EQ(s.Run(c.dialog.get()), cmFileClear) << "Clear needs no name";
}

TEST(FileDialog, HomeAndEndReachTheFirstAndTheLastEntry) {
    ScratchFolder t;
    // Sixteen files, a.txt to p.txt, make seventeen entries with "../" in front.
    for (char c = 'a'; c <= 'p'; ++c) t.File(std::string(1, c) + ".txt");
    DialogSession s;
    Dialog d(t / "*.*");
    s.screen.Key(kbTab).Key(kbEnd).Then([&] {
        EXPECT_EQ(d.dialog->fileName->GetData(), "p.txt");
        EXPECT_TRUE(s.screen.Contains("p.txt"));
    });
    s.screen.Key(kbHome).Then([&] { EXPECT_EQ(d.dialog->fileName->GetData(), "../"); });
    s.screen.Key(kbEsc);
    EXPECT_EQ(s.Run(d.dialog.get()), cmCancel);
}

TEST(FileDialog, NamesShowAsGlyphsAndKeepTheirBytes) {
    ScratchFolder t;
    t.Dir("na\xC3\xAFve");              // UTF-8
    t.Dir("\xE6\x97\xA5\xE6\x9C\xAC");  // UTF-8 without glyphs
    t.File("lat\xE9n");                 // Latin-1
    t.File("bad\xFF\xFE");              // no text at all
    DialogSession s;
    Dialog d(t / "*.*");
    s.screen.Then([&] {
        // The screen has one byte per cell: \x8B is the glyph for the i with two dots, and \xA8
        // stands for whatever has none. The two three-byte characters give two marks, and so do
        // the two invalid bytes after "bad", while the single Latin-1 byte in "lat" gives one.
        EXPECT_EQ(d.Shown(s.screen, 5), (std::vector<std::string>{"../", "na\x8Bve/", "\xA8\xA8/",
                                                                  "bad\xA8\xA8", "lat\xA8n"}));
    });
    // Picked from the list, the name is the one on disk.
    s.screen.Key(kbTab).Key(kbEnd).Then([&] {
        EXPECT_EQ(d.dialog->fileName->GetData(), "lat\xA8n");
        TPoint info = d.InfoLine(1);
        EXPECT_EQ(s.screen.Text(info.x, info.y, 5), "lat\xA8n");
    });
    s.screen.Key(kbEnter);
    EXPECT_EQ(s.Run(d.dialog.get()), cmFileOpen);
    // The name line held only the mark \xA8, so the real byte \xE9 has to be found again from the
    // entry on disk.
    EXPECT_EQ(d.FileName(), t / "lat\xE9n");
    // A directory without glyphs is entered; what is typed is UTF-8 there.
    Dialog e(t / "*.*");
    // The directory without glyphs is on row 2, after "../" and the other directory.
    s.screen.Key(kbTab).Key(kbDown).Key(kbDown).Key(kbEnter).Then([&] {
        EXPECT_EQ(e.dialog->Directory(), t / "\xE6\x97\xA5\xE6\x9C\xAC");
        TPoint info = e.InfoLine(0);
        EXPECT_NE(s.screen.Row(info.y).find("/\xA8\xA8/*.*"), std::string::npos);
    });
    // The screen's byte \x82 is an e with an acute accent and becomes the two bytes \xC3\xA9 in
    // the path, while the directory keeps its own bytes.
    s.screen.Key(kbShiftTab).Type("caf\x82.txt").Key(kbEnter);
    EXPECT_EQ(s.Run(e.dialog.get()), cmFileOpen);
    EXPECT_EQ(e.FileName(), t / "\xE6\x97\xA5\xE6\x9C\xAC/caf\xC3\xA9.txt");
}

TEST(FileDialog, AGoneCurrentDirectoryListsNothingAndResolvesNothing) {
    ScratchFolder t;
    t.Dir("gone");
    CurrentDirectoryChange here(t / "gone");
    // The directory is removed only after the process has entered it and before the dialog is
    // built, so the dialog finds no current directory at all.
    std::filesystem::remove(t / "gone");
    DialogSession s;
    Dialog d("*.*");
    EXPECT_EQ(d.dialog->Directory(), "");
    EXPECT_EQ(d.dialog->fileList->range, 0);
    s.screen.Then([&] {
        EXPECT_TRUE(s.screen.Contains("<empty>"));
        EXPECT_FALSE(s.screen.Contains("../"));
    });
    s.screen.Key(kbEnd);
    // Three characters, for the three of "*.*".
    for (int i = 0; i < 3; ++i) s.screen.Key(kbBack);
    s.screen.Type("out.txt").Key(kbEnter);
    EXPECT_EQ(s.Run(d.dialog.get()), cmFileOpen);
    // With no directory to put in front, the name comes back relative, just as it was typed.
    EXPECT_EQ(d.FileName(), "out.txt");
}

TEST(FileDialog, HistoryRemembersWholeNamesAcrossDialogs) {
    Tree t;
    DialogSession s;
    {
        Dialog d(t / "*.*");
        s.screen.Type("first.txt").Key(kbEnter);
        EXPECT_EQ(s.Run(d.dialog.get()), cmFileOpen);
    }
    {
        // Picked from the list, the name is remembered too; a cancelled
        // name is not.
        Dialog d(t / "*.*");
        // Two steps down from "../" reach alpha.txt on row 2.
        s.screen.Key(kbTab).Key(kbDown).Key(kbDown).Key(kbEnter);
        EXPECT_EQ(s.Run(d.dialog.get()), cmFileOpen);
        Dialog c(t / "*.*");
        // The three Tabs pass the list and OK and stop at Cancel, so this Enter presses Cancel.
        s.screen.Type("cancelled.txt").Key(kbTab).Key(kbTab).Key(kbTab).Key(kbEnter);
        EXPECT_EQ(s.Run(c.dialog.get()), cmCancel);
    }
    // The oldest name comes first, with its full path. The whole list is compared, so a name left
    // under this number by anything else would fail the test.
    EXPECT_EQ(HistoryOf(listingHistory),
              (std::vector<std::string>{t / "first.txt", t / "alpha.txt"}));
    // A later dialog in another directory picks the same files, whole
    // however long the scratch folder's path (longer than the input line
    // under a long $TMPDIR), the last one first.
    Dialog d(t / "sub/*.*");
    s.screen.Key(kbDown).Key(kbEnter).Then(
        [&] { EXPECT_EQ(d.dialog->fileName->GetData(), t / "alpha.txt"); });
    // Down opens the list on the newest name, and the second Down moves to the one before it,
    // first.txt.
    s.screen.Key(kbDown).Key(kbDown).Key(kbEnter).Then(
        [&] { EXPECT_EQ(d.dialog->fileName->GetData(), t / "first.txt"); });
    s.screen.Key(kbEnter);
    EXPECT_EQ(s.Run(d.dialog.get()), cmFileOpen);
    // The dialog lists sub, yet the picked path is absolute and is not joined to that directory.
    EXPECT_EQ(d.FileName(), t / "first.txt");
}

}  // namespace
