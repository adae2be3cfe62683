#include "textui/dos_wildcard.h"

#include <gtest/gtest.h>

namespace {

struct WildcardCase {
    const char* pattern;
    const char* name;
    bool matches;
};

TEST(DosWildcard, MatchesAsDosUsersExpect) {
    const WildcardCase cases[] = {
        // "*.*" and "*" take every name, with or without a dot.
        {"*.*", "README", true},
        {"*.*", "listing.txt", true},
        {"*.*", "archive.tar.gz", true},
        {"*", "README", true},
        {"*", "a.b", true},
        // Extensions, in either case.
        {"*.BAT", "AUTOEXEC.BAT", true},
        {"*.BAT", "autoexec.bat", true},
        {"*.bat", "AUTOEXEC.BAT", true},
        {"*.BAT", "AUTOEXEC.BAK", false},
        {"*.BAT", "BAT", false},
        {"*.BAT", "X.BATCH", false},
        {"*.gz", "archive.tar.gz", true},
        // '?' stands for exactly one character.
        {"TS???000.TIP", "TSDOS000.TIP", true},
        {"TS???000.TIP", "TSDO000.TIP", false},
        {"A?", "A", false},
        {"A?", "AB", true},
        {"?", "", false},
        // A trailing ".*" also takes a bare name; a trailing "." only bare names.
        {"NOTES.*", "NOTES", true},
        {"NOTES.*", "NOTES.TXT", true},
        {"NOTES.*", "NOTESX", false},
        {"*.", "README", true},
        {"*.", "READ.ME", false},
        // Stars anywhere, with backtracking.
        {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},
        {"*x*", "abc", false},
        {"**", "", true},
        {"", "", true},
        {"", "a", false},
        // Bytes above 127 compare as they are.
        {"\x82t\x82.*", "\x82t\x82", true},
        {"\x82*", "\x90", false},
    };
    for (const WildcardCase& c : cases)
        EXPECT_EQ(MatchesDosWildcard(c.pattern, c.name), c.matches)
            << c.pattern << " vs " << c.name;
}

TEST(DosWildcard, HasWildcardSeesStarAndQuestionMark) {
    EXPECT_TRUE(HasWildcard("*.BAT"));
    EXPECT_TRUE(HasWildcard("A?.TXT"));
    EXPECT_FALSE(HasWildcard("listing.txt"));
    EXPECT_FALSE(HasWildcard(""));
}

}  // namespace
