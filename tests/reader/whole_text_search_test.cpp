// A tip file searched whole gives the lines, line numbers and texts that
// reading it line by line as the viewer does and searching each line gives:
// on files made to break the line rules, on many generated ones, and over
// the whole collection.
#include "find/whole_text_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app_session.h"
#include "dos/text_file.h"
#include "find/collection_search.h"
#include "find/text_search.h"
#include "tips/line_collection.h"
#include "tips/tip_text.h"

namespace {

using Found = std::vector<std::pair<int, std::string>>;

// Gives results that own their text, so they stay valid and comparable after the file object has
// read another file.
Found Copied(const std::vector<TFoundLine>& lines) {
    Found copies;
    for (const TFoundLine& l : lines) copies.emplace_back(l.index, std::string(l.text));
    return copies;
}

// The viewer's way: the tip read line by line into its collection, then
// every line searched.
Found LineByLine(const std::string& baseName, const std::string& needle) {
    TLineCollection lines(5, 5);
    LoadTipLines(baseName, lines);
    Found found;
    // The text is fetched by line index, so a line with several matches still gives one entry.
    for (int i : MatchingLines(lines, needle)) found.emplace_back(i, std::string(lines.Line(i)));
    return found;
}

// The caller passes the file object in, so one object can read many files in turn. A failed read
// is reported but does not end the test; the matches are copied out before the object can be used
// again.
Found Whole(TWholeTextFile& file, const std::string& path, const std::string& needle) {
    std::vector<TFoundLine> found;
    EXPECT_EQ(file.Read(path), 0) << path;
    FindLinesInText(file.Text(), needle, found);
    return Copied(found);
}

}  // namespace

