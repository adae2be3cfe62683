// Resizes that are undone leave the reader's screen as it was.
#include <string>
#include <vector>

#include "app_session.h"
#include "textui/desktop.h"
#include "textui/program.h"
#include "textui/window.h"

namespace {

// Plays scripted reader sessions: each test queues keys, resizes and checks on the session's
// screen, and Run then works through them in order. A Then block therefore sees the screen as the
// steps queued before it left it, and whatever it captures by reference must live until Run
// returns. ResizeAndCompare queues a snapshot, a series of sizes and the comparison, so a test
// first brings up what should survive. The moderate shrink compares window bounds instead of
// cells.
const std::string tipWithListing =
    "Title\r\n\r\nintro\r\n---- BEGIN LISTING ----\r\n@ECHO OFF\r\n---- END LISTING ----\r\n";

// Every cell of the screen, characters and attributes.
std::vector<TScreenCell> Snapshot(const THeadlessDriver& d) {
    // Cells go in row by row, so cell (x, y) lands at y * Columns() + x: with 80 columns, (5, 2)
    // is at 165. Differences relies on this order.
    std::vector<TScreenCell> cells;
    for (int y = 0; y < d.Rows(); ++y)
        for (int x = 0; x < d.Columns(); ++x) cells.push_back(d.Cell(x, y));
    return cells;
}

// The rows that differ, for the failure message.
std::string Differences(const THeadlessDriver& d, const std::vector<TScreenCell>& before) {
    std::string out;
    for (int y = 0; y < d.Rows(); ++y)
        for (int x = 0; x < d.Columns(); ++x)
            if (!(d.Cell(x, y) == before[static_cast<size_t>(y * d.Columns() + x)])) {
                out += "row " + std::to_string(y) + ": " + d.Row(y) + "\n";
                // One differing cell is enough: each row is reported once.
                break;
            }
    return out;
}

// Takes the screen, goes through the sizes and back to the first one, and
// compares cell for cell.
void ResizeAndCompare(AppSession& s, std::vector<TScreenCell>& before) {
    // Read while the steps are still being queued, so this is the size before any queued resize.
    int columns = s.screen.Columns();
    int rows = s.screen.Rows();
    s.screen.Then([&] { before = Snapshot(s.screen); });
    for (auto [w, h] : {std::pair{20, 5}, {1, 1}, {60, 20}}) s.screen.Resize(w, h);
    // columns is copied because this function has returned by the time the block runs; s and
    // before belong to the caller.
    s.screen.Resize(columns, rows).Then([&s, &before, columns] {
        // Differences computes its index from the current width, so a width that did not come back
        // must stop the block here.
        ASSERT_EQ(s.screen.Columns(), columns);
        EXPECT_TRUE(Snapshot(s.screen) == before) << Differences(s.screen, before);
    });
}

}  // namespace

TEST(ResizeUndo, TipWindowsAndTheFileDialogComeBackCellForCell) {
    AppSession s;
    TipDirectory tips;
    for (const char* name : {"TSDOS000.TIP", "TSDOS001.TIP", "TSDOS002.TIP"})
        tips.Write(name, tipWithListing);
    s.PastWelcome();
    for (int i = 0; i < 3; ++i) {
        s.screen.Key(kbAltO).Key(kbHome);
        // Home puts the bar on a known entry, and i steps down pick the tip: the third round
        // presses Down twice.
        for (int d = 0; d < i; ++d) s.screen.Key(kbDown);
        s.screen.Key(kbEnter);
    }
    std::vector<TScreenCell> before;
    s.screen.Key(kbAltF).Then([&] {
        ASSERT_EQ(OpenWindows, 3);
        ASSERT_TRUE(s.screen.Contains("Write listing to a file"));
    });
    ResizeAndCompare(s, before);
    // Queued after the comparison, so the dialog is still open all through the resizes.
    s.screen.Key(kbEsc);
    s.Run();
}

