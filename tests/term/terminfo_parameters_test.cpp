// The capabilities the screen driver fills in with parameters, as tinfo's
// tparm fills them in, for every terminal type at hand.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "term/terminal_description.h"
#include "tinfo_reference.h"

TEST(TerminfoParameters, FilledInAsTinfoFillsThemIn) {
    const char* types[] = {
        "xterm-256color", "xterm", "xterm-r6",     "vt100", "vt220",  "vt52",       "linux",
        "screen",         "tmux",  "rxvt-unicode", "Eterm", "ansi",   "pcansi",     "cygwin",
        "hurd",           "sun",   "cons25",       "mach",  "wsvt25", "xterm-kitty"};
    const std::pair<int, int> parameters[] = {{0, 0},   {1, 2},    {24, 79}, {59, 199},
                                              {7, 130}, {99, 299}, {2, 1000}};
    int compared = 0;
    for (const char* type : types) {
        term::Description d;
        if (term::Describe(type, d) != term::Refusal::kNone) continue;
        for (const std::string* capability :
             {&d.cursorAddress, &d.scrollRegion, &d.scrollForwardBy, &d.scrollReverseBy,
              &d.moveRight, &d.repeatAfterGlyph}) {
            for (const auto& [first, second] : parameters) {
                EXPECT_EQ(term::WithParameters(*capability, first, second),
                          FilledInByTinfo(*capability, first, second))
                    << type << " " << testing::PrintToString(*capability) << " " << first << ","
                    << second;
                ++compared;
            }
        }
        EXPECT_EQ(d.MoveTo(3, 4), FilledInByTinfo(d.cursorAddress, 3, 4)) << type;
    }
    // xterm, vt100 and linux at least are on every machine with terminfo.
    EXPECT_GE(compared, 3 * 6 * 7);
}
