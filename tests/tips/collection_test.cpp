// Checks the shipped tip collection as the reader and the listing export
// will meet it: one file per catalogue title, CR LF text that fits the
// viewer's 61 columns, well-formed listing blocks in exactly the tips that
// promise a listing, and the facts the tool tips and the help text must carry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Both markers are looked up with find, so a line counts as a marker line even with other text
// around the marker. ScanListings and TextOutsideListings share these constants and so agree on
// what a marker is.
constexpr std::string_view kBeginMarker = "---- BEGIN LISTING ----";
constexpr std::string_view kEndMarker = "---- END LISTING ----";
// ByteLevelFaults compares against this value but spells 61 out in its message, so the two change
// together.
constexpr std::size_t kViewerColumns = 61;

// The position in an array is the number in the file name: "My Old Familiar Shell" is third here,
// so its file is TSDOS002.TIP. Putting a title anywhere but at the end renumbers those after it,
// and kListingTips and the tests that name a tip by its base name must then follow.
constexpr std::string_view kDosTitles[] = {
    "Reduce Your Waste",        "Bouncing Buffers to High Memory",
    "My Old Familiar Shell",    "An Audible Pause",
    "The Pause That Refreshes", "A File by Any Other Name",
    "Quashing Quotes",          "Shifting C:'s",
    "DOS 6.0 Double Trouble",   "Time After Time",
    "FINDers Keepers",          "Select What You Check",
};
constexpr std::string_view kSprTitles[] = {
    "A Comment Column for 1-2-3",  "Right Face",
    "Undoing Your Taxes in 1-2-3", "Duty-Free Imports",
    "How to Get a Date in 1-2-3",  "Auditing as Easy as 1-2-3",
};
constexpr std::string_view kUtlTitles[] = {
    "Clearing Killer Keystrokes",
    "Put a Hex on Your Keyboard",
    "Usurping Upper Memory",
    "Everything Must Go",
    "Floppy Disk Snoop",
    "Is It Ready Yet?",
    "Logging Logins",
    "Dialing Direct From DOS",
    "Copy Codes",
    "Weekly Cleaner",
    "Expanding SmartDrive",
    "System Savior",
    "Daylight Saving",
};
constexpr std::string_view kWinTitles[] = {
    "Stealth Icons",
    "Windows Detection Redux",
    "Ending Voyeurism Under Windows",
    "Prompt Windows",
    "Think Twice",
    "Incredible Shrinking Wallpaper",
    "The World's Cheapest Sound Card",
};
constexpr std::string_view kWprTitles[] = {
    "Merging Macros in WordPerfect",
    "Reverse Printing for WPWin",
    "Untying NOTs in WordPerfect",
    "Instant Accents",
    "Delete to Order",
    "Counting WP Pages, Continued",
    "Classic Lines in WordPerfect",
    "Ingenious Icons for WinWord",
    "Watching WordPerfect",
    "WinWord: Blank in the Fills",
    "Counting Pages in WP Concluded",
    "Parlez-Vous WordPerfect?",
    "Word in Reverse",
};
constexpr std::string_view kMscTitles[] = {
    "Great Escapes",
    "Ready Rolodex",
    "Disconnecting Your Extension",
    "Dot Your Lines In CorelDraw",
    "Stretching Memory",
    "BASIC Upgrade",
    "A Visible Pause in Visual Basic",
    "Outsmarting FoxPro",
};
constexpr std::string_view kHlpTitles[] = {"Tipstream Volume 6 Help"};

// The array sizes are deduced from the initialisers. A comma lost between two titles would
// silently join the two literals into one and shift the numbers after it; the shorter count stops
// the build here instead.
static_assert(std::size(kDosTitles) == 12);
static_assert(std::size(kSprTitles) == 6);
static_assert(std::size(kUtlTitles) == 13);
static_assert(std::size(kWinTitles) == 7);
static_assert(std::size(kWprTitles) == 13);
static_assert(std::size(kMscTitles) == 8);
static_assert(std::size(kHlpTitles) == 1);

// A half-open range into one of the static title arrays. It owns nothing, and begin and end must
// come from the same array.
struct CategoryTitles {
    std::string_view code;
    const std::string_view* begin;
    const std::string_view* end;
};