TEST(ResizeUndo, TheWelcomeDialogComesBackWhole) {
    AppSession s;
    std::vector<TScreenCell> before;
    // Checked before PastWelcome is queued, so that the resizes meet the dialog itself.
    s.screen.Then([&] { ASSERT_TRUE(s.screen.Contains("Welcome to Tipstream Volume 6!")); });
    ResizeAndCompare(s, before);
    s.PastWelcome();
    s.Run();
}

TEST(ResizeUndo, AModerateShrinkLeavesNoWindowZoomed) {
    AppSession s;
    TipDirectory tips;
    tips.Write("TSDOS000.TIP", tipWithListing);
    tips.Write("TSDOS001.TIP", tipWithListing);
    s.PastWelcome();
    for (int i = 0; i < 2; ++i) {
        s.screen.Key(kbAltO).Key(kbHome);
        for (int d = 0; d < i; ++d) s.screen.Key(kbDown);
        s.screen.Key(kbEnter);
    }
    std::vector<TRect> given;
    s.screen.Then([&] {
        for (TView* v : TProgram::deskTop->Subviews())
            if (auto* w = dynamic_cast<TWindow*>(v)) given.push_back(w->GetBounds());
        ASSERT_EQ(given.size(), 2u);
    });
    s.screen.Resize(60, 20).Then([&] {
        for (TView* v : TProgram::deskTop->Subviews())
            if (auto* w = dynamic_cast<TWindow*>(v)) {
                TRect r = w->GetBounds();
                // Two of the 20 rows lie outside the desktop, which leaves 18.
                EXPECT_TRUE(r.a.x >= 0 && r.a.y >= 0 && r.b.x <= 60 && r.b.y <= 18);
            }
    });
    s.screen.Resize(80, 25).Then([&] {
        std::vector<TRect> now;
        for (TView* v : TProgram::deskTop->Subviews())
            if (auto* w = dynamic_cast<TWindow*>(v)) {
                now.push_back(w->GetBounds());
                EXPECT_FALSE(w->IsZoomed());
                EXPECT_NE(w->GetBounds(), TProgram::deskTop->GetExtent());
            }
        // Compares the order of the windows as well as their bounds.
        EXPECT_EQ(now, given);
    });
    s.Run();
}

TEST(ResizeUndo, AScreenOf1100ColumnsIsDrawnToTheLastOne) {
    constexpr int width = 1100;
    AppSession s(width, 50);
    TipDirectory tips;
    tips.Write("TSDOS000.TIP", "Title\r\n" + std::string(255, 'x') + "\r\n" + tipWithListing);
    std::vector<TScreenCell> before;
    s.screen.Then([&] { EXPECT_TRUE(s.screen.Contains("Welcome to Tipstream Volume 6!")); });
    s.PastWelcome();
    s.screen.Key(kbAltO).Key(kbHome).Key(kbEnter).Key(kbF5).Then([&] {
        ASSERT_EQ(OpenWindows, 1);
        // Zoomed, the window fills the desktop: 50 rows less two.
        EXPECT_EQ(TProgram::deskTop->current->GetBounds(), TRect(0, 0, width, 48));
        // The viewer's rows (tip lines are short strings: blank past 255)
        // up to the frame, the frame's last column, and the status line
        // across the whole row.
        EXPECT_EQ(s.screen.Text(1, 3, 256), std::string(255, 'x') + " ");
        EXPECT_EQ(s.screen.Attr(width - 3, 3), s.screen.Attr(1, 3));
        EXPECT_EQ(s.screen.Cell(width - 1, 1).ch, 0xBB);
        EXPECT_EQ(s.screen.Attr(width - 1, 49), s.screen.Attr(width / 2, 49));
    });
    s.screen.Key(kbAltF).Then([&] { EXPECT_TRUE(s.screen.Contains("Write listing to a file")); });
    ResizeAndCompare(s, before);
    s.screen.Key(kbEsc);
    s.Run();
}
