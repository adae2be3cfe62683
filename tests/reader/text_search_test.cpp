#include "find/text_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

struct Lines {
    explicit Lines(const std::vector<std::string>& texts) {
        for (const std::string& t : texts) lines.Append(t);
    }
    TLineCollection lines{5, 5};
};

}  // namespace

TEST(TextSearch, MatchesAnywhereWithAsciiLettersInEitherCase) {
    const size_t none = std::string_view::npos;
    struct Case {
        std::string line, needle;
        size_t from, at;
    } cases[] = {
        {"Run CHKDSK /F", "chkdsk", 0, 4},
        {"run chkdsk", "ChKdSk", 0, 4},
        {"chkdsk chkdsk", "CHKDSK", 1, 7},
        {"abc", "abc", 0, 0},
        {"ab", "abc", 0, none},
        {"abc", "", 0, none},
        // Only ASCII letters fold: CP437 0x84 (a umlaut) is not 0x8E (A umlaut).
        {"\x84rger", "\x8E", 0, none},
        {"\x84rger", "\x84R", 0, 0},
        {"[x]", "{X}", 0, none},
        {std::string("a\0b", 3), std::string("\0B", 2), 0, 1},
        {"\xC9\xCD\xBB", "\xCD", 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindIgnoringCase(c.line, c.needle, c.from), c.at) << c.line << " / " << c.needle;
}

// The search passes over eight bytes at a time and compares only where the
// needle's first and last byte fit: against a plain byte-by-byte search, at
// every start, over letters and the non-letters that differ from them or
// from each other by the case bit alone.
TEST(TextSearch, FindsWhatAPlainSearchFindsAtEveryPlace) {
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    auto plain = [&](std::string_view text, std::string_view needle, size_t from) {
        if (needle.empty()) return std::string_view::npos;
        for (size_t i = from; i + needle.size() <= text.size(); ++i) {
            size_t k = 0;
            while (k < needle.size() && fold(text[i + k]) == fold(needle[k])) ++k;
            if (k == needle.size()) return i;
        }
        return std::string_view::npos;
    };
    const std::string alphabet = std::string("aAbBzZ@`[{\xC1\xE1\x80") + '\0';
    std::mt19937 random(23);
    auto pick = [&] { return alphabet[random() % alphabet.size()]; };
    for (int round = 0; round < 4000; ++round) {
        std::string text(random() % 40, ' ');
        for (char& c : text) c = pick();
        std::string needle(1 + random() % 4, ' ');
        for (char& c : needle) c = pick();
        // Often a piece of the text itself, in another case here and there.
        if (round % 2 && !text.empty()) {
            size_t at = random() % text.size();
            needle = text.substr(at, 1 + random() % 6);
            for (char& c : needle)
                if (random() % 2 && fold(c) != c) c = fold(c);
        }
        for (size_t from = 0; from <= text.size() + 1; ++from)
            ASSERT_EQ(FindIgnoringCase(text, needle, from), plain(text, needle, from))
                << "text " << testing::PrintToString(text) << ", needle "
                << testing::PrintToString(needle) << ", from " << from;
    }
    EXPECT_EQ(FindIgnoringCase("abc", "c", std::string_view::npos), std::string_view::npos);
}

TEST(TextSearch, MatchingLinesAndStepsForwardsAndBackwardsRoundTheEnds) {
    Lines l({"one x", "", "two", "x and x", "three"});
    EXPECT_EQ(MatchingLines(l.lines, "X"), (std::vector<int>{0, 3}));
    struct Step {
        bool forwards;
        TTextPos at, result;
    } steps[] = {
        {true, {0, 0}, {0, 4}},  {true, {0, 5}, {3, 0}},   {true, {3, 1}, {3, 6}},
        {true, {3, 7}, {0, 4}},  {true, {4, 0}, {0, 4}},   {false, {3, 6}, {3, 0}},
        {false, {3, 0}, {0, 4}}, {false, {0, 4}, {3, 6}},  {false, {1, 0}, {0, 4}},
        {true, {-1, 0}, {0, 4}}, {false, {-1, 0}, {3, 6}}, {true, {99, 0}, {0, 4}},
    };
    for (const Step& s : steps) {
        auto m = s.forwards ? NextMatch(l.lines, "x", s.at) : PreviousMatch(l.lines, "x", s.at);
        ASSERT_TRUE(m.has_value()) << s.at.line << ":" << s.at.column;
        EXPECT_EQ(*m, s.result) << (s.forwards ? "next from " : "previous before ") << s.at.line
                                << ":" << s.at.column;
    }
    // A single match is found again from itself, both ways.
    Lines one({"only here"});
    EXPECT_EQ(NextMatch(one.lines, "here", {0, 6}), (TTextPos{0, 5}));
    EXPECT_EQ(PreviousMatch(one.lines, "here", {0, 5}), (TTextPos{0, 5}));
    EXPECT_FALSE(NextMatch(l.lines, "absent", {0, 0}));
    EXPECT_FALSE(PreviousMatch(Lines({}).lines, "x", {0, 0}));
}