// The order here sets the order of the tips that AllCatalogueTips returns, but not their numbers,
// because each category counts from 000 again.
const CategoryTitles kCatalogue[] = {
    {"DOS", std::begin(kDosTitles), std::end(kDosTitles)},
    {"SPR", std::begin(kSprTitles), std::end(kSprTitles)},
    {"UTL", std::begin(kUtlTitles), std::end(kUtlTitles)},
    {"WIN", std::begin(kWinTitles), std::end(kWinTitles)},
    {"WPR", std::begin(kWprTitles), std::end(kWprTitles)},
    {"MSC", std::begin(kMscTitles), std::end(kMscTitles)},
    {"HLP", std::begin(kHlpTitles), std::end(kHlpTitles)},
};

// The tips that carry a program listing; every other tip has none.
const std::set<std::string> kListingTips = {
    "TSDOS003", "TSDOS006", "TSDOS009", "TSDOS011", "TSSPR000", "TSSPR004", "TSUTL001",
    "TSUTL003", "TSUTL005", "TSUTL006", "TSUTL009", "TSWIN001", "TSWIN003", "TSWPR000",
    "TSWPR005", "TSWPR010", "TSWPR012", "TSMSC005", "TSMSC006", "TSMSC007",
};

struct CatalogueTip {
    std::string baseName;  // TSDOS000
    std::string title;
};

// Names the parameter in test output instead of dumping its bytes.
void PrintTo(const CatalogueTip& tip, std::ostream* out) {
    *out << tip.baseName;
}

// Builds the expected base names from the tables alone, without touching the disk, so a missing
// file still gets its own test instance and is reported by name.
std::vector<CatalogueTip> AllCatalogueTips() {
    std::vector<CatalogueTip> tips;
    for (const CategoryTitles& category : kCatalogue) {
        int index = 0;
        for (const std::string_view* title = category.begin; title != category.end; ++title) {
            std::string number = std::to_string(index++);
            // Pads to three digits: "7" gets two zeros and becomes "007", "12" becomes "012". The
            // subtraction is unsigned, so a category must stay below 1000 titles.
            number.insert(0, 3 - number.size(), '0');
            tips.push_back({"TS" + std::string(category.code) + number, std::string(*title)});
        }
    }
    return tips;
}

// A TIPSTREAM_SOURCE that is set and not empty wins over the folder compiled in. It names the
// source root, hence the added "tips", while TIPSTREAM_TIP_DIR is already the tip folder itself.
fs::path TipDirectory() {
    if (const char* source = std::getenv("TIPSTREAM_SOURCE"); source && *source)
        return fs::path(source) / "tips";
    return fs::path(TIPSTREAM_TIP_DIR);
}

// Returns nullopt when the file cannot be opened, which keeps that case apart from an empty file,
// whose result is an empty string. The extension is upper case, which matters on file systems that
// tell case apart.
std::optional<std::string> ReadTipBytes(const std::string& baseName) {
    // Binary mode keeps each CR and LF as stored; a text mode that translates line ends would hide
    // the very faults ByteLevelFaults looks for.
    std::ifstream in(TipDirectory() / (baseName + ".TIP"), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Splits CR LF text into lines; the caller has checked the line ends.
std::vector<std::string> SplitCrLfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Each pass takes the text up to the next CR LF and steps over both bytes, so "A\r\n\r\nB\r\n"
    // gives "A", "" and "B".
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    // Text after the last CR LF is kept as a line of its own. When the text ends with CR LF
    // nothing is left over, and no extra empty line appears.
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    return lines;
}

// Every fault of the byte level, each with its line number.
std::vector<std::string> ByteLevelFaults(const std::string& bytes) {
    std::vector<std::string> faults;
    int line = 1;
    std::size_t column = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        // Built before an LF raises the line number, so a fault at a line end is reported against
        // the line it closes.
        const std::string where = "line " + std::to_string(line) + ": ";
        if (c == '\r') {
            // The bounds test comes first, so a CR as the very last byte counts as lone without
            // reading past the end. A CR never adds to the column.
            if (i + 1 >= bytes.size() || bytes[i + 1] != '\n') faults.push_back(where + "lone CR");
            continue;
        }
        if (c == '\n') {
            if (i == 0 || bytes[i - 1] != '\r') faults.push_back(where + "lone LF");
            ++line;
            column = 0;
            continue;
        }
        // A control byte is reported and then still counted as a column below. Bytes from 128 up
        // raise no fault of their own and take one column each.
        if (c == '\t')
            faults.push_back(where + "tab");
        else if (c == 26)
            faults.push_back(where + "Ctrl-Z");
        else if (c < 32 || c == 127)
            faults.push_back(where + "control byte " + std::to_string(c));
        // Testing for equality with 62 reports an overlong line once, at its first character too
        // many, rather than at each one after it.
        if (++column == kViewerColumns + 1) faults.push_back(where + "longer than 61 characters");
    }
    // The size test guards the subtraction, and it makes an empty file fail here too.
    if (bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0)
        faults.push_back("the last line does not end with CR LF");
    return faults;
}

