/*
 * Drives TInputLine in two ways. The editing tests hand key events straight to a line that has no
 * owner, then read its text, cursor and selection. The screen tests place a line in an InputDialog
 * and queue keys, clicks and checks on a DialogSession. The queue plays when Run executes the
 * dialog, so a check sees the state left by the input queued before it. Such a script has to end
 * with a key that closes the dialog, because Run returns the closing command.
 */
#include "textui/input_line.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialog_session.h"
#include "textui/button.h"
#include "textui/commands.h"
#include "textui/dialog.h"

namespace {

// The key codes that typing text gives.
std::vector<uint16_t> Typed(std::string_view text) {
    std::vector<uint16_t> keys;
    // The cast matters for bytes above 0x7F: where char is signed, \x82 is -126 and would not
    // arrive as 0x82.
    for (char c : text) keys.push_back(KeyCodeOfChar(static_cast<uint8_t>(c)));
    return keys;
}

// Lets a case join special keys with typed text. The left side has to be spelled as a vector,
// since a braced list cannot be an operand of +.
std::vector<uint16_t> operator+(std::vector<uint16_t> a, const std::vector<uint16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The cases fill these fields by position, so the order here must match the table. The cursor is
// an index into the text, from 0 to its length.
struct EditCase {
    const char* what;
    std::string start;
    int maxLen;
    std::vector<uint16_t> keys;
    std::string data;
    int cursor;
};

// Feeds keys to a focused input line of ten text columns, as its dialog
// would; the line starts with its text selected, as after getting the focus.
TInputLine& Edit(std::unique_ptr<TInputLine>& line, const EditCase& c) {
    line = std::make_unique<TInputLine>(TRect(0, 0, 12, 1), c.maxLen);
    // SetData leaves the cursor behind the last character and the whole text selected, so a first
    // typed key replaces everything.
    line->SetData(c.start);
    line->SetState(sfSelected, true);
    for (uint16_t key : c.keys) {
        TEvent e;
        e.what = evKeyDown;
        e.keyDown.keyCode = key;
        line->HandleEvent(e);
        // A key that changes nothing must still be consumed, such as Backspace at position 0 or a
        // letter typed at maxLen.
        EXPECT_EQ(e.what, evNothing) << c.what << ": key " << std::hex << key << " not taken";
    }
    return *line;
}

TEST(InputLine, EditingKeys) {
    // Home, End or an arrow as the first key drops the initial selection, so that later keys edit
    // single characters: from 5, Left goes to 4 and Backspace removes index 3 of hello, giving
    // helo. For word moves, /tmp/dir/file has 13 characters, and Ctrl-Left goes from 13 to 9 and
    // then to 5, the letters after the slashes. With maxLen 5, d and e fill the line and f and g
    // are dropped.
    const EditCase cases[] = {
        {"typing replaces the selection", "hello", 20, Typed("x"), "x", 1},
        {"End then typing appends", "hello", 20, std::vector<uint16_t>{kbEnd} + Typed("!"),
         "hello!", 6},
        {"Home then typing inserts", "hello", 20, std::vector<uint16_t>{kbHome} + Typed("X"),
         "Xhello", 1},
        {"Backspace deletes before the cursor", "hello", 20, {kbLeft, kbBack}, "helo", 3},
        {"Del deletes under the cursor", "hello", 20, {kbHome, kbDel}, "ello", 0},
        {"Backspace deletes the selection", "hello", 20, {kbBack}, "", 0},
        {"Del deletes the selection", "hello", 20, {kbDel}, "", 0},
        {"Backspace at the start does nothing", "hello", 20, {kbHome, kbBack}, "hello", 0},
        {"Del at the end does nothing", "hello", 20, {kbEnd, kbDel}, "hello", 5},
        {"Left and Right stop at the ends",
         "ab",
         20,
         {kbHome, kbLeft, kbRight, kbRight, kbRight},
         "ab",
         2},
        {"Ins switches to overwriting", "hello", 20,
         std::vector<uint16_t>{kbHome, kbIns} + Typed("J"), "Jello", 1},
        {"overwriting at the end appends", "ab", 20,
         std::vector<uint16_t>{kbEnd, kbIns} + Typed("cd"), "abcd", 4},
        {"Ins twice inserts again", "ab", 20,
         std::vector<uint16_t>{kbHome, kbIns, kbIns} + Typed("x"), "xab", 1},
        {"maxLen stops inserting", "abc", 5, std::vector<uint16_t>{kbEnd} + Typed("defg"), "abcde",
         5},
        {"maxLen stops appending in overwrite", "abc", 3,
         std::vector<uint16_t>{kbEnd, kbIns} + Typed("d"), "abc", 3},
        {"maxLen cuts what is set", "abcdef", 4, {}, "abcd", 4},
        {"Ctrl-Left goes to word starts", "one two three", 20, {kbCtrlLeft}, "one two three", 8},
        {"Ctrl-Left twice", "one two three", 20, {kbCtrlLeft, kbCtrlLeft}, "one two three", 4},
        {"Ctrl-Left to the start",
         "one two three",
         20,
         {kbCtrlLeft, kbCtrlLeft, kbCtrlLeft, kbCtrlLeft},
         "one two three",
         0},
        {"Ctrl-Right goes to the next word",
         "one two three",
         20,
         {kbHome, kbCtrlRight},
         "one two three",
         4},
        {"Ctrl-Right to the end",
         "one two three",
         20,
         {kbHome, kbCtrlRight, kbCtrlRight, kbCtrlRight},
         "one two three",
         13},
        {"slashes break words", "/tmp/dir/file", 20, {kbCtrlLeft, kbCtrlLeft}, "/tmp/dir/file", 5},
        {"code page 437 bytes are typed", "", 20, Typed("\x82t\x82"), "\x82t\x82", 3},
        {"editing in the middle", "abcdef", 20,
         std::vector<uint16_t>{kbHome, kbRight, kbRight, kbDel} + Typed("XY"), "abXYdef", 4},
    };
    for (const EditCase& c : cases) {
        // A new line for each case keeps the overwriting mode set by Ins from reaching the next
        // one.
        std::unique_ptr<TInputLine> line;
        Edit(line, c);
        EXPECT_EQ(line->GetData(), c.data) << c.what;
        EXPECT_EQ(line->CursorPos(), c.cursor) << c.what;
    }
}

TEST(InputLine, LeavesKeysItDoesNotEditToTheDialog) {
    TInputLine line(TRect(0, 0, 12, 1), 20);
    line.SetData("abc");
    line.SetState(sfSelected, true);
    for (uint16_t key :
         {kbEnter, kbEsc, kbTab, kbShiftTab, kbUp, kbDown, kbAltN, kbF1, GetCtrlCode('a')}) {
        TEvent e;
        e.what = evKeyDown;
        e.keyDown.keyCode = key;
        line.HandleEvent(e);
        EXPECT_EQ(e.what, evKeyDown) << std::hex << key;
    }
    // All the text was selected, so a key wrongly taken as a character would have replaced it.
    EXPECT_EQ(line.GetData(), "abc");
}

TEST(InputLine, FocusSelectsAllAndSetDataKeepsTheCursorInView) {
    TInputLine line(TRect(0, 0, 12, 1), 50);
    line.SetData("abcdefghijklmno");
    EXPECT_EQ(line.SelStart(), 0);
    EXPECT_EQ(line.SelEnd(), 15);
    // Ten columns of text: the cursor after the last character shows the
    // last nine characters.
    EXPECT_EQ(line.CursorPos(), 15);
    EXPECT_EQ(line.FirstPos(), 6);
    // Column 0 is kept for the left arrow, so x is CursorPos - FirstPos + 1, here 15 - 6 + 1 = 10.
    EXPECT_EQ(line.cursor, (TPoint{10, 0}));
    line.SetState(sfSelected, true);
    TEvent e;
    e.what = evKeyDown;
    e.keyDown.keyCode = kbHome;
    line.HandleEvent(e);
    EXPECT_EQ(line.FirstPos(), 0);
    EXPECT_EQ(line.SelEnd(), 0) << "moving ends the selection";
    line.SetState(sfSelected, false);
    line.SetState(sfSelected, true);
    EXPECT_EQ(line.SelEnd(), 15) << "getting the focus again selects all again";
}

// A dialog with one input line at (2, 2), ten columns of text wide, and OK.
struct InputDialog {
    InputDialog() {
        dialog = std::make_unique<TDialog>(TRect(0, 0, 30, 8), "Input");
        dialog->options |= ofCentered;
        line = new TInputLine(TRect(2, 2, 14, 3), 40);
        dialog->Insert(line);
        // As the default button, OK answers the Enter that the input line leaves alone, so Enter
        // ends the dialog with cmOK.
        dialog->Insert(new TButton(TRect(16, 4, 26, 6), "O~K~", cmOK, bfDefault));
        // Comes after both inserts so that the line, not the button, is current when the dialog
        // starts.
        line->Select();
    }
    std::unique_ptr<TDialog> dialog;
    TInputLine* line;
};

TEST(InputLine, ScrollsWithArrowsAndShowsTheCursorAndSelection) {
    DialogSession s;
    InputDialog d;
    d.line->SetData("abcdefghijklmno");
    TPoint at = DialogSession::OnScreen(*d.dialog, *d.line);
    s.screen.Then([&] {
        // Scrolled to the end: a left arrow, no right arrow, selected text.
        EXPECT_EQ(s.screen.Cell(at.x, at.y).ch, 0x11);
        EXPECT_EQ(s.screen.Attr(at.x, at.y), 0x1A);
        EXPECT_EQ(s.screen.Text(at.x + 1, at.y, 9), "ghijklmno");
        EXPECT_EQ(s.screen.Attr(at.x + 1, at.y), 0x2F);
        EXPECT_EQ(s.screen.Cell(at.x + 11, at.y).ch, ' ');
        EXPECT_TRUE(s.screen.cursorVisible);
        EXPECT_EQ(s.screen.cursorX, at.x + 10);
        EXPECT_EQ(s.screen.cursorY, at.y);
    });
    s.screen.Key(kbHome).Then([&] {
        EXPECT_EQ(s.screen.Text(at.x + 1, at.y, 10), "abcdefghij");
        EXPECT_EQ(s.screen.Attr(at.x + 1, at.y), 0x1F) << "no selection after moving";
        EXPECT_EQ(s.screen.Cell(at.x, at.y).ch, ' ');
        EXPECT_EQ(s.screen.Cell(at.x + 11, at.y).ch, 0x10);
        EXPECT_EQ(s.screen.cursorX, at.x + 1);
    });
    // A click places the cursor; a double click selects everything.
    s.screen.Click(at.x + 4, at.y).Then([&] { EXPECT_EQ(d.line->CursorPos(), 3); });
    // The click on column 4 gave position 3, as column 0 is the arrow's and the line is scrolled
    // to 0. The underscore goes in there and makes 16 characters, the SelEnd expected after the
    // double click.
    s.screen.Type("_").Then([&] { EXPECT_EQ(d.line->GetData(), "abc_defghijklmno"); });
    s.screen.Click(at.x + 6, at.y).Click(at.x + 6, at.y).Then([&] {
        EXPECT_EQ(d.line->SelStart(), 0);
        EXPECT_EQ(d.line->SelEnd(), 16);
    });
    // Dragging selects what the mouse passed over.
    s.screen.Key(kbHome).Drag(at.x + 2, at.y, at.x + 5, at.y).Then([&] {
        // Columns 2 and 5 stand for positions 1 and 4. The end is exclusive, so the selection is
        // bc_.
        EXPECT_EQ(d.line->SelStart(), 1);
        EXPECT_EQ(d.line->SelEnd(), 4);
    });
    s.screen.Key(kbEnter);
    EXPECT_EQ(s.Run(d.dialog.get()), cmOK);
}

TEST(InputLine, CursorShowsOnlyWhileFocused) {
    DialogSession s;
    InputDialog d;
    d.line->SetData("abc");
    TPoint at = DialogSession::OnScreen(*d.dialog, *d.line);
    s.screen.Then([&] {
        EXPECT_TRUE(s.screen.cursorVisible);
        EXPECT_EQ(s.screen.cursorX, at.x + 4);
    });
    s.screen.Key(kbTab).Then([&] {
        EXPECT_FALSE(s.screen.cursorVisible) << "the button has the focus";
        EXPECT_EQ(s.screen.Attr(at.x + 1, at.y), 0x1F) << "no selection shown without the focus";
    });
    // The dialog has two Tab stops, so the second Tab comes back to the line and selects its text
    // again.
    s.screen.Key(kbTab).Then([&] { EXPECT_TRUE(s.screen.cursorVisible); });
    // Typing replaces the text that the focus selected.
    s.screen.Type("xy").Key(kbEnter);
    EXPECT_EQ(s.Run(d.dialog.get()), cmOK);
    EXPECT_EQ(d.line->GetData(), "xy");
}

}  // namespace
