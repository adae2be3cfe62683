// The real reader in a terminal that is shrunk to a single cell and grown
// back: the screen comes back as it was.
#include <set>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace {

const std::string tipText =
    "A tip\r\n\r\nSome text before the listing.\r\n---- BEGIN LISTING ----\r\n@ECHO OFF\r\n"
    "---- END LISTING ----\r\n";

std::string TrimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// One cell as it looks: its character, its colours and attributes; a blank
// has no foreground to show, unless it is in reverse video.
struct Cell {
    std::string text;
    std::string background;
    std::string look;
    bool operator==(const Cell&) const = default;
};

// The cells of a screen captured with its styles, row by row. The same
// screen can be sent with different sequences (a blank in any foreground
// colour), so the comparison is of cells, not of bytes.
std::vector<std::vector<Cell>> Cells(const std::string& styled) {
    std::vector<std::vector<Cell>> rows(1);
    std::string foreground, background;
    std::set<int> attributes;
    for (size_t i = 0; i < styled.size();) {
        unsigned char c = static_cast<unsigned char>(styled[i]);
        if (c == 0x1B && i + 1 < styled.size() && styled[i + 1] == '[') {
            size_t end = styled.find_first_of("ABCDEFGHJKSTfmhl", i + 2);
            if (end == std::string::npos) break;
            if (styled[end] == 'm') {
                std::vector<std::string> params;
                std::string list = styled.substr(i + 2, end - i - 2);
                size_t from = 0;
                do {
                    size_t to = list.find(';', from);
                    params.push_back(list.substr(from, to - from));
                    from = to == std::string::npos ? to : to + 1;
                } while (from != std::string::npos);
                for (size_t k = 0; k < params.size(); ++k) {
                    int n = params[k].empty() ? 0 : std::stoi(params[k]);
                    // 38 and 48 take a colour of several parameters.
                    std::string colour = params[k];
                    if ((n == 38 || n == 48) && k + 1 < params.size()) {
                        size_t extra = params[k + 1] == "5" ? 2 : 4;
                        for (size_t e = 1; e <= extra && k + 1 < params.size(); ++e)
                            colour += ";" + params[++k];
                    }
                    if (n == 0) {
                        foreground.clear();
                        background.clear();
                        attributes.clear();
                    } else if ((n >= 30 && n <= 38) || (n >= 90 && n <= 97)) {
                        foreground = colour;
                    } else if (n == 39) {
                        foreground.clear();
                    } else if ((n >= 40 && n <= 48) || (n >= 100 && n <= 107)) {
                        background = colour;
                    } else if (n == 49) {
                        background.clear();
                    } else if (n >= 1 && n <= 9) {
                        attributes.insert(n);
                    } else if (n >= 21 && n <= 29) {
                        // The ends of the attributes; 22 ends bold and dim.
                        attributes.erase(n - 20);
                        if (n == 22) attributes.erase(1);
                    }
                }
            }
            i = end + 1;
            continue;
        }
        if (c == '\n') {
            rows.emplace_back();
            ++i;
            continue;
        }
        size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        Cell cell{styled.substr(i, length), background, ""};
        if (cell.text != " " || attributes.count(7)) {
            cell.look = foreground;
            for (int a : attributes) cell.look += "/" + std::to_string(a);
        }
        rows.back().push_back(cell);
        i += length;
    }
    // Blanks at the end of a row in the default colours are not sent.
    for (auto& row : rows)
        while (!row.empty() && row.back() == Cell{" ", "", ""}) row.pop_back();
    return rows;
}

void ResizeTo(TmuxSession& t, int width, int height) {
    t.Tmux("resize-window -t 0 -x " + std::to_string(width) + " -y " + std::to_string(height));
    std::string size = std::to_string(width) + "x" + std::to_string(height) + "\n";
    ASSERT_TRUE(t.WaitUntil([&] {
        return t.Tmux("display -p -t 0 '#{pane_width}x#{pane_height}'") == size;
    })) << "the pane did not take "
        << size;
}

// Whether the last row of a height-row screen shows the status line, as far
// as it fits: the sign that the program has drawn at that size.
bool ShowsStatusLine(TmuxSession& t, int height, const std::string& statusRow) {
    std::string row = TrimRight(t.Line(height - 1));
    return row.size() >= 8 && statusRow.compare(0, row.size(), row) == 0;
}

// Shrinks to 20 x 5, 1 x 1 and 60 x 20 and grows back to 80 x 25: the
// screen, colours included, is the one from before.
void ResizeSequenceRestoresTheScreen(TmuxSession& t) {
    std::string before = t.StyledScreen();
    std::string beforeText = t.Screen();
    std::string statusRow = TrimRight(t.Line(24));
    ASSERT_FALSE(statusRow.empty());
    ResizeTo(t, 20, 5);
    EXPECT_TRUE(t.WaitUntil([&] { return ShowsStatusLine(t, 5, statusRow); })) << t.Screen();
    // A single cell looks the same whatever is drawn: that the program went
    // on from there shows at the next size.
    ResizeTo(t, 1, 1);
    ResizeTo(t, 60, 20);
    EXPECT_TRUE(t.WaitUntil([&] { return ShowsStatusLine(t, 20, statusRow); })) << t.Screen();
    ResizeTo(t, 80, 25);
    EXPECT_TRUE(t.WaitUntil([&] { return Cells(t.StyledScreen()) == Cells(before); }))
        << "before:\n"
        << beforeText << "now:\n"
        << t.Screen();
}

}  // namespace

TEST(ResizeInTerminal, TipWindowsAndTheFileDialogComeBack) {
    ScratchFolder dir;
    for (const char* name : {"TSDOS000.TIP", "TSDOS001.TIP", "TSDOS002.TIP"})
        dir.File(name, tipText);
    TmuxSession t("cd " + dir.Path() + " && " + utf8Terminal + " " + TsviewPath() + " +n");
    ASSERT_TRUE(t.WaitFor("Welcome to Tipstream Volume 6!"));
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("Reduce Your Waste"));
    t.Keys("Enter");
    // Windows 2 and 3: the next titles of the DOS menu.
    for (int i = 1; i < 3; ++i) {
        t.Keys("M-o");
        t.Keys("Home");
        for (int d = 0; d < i; ++d) t.Keys("Down");
        t.Keys("Enter");
        std::string number = std::to_string(i + 1);
        // Its number on its top border, one row further down each.
        ASSERT_TRUE(t.WaitUntil([&] {
            return t.Line(i + 1).find(number + "═") != std::string::npos;
        })) << t.Screen();
    }
    t.Keys("M-f");
    ASSERT_TRUE(t.WaitFor("TSDOS002.TIP"));
    ASSERT_TRUE(t.WaitFor("Write listing to a file"));
    ResizeSequenceRestoresTheScreen(t);
    t.Keys("Escape");
    ASSERT_TRUE(t.WaitUntil([&] { return t.Screen().find("Write listing") == std::string::npos; }));
    t.Keys("M-x");
    EXPECT_TRUE(t.WaitFor("EXIT=0"));
}

TEST(ResizeInTerminal, TheWelcomeDialogComesBack) {
    TmuxSession t(utf8Terminal + " " + TsviewPath() + " +n");
    ASSERT_TRUE(t.WaitFor("Welcome to Tipstream Volume 6!"));
    ResizeSequenceRestoresTheScreen(t);
    t.Keys("Enter");
    ASSERT_TRUE(t.WaitFor("Reduce Your Waste"));
    t.Keys("M-x");
    EXPECT_TRUE(t.WaitFor("EXIT=0"));
}