// What one pass over a tip finds. blocks counts BEGIN markers, closed or not, so it is to be read
// together with faults.
struct ListingScan {
    int blocks = 0;
    bool emptyLineInside = false;
    std::vector<std::string> faults;
};

// A two-state scan, inside or outside a listing, that goes on after a fault so that one run shows
// all it finds. After a misplaced marker the state follows the latest marker.
ListingScan ScanListings(const std::vector<std::string>& lines) {
    ListingScan scan;
    bool inside = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string where = "line " + std::to_string(i + 1) + ": ";
        const bool begins = lines[i].find(kBeginMarker) != std::string::npos;
        const bool ends = lines[i].find(kEndMarker) != std::string::npos;
        // Such a line is only reported: it neither counts as a block nor changes whether the scan
        // is inside one.
        if (begins && ends) {
            scan.faults.push_back(where + "both markers on one line");
        } else if (begins) {
            if (inside) scan.faults.push_back(where + "listing opened inside a listing");
            inside = true;
            ++scan.blocks;
        } else if (ends) {
            if (!inside) scan.faults.push_back(where + "END marker outside a listing");
            inside = false;
        } else if (inside && lines[i].empty()) {
            // Only a line of no characters counts; one made of spaces does not.
            scan.emptyLineInside = true;
        }
    }
    if (inside) scan.faults.push_back("listing not closed before the end of the file");
    return scan;
}

// True when `word` stands in `text` as a word of its own: not glued to a
// letter, a digit or a hyphen before it, nor to a letter or digit after it,
// so that "F5" is not found inside "Ctrl-F5" nor "Alt-F" inside "Alt-F3".
bool MentionsWord(const std::string& text, std::string_view word) {
    // The search resumes one character after a rejected hit, so a later clean one is still found.
    // For "F5" in "Ctrl-F5 F5" the hit at 5 fails on the hyphen before it, and the hit at 8
    // passes.
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool clearBefore =
            at == 0 ||
            !(std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '-');
        const std::size_t after = at + word.size();
        // A hyphen after the word is allowed, unlike one before it, so "color" is found in
        // "color-coded".
        const bool clearAfter =
            after == text.size() || !std::isalnum(static_cast<unsigned char>(text[after]));
        if (clearBefore && clearAfter) return true;
    }
    return false;
}

// The lines outside listing blocks, each with its 1-based number.
std::vector<std::pair<int, std::string>> TextOutsideListings(
    const std::vector<std::string>& lines) {
    // The original line numbers travel with the text, so faults point into the file and a jump in
    // the numbers shows where a listing was left out.
    std::vector<std::pair<int, std::string>> text;
    bool inside = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (inside) {
            // The closing marker line is dropped along with the listing, as is the opening one. A
            // listing that is not closed hides the rest of the tip.
            if (lines[i].find(kEndMarker) != std::string::npos) inside = false;
        } else if (lines[i].find(kBeginMarker) != std::string::npos) {
            inside = true;
        } else {
            text.emplace_back(static_cast<int>(i + 1), lines[i]);
        }
    }
    return text;
}

// A line of spaces alone gives its full length and an empty line gives 0. Only spaces count, so a
// tab ends the indent.
std::size_t LeadingSpaces(const std::string& line) {
    const std::size_t first = line.find_first_not_of(' ');
    return first == std::string::npos ? line.size() : first;
}