TEST(WholeTextSearch, GivesTheLinesOfTheLineRulesOnFilesThatTestThem) {
    // These two set up the limit of 255 bytes a line: in a254 + "xz" the x is byte 255, the last
    // one kept, and the z is byte 256, the first one dropped.
    const std::string x300(300, 'x');
    const std::string a254(254, 'a');
    // Lines past the collection's 16,380, each numbered.
    std::string manyLines;
    // Each line names its own index, which makes the cut-off easy to read: the indexes run from 0
    // to 16389, ten more than fit, so "n16379" is the last line that can be found and "n16380"
    // gives nothing.
    for (int i = 0; i < 16390; ++i) manyLines += "n" + std::to_string(i) + "\r\n";
    struct Case {
        const char* name;
        std::string file, needle;
        Found found;
    } cases[] = {
        {"CR LF, lone CR and lone LF",
         "one x\r\ntwo\rthree x\nfour\r\n\r\nx five",
         "X",
         {{0, "one x"}, {2, "three x\nfour"}, {4, "x five"}}},
        {"an LF-only file is one line", "a\nb x\nc\n", "x", {{0, "a\nb x\nc\n"}}},
        {"the LF of a CR LF is in no line", "a\r\nb\r\n\nb", "\nb", {{2, "\nb"}}},
        {"only one LF belongs to the line end", "a\r\n\nx", "\nX", {{1, "\nx"}}},
        {"an LF in the text matches a lone LF", "a\nb\r\na\r\nb", "A\nB", {{0, "a\nb"}}},
        {"a CR never matches", "a\r\nb", "a\r\nb", {}},
        {"a CR alone never matches", "a\r\nb", "\r", {}},
        {"a match up to the 255th byte counts", a254 + "xz\r\n", "x", {{0, a254 + "x"}}},
        {"a match across the 255th byte does not", a254 + "xz\r\nxz", "xz", {{1, "xz"}}},
        {"a match past the 255th byte does not", x300 + "yes\r\n", "yes", {}},
        {"a line of 300 shows as its first 255",
         "q" + x300 + "\r\nnext x",
         "QX",
         {{0, "q" + std::string(254, 'x')}}},
        {"the dropped rest of a long line may end in a lone CR",
         x300 + "\rnext",
         "next",
         {{1, "next"}}},
        {"a needle longer than a line can be", x300, x300, {}},
        {"nothing after a Ctrl-Z", "a x\r\nx\x1a x\r\nx", "x", {{0, "a x"}, {1, "x"}}},
        {"a Ctrl-Z between CR and LF", "ab\r\x1a\nab", "ab", {{0, "ab"}}},
        {"a Ctrl-Z in the dropped rest of a long line",
         x300 + "\x1a\r\nx",
         "x",
         {{0, x300.substr(0, 255)}}},
        {"a Ctrl-Z never matches", "a\x1a", "a\x1a", {}},
        {"matches at the first and the last byte", "xa\r\nbx", "X", {{0, "xa"}, {1, "bx"}}},
        {"a line with many matches is one line", "x x X x\r\nx", "x", {{0, "x x X x"}, {1, "x"}}},
        {"empty lines keep their numbers", "\r\n\r\n\r\nx\r\n\r\nx", "x", {{3, "x"}, {5, "x"}}},
        {"a file of one CR", "\r", "\n", {}},
        {"an empty file", "", "x", {}},
        {"only ASCII letters fold",
         "@ ` [ { \x84 \x8E\r\n`\r\n{\r\n\x8E",
         "`",
         {{0, "@ ` [ { \x84 \x8E"}, {1, "`"}}},
        {"not the code page's letters", "\x84rger\r\n\x8Erger", "\x8E", {{1, "\x8Erger"}}},
        {"the collection holds 16,380 lines",
         manyLines,
         "n1637",
         {{1637, "n1637"},
          {16370, "n16370"},
          {16371, "n16371"},
          {16372, "n16372"},
          {16373, "n16373"},
          {16374, "n16374"},
          {16375, "n16375"},
          {16376, "n16376"},
          {16377, "n16377"},
          {16378, "n16378"},
          {16379, "n16379"}}},
        {"nothing past the 16,380th line", manyLines, "n16380", {}},
        {"nothing up to the file's last line", manyLines, "n16389", {}},
    };
    TipDirectory dir;
    // One object serves all the cases, so text left over from a longer file would show up as a
    // false match in a shorter one, such as the empty file.
    TWholeTextFile file;
    for (const Case& c : cases) {
        dir.Write("TSDOS000.TIP", c.file);
        // Both ways are held against the written-out result, not just against each other, so a
        // mistake they share is noticed too.
        EXPECT_EQ(LineByLine("TSDOS000", c.needle), c.found) << c.name << ", line by line";
        EXPECT_EQ(Whole(file, "TSDOS000.TIP", c.needle), c.found) << c.name << ", whole";
    }
}