// An example (a block of indented lines after an empty line) stands four
// spaces in from the text it belongs to: the margin, or the text of a "- "
// or "1. " list item. Lines within the block may be indented further.
std::vector<std::string> ExampleIndentFaults(const std::vector<std::string>& lines) {
    std::vector<std::string> faults;
    // Column where the text of the current item starts: 0 at the margin, 2 after "- ", 3 after "1.
    // ". It holds across empty lines until the next line at the margin sets it anew.
    std::size_t itemIndent = 0;
    std::size_t blockStart = 0;
    // The smallest indent seen in the open block; npos means that no block is open.
    std::size_t blockIndent = std::string::npos;
    // Judges the block that is open, if there is one, and forgets it, so it may be called at each
    // possible end. Under a "- " item the block must stand at 2 + 4 = 6 spaces.
    auto closeBlock = [&] {
        if (blockIndent != std::string::npos && blockIndent != itemIndent + 4)
            faults.push_back("line " + std::to_string(blockStart) + ": example indented by " +
                             std::to_string(blockIndent) + " spaces, not " +
                             std::to_string(itemIndent + 4));
        blockIndent = std::string::npos;
    };
    bool afterEmptyLine = false;
    int previousNumber = 0;
    for (const auto& [number, line] : TextOutsideListings(lines)) {
        // A listing in between ends the paragraph before it.
        if (number != previousNumber + 1) afterEmptyLine = true;
        previousNumber = number;
        const std::size_t indent = LeadingSpaces(line);
        if (line.empty()) {
            closeBlock();
            afterEmptyLine = true;
            continue;
        }
        if (indent == 0) {
            closeBlock();
            // The ". " must follow the leading digits directly. "1. Copy" has both positions at 1
            // and is an item; "6.0 is out. Then" has its first non-digit at 1 but ". " further on,
            // so it is plain text.
            const bool numbered = std::isdigit(static_cast<unsigned char>(line[0])) &&
                                  line.find(". ") == line.find_first_not_of("0123456789");
            itemIndent = line.rfind("- ", 0) == 0 ? 2 : numbered ? 3 : 0;
        } else if (blockIndent != std::string::npos) {
            // A line no deeper than the item's own text is that item's prose again and ends the
            // example. Deeper lines only lower the minimum: indents of 8 and then 4 are judged as
            // 4, reported at the block's first line.
            if (indent <= itemIndent)
                closeBlock();
            else
                blockIndent = std::min(blockIndent, indent);
        } else if (afterEmptyLine && indent > itemIndent) {
            blockStart = static_cast<std::size_t>(number);
            blockIndent = indent;
        }
        // Reached by lines with text only, because the branch for empty lines continues. An
        // indented line straight after prose therefore opens no block; it is a continuation.
        afterEmptyLine = false;
    }
    // An example may run to the last line, with no empty or margin line behind it to close it.
    closeBlock();
    return faults;
}

// American forms that the collection spells the British way. Capitalised
// words are left alone: they are product terms such as WordPerfect's
// {Center} or Paintbrush's "16 Color bitmap".
constexpr std::string_view kAmericanSpellings[] = {
    "dialing",  "dialed",    "dialer",   "color",      "colors",         "colored",   "center",
    "centered", "centers",   "behavior", "favorite",   "gray",           "neighbor",  "neighboring",
    "canceled", "canceling", "labeled",  "labeling",   "traveled",       "traveling", "modeled",
    "honor",    "analyze",   "catalog",  "initialize", "initialization",
};

// Turns an unreadable file into empty text, so the tests that search for a phrase fail on that
// phrase. A test that checks for absence must not rely on it.
std::string TipText(const std::string& baseName) {
    std::optional<std::string> bytes = ReadTipBytes(baseName);
    return bytes ? *bytes : std::string();
}