TEST(WholeTextSearch, GivesWhatTheLinesGiveOnGeneratedFiles) {
    // Pieces that make line ends of every kind, Ctrl-Z, long lines, letters
    // in both cases and bytes that differ from them by the case bit.
    const std::vector<std::string> pieces = {
        "a",
        "A",
        "b",
        "B",
        "ab",
        "aB",
        "@",
        "`",
        "\x84",
        "\xA4",
        " ",
        "\r",
        "\r",
        "\n",
        "\r\n",
        "\r\n",
        "\n\r",
        std::string(120, 'a'),
        std::string(250, 'b'),
        "\x1A",
    };
    // "@" and "\xA4" differ from "`" and "\x84" by 0x20, just as "A" does from "a", but they are
    // no ASCII letters and must not match each other. The 255 b's are the longest needle a line
    // can hold; a piece of 250 b's needs neighbours to reach it.
    const std::vector<std::string> needles = {
        "a", "B", "ab", "AbA", "@", "a\nb", "\n", "\na", "bbbbbbbb", "\xA4", std::string(255, 'b')};
    // The fixed seed brings the same files on each run, so a failure can be repeated.
    std::mt19937 random(23);
    TipDirectory dir;
    TWholeTextFile file;
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const size_t count = random() % 200;
        for (size_t i = 0; i < count; ++i) {
            // CR and CR LF are listed twice and so come up twice as often. Ctrl-Z is one piece in
            // 20 and is kept one time in four; as it ends the text, more of them would leave
            // little to search behind it.
            const std::string& piece = pieces[random() % pieces.size()];
            // A Ctrl-Z now and then, not in every file.
            if (piece == "\x1A" && random() % 4) continue;
            text += piece;
        }
        dir.Write("TSDOS000.TIP", text);
        // A fresh copy each round keeps needles cut from earlier files out. The cut ones are 1 to
        // 12 bytes long, fewer at the end of the text; an empty text is skipped, as there is no
        // position to draw from it.
        std::vector<std::string> tried = needles;
        // Pieces of the file itself, up to a line end and across it.
        for (int k = 0; k < 4 && !text.empty(); ++k)
            tried.push_back(text.substr(random() % text.size(), 1 + random() % 12));
        // The line by line result is the reference here, since generated files have no written-out
        // answer. The first mismatch ends the test and prints the file and the needle with their
        // control bytes readable.
        for (const std::string& needle : tried)
            ASSERT_EQ(Whole(file, "TSDOS000.TIP", needle), LineByLine("TSDOS000", needle))
                << "file " << testing::PrintToString(text) << ", needle "
                << testing::PrintToString(needle);
    }
}

TEST(WholeTextSearch, TheCollectionSearchGivesEveryTipWhatItsLinesGive) {
    TipDirectory dir;
    // A large tip first, so that the smaller ones after it reuse its buffer.
    std::string large;
    for (int i = 0; i < 4000; ++i) large += "line " + std::to_string(i) + " of CHKDSK\r\n";
    dir.Write("TSDOS000.TIP", large);
    dir.Write("TSDOS001.TIP", "chkdsk /f\r\nnothing");
    dir.Write("TSDOS002.TIP", "");
    // The line ends at the Ctrl-Z. The count would be one with or without the rest, so it is the
    // comparison of texts that notices a search running on too far.
    dir.Write("TSSPR000.TIP", "no match\r\nCHKDSK at the end\x1A chkdsk");
    // A folder under a tip's name is there but cannot be read as a file; both ways have to report
    // the same status for it.
    std::filesystem::create_directory(dir.Path() / "TSSPR001.TIP");
    dir.Write("TSHLP000.TIP", "help on chkdsk");
    int visited = 0;
    SearchCollection("chkdsk", [&](const TTipSearch& s) {
        ++visited;
        TLineCollection lines(5, 5);
        TTipText byLines = LoadTipLines(s.tip.baseName, lines);
        EXPECT_EQ(s.path, byLines.path);
        EXPECT_EQ(s.status, byLines.status) << s.tip.baseName;
        EXPECT_EQ(Copied(s.matching), LineByLine(s.tip.baseName, "chkdsk")) << s.tip.baseName;
    });
    // Tips without a match are visited as well, such as the empty TSDOS002, and not only the four
    // found below.
    EXPECT_EQ(visited, static_cast<int>(CatalogueTips().size()));
    std::vector<TFoundTip> tips = FindInCollection("CHKDSK");
    // An assertion that ends the test, because the lines below index up to tips[3].
    ASSERT_EQ(tips.size(), 4u);
    EXPECT_EQ(tips[0].tip->baseName, "TSDOS000");
    // Each of the 4000 lines holds the word once, in the same case as this needle; the lower-case
    // tips are found through folding.
    EXPECT_EQ(tips[0].matchingLines, 4000);
    EXPECT_EQ(tips[1].matchingLines, 1);
    EXPECT_EQ(tips[2].tip->baseName, "TSSPR000");
    EXPECT_EQ(tips[2].matchingLines, 1);
    EXPECT_EQ(tips[3].tip->baseName, "TSHLP000");
}