// Compares both ways, so a tip that was never written and a stray file each get a message with
// their name.
TEST(TipCollection, HoldsExactlyTheCatalogueFiles) {
    std::set<std::string> expected;
    for (const CatalogueTip& tip : AllCatalogueTips()) expected.insert(tip.baseName + ".TIP");

    std::set<std::string> present;
    // Must stop the test on failure, because building the directory iterator on a missing folder
    // throws.
    ASSERT_TRUE(fs::is_directory(TipDirectory())) << TipDirectory();
    for (const fs::directory_entry& entry : fs::directory_iterator(TipDirectory())) {
        std::string name = entry.path().filename().string();
        std::string upper = name;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        // The length test keeps size() - 4 from wrapping on short names. The pattern is tested in
        // upper case but the name is kept as found, so on a case-sensitive file system
        // "tsdos000.tip" is reported as outside the catalogue and TSDOS000.TIP as missing.
        const bool looksLikeTip = upper.size() >= 6 && upper.compare(0, 2, "TS") == 0 &&
                                  upper.compare(upper.size() - 4, 4, ".TIP") == 0;
        if (looksLikeTip) present.insert(name);
    }

    for (const std::string& name : expected)
        EXPECT_TRUE(present.count(name)) << "missing tip file " << name;
    for (const std::string& name : present)
        EXPECT_TRUE(expected.count(name)) << "tip file not in the catalogue: " << name;
}

// Holds no state: each TEST_P reads its tip afresh, so the instances can run alone or in any
// order.
class TipFile : public testing::TestWithParam<CatalogueTip> {};

TEST_P(TipFile, IsCrLfTextThatFitsTheViewer) {
    std::optional<std::string> bytes = ReadTipBytes(GetParam().baseName);
    // Ends the test before the optional is dereferenced; the other TipFile tests start with the
    // same guard.
    ASSERT_TRUE(bytes) << "cannot read " << GetParam().baseName << ".TIP";
    for (const std::string& fault : ByteLevelFaults(*bytes)) ADD_FAILURE() << fault;
}

TEST_P(TipFile, StartsWithItsTitleAndAnEmptyLine) {
    std::optional<std::string> bytes = ReadTipBytes(GetParam().baseName);
    ASSERT_TRUE(bytes) << "cannot read " << GetParam().baseName << ".TIP";
    const std::vector<std::string> lines = SplitCrLfLines(*bytes);
    // Guards the two index reads below.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], GetParam().title);
    EXPECT_EQ(lines[1], "");
}

TEST_P(TipFile, HasWellFormedListingsExactlyWhenItShouldCarryOne) {
    std::optional<std::string> bytes = ReadTipBytes(GetParam().baseName);
    ASSERT_TRUE(bytes) << "cannot read " << GetParam().baseName << ".TIP";
    const ListingScan scan = ScanListings(SplitCrLfLines(*bytes));
    for (const std::string& fault : scan.faults) ADD_FAILURE() << fault;
    // Checks both directions, so a tip that gains or loses its listing needs kListingTips changed
    // with it.
    if (kListingTips.count(GetParam().baseName)) {
        EXPECT_GE(scan.blocks, 1) << "this tip should carry a listing";
    } else {
        EXPECT_EQ(scan.blocks, 0) << "this tip should carry no listing";
    }
}

TEST_P(TipFile, IndentsItsExamplesByFourSpaces) {
    std::optional<std::string> bytes = ReadTipBytes(GetParam().baseName);
    ASSERT_TRUE(bytes) << "cannot read " << GetParam().baseName << ".TIP";
    for (const std::string& fault : ExampleIndentFaults(SplitCrLfLines(*bytes)))
        ADD_FAILURE() << fault;
}

TEST_P(TipFile, WritesKeysWithAHyphenAndSpellsTheBritishWay) {
    std::optional<std::string> bytes = ReadTipBytes(GetParam().baseName);
    ASSERT_TRUE(bytes) << "cannot read " << GetParam().baseName << ".TIP";
    // The pairs hold copies of the lines, so the loop does not depend on the temporary vector that
    // SplitCrLfLines returns.
    for (const auto& [number, line] : TextOutsideListings(SplitCrLfLines(*bytes))) {
        // The title stays as catalogued.
        if (number == 1) continue;
        for (std::string_view modifier : {"Ctrl+", "Alt+", "Shift+"})
            EXPECT_EQ(line.find(modifier), std::string::npos)
                << "line " << number << ": " << modifier << " in place of a hyphen: " << line;
        // The comparison is case-sensitive and takes whole words, which is why the list holds each
        // inflected form separately.
        for (std::string_view word : kAmericanSpellings)
            EXPECT_FALSE(MentionsWord(line, word))
                << "line " << number << ": American spelling \"" << word << "\": " << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, TipFile, testing::ValuesIn(AllCatalogueTips()),
                         [](const testing::TestParamInfo<CatalogueTip>& info) {
                             // The base name becomes the last part of the test name. GoogleTest
                             // wants these unique and made of letters, digits or underscores,
                             // which a title with spaces or quotes would not be.
                             return info.param.baseName;
                         });

TEST(TipCollection, ListingsKeepEmptyLinesInsideABlock) {
    bool anyListingHasOne = false;
    for (const std::string& baseName : kListingTips) {
        const ListingScan scan = ScanListings(SplitCrLfLines(TipText(baseName)));
        anyListingHasOne = anyListingHasOne || scan.emptyLineInside;
        // Runs only while TSMSC005 is in kListingTips, since the loop goes over that set.
        if (baseName == "TSMSC005") {
            EXPECT_TRUE(scan.emptyLineInside) << "the BASIC listing has empty lines inside";
        }
    }
    EXPECT_TRUE(anyListingHasOne);
}

TEST(ToolTips, KilltreeTipShowsTheToolAndItsPrompts) {
    // These searches cover the whole file, listings included, and a phrase must stand on one line,
    // because a CR LF inside it would break the match.
    const std::string text = TipText("TSUTL003");
    EXPECT_NE(text.find("killtree"), std::string::npos);
    EXPECT_NE(text.find("Name of directory to remove:"), std::string::npos);
    EXPECT_NE(text.find("Are you sure? (Y/N):"), std::string::npos);
}

TEST(ToolTips, DrvreadyTipTestsTheExitCodeInBatchAndShell) {
    const std::string text = TipText("TSUTL005");
    EXPECT_NE(text.find("drvready"), std::string::npos);
    EXPECT_NE(text.find("ERRORLEVEL"), std::string::npos);
    EXPECT_NE(text.find("$?"), std::string::npos);
    EXPECT_EQ(ScanListings(SplitCrLfLines(text)).blocks, 2)
        << "a batch file and a shell script, one block each";
}

// What a reader needs stands where it is needed: the start-up keys in the
// tips read when the PC will not start, and the caveats of a listing or a
// setting beside it.
TEST(ToolTips, KeysAndCaveatsStandWhereTheyAreNeeded) {
    struct Case {
        const char* baseName;
        std::vector<std::string_view> words;
    } cases[] = {
        {"TSDOS008",
         {"Ctrl-F5", "Ctrl-F8", "\"Starting MS-DOS...\"", "\"The Pause That Refreshes\""}},
        {"TSMSC004", {"F8", "\"Starting MS-DOS...\"", "\"The Pause That Refreshes\""}},
        {"TSSPR004", {"narrowed to 10", "delete /WCS10~"}},
        {"TSUTL005", {"leave DOS_DRIVE_B unset"}},
    };
    for (const Case& c : cases) {
        std::string text;
        // Joining with a newline keeps words at line ends separate, but a phrase wrapped over two
        // lines is not found. Rewrapping one of these tips can therefore fail the test with its
        // wording unchanged.
        for (const auto& [number, line] : TextOutsideListings(SplitCrLfLines(TipText(c.baseName))))
            text += line + "\n";
        for (std::string_view word : c.words)
            EXPECT_TRUE(MentionsWord(text, word)) << c.baseName << " does not say " << word;
    }
}

TEST(HelpText, NamesTheReaderKeysAndSettings) {
    const std::string text = TipText("TSHLP000");
    // Gives one clear failure instead of one for each word below when the file cannot be read.
    ASSERT_FALSE(text.empty()) << "cannot read TSHLP000.TIP";
    // MentionsWord makes the short keys count for themselves: "F3" is not satisfied by "Alt-F3" or
    // "Shift-F3", nor "Alt-F" by "Alt-F3".
    for (std::string_view word : {"F5", "F6", "Alt-F3", "Alt-1", "Ctrl-F5", "Alt-T", "Alt-C",
                                  "Alt-F", "Alt-P", "TSVIEW_PRINTER", "+c", "+e", "+h", "+n",
                                  "NO_COLOR", "Ctrl-F", "F3", "Shift-F3", "--find"})
        EXPECT_TRUE(MentionsWord(text, word)) << "the help text does not mention " << word;
}

}  // namespace
