// Telling what the terminal is: adapter detection, the answers to the
// capability question, and which picture output it gets.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "graphics/adapter_detection.h"
#include "graphics/graph_constants.h"
#include "graphics/picture_fit.h"
#include "graphics/terminal_picture.h"
#include "graphics/terminal_query.h"

namespace {

TEST(AdapterDetection, TerminalTraitsDecideTheAdapter) {
    using term::ColourDepth;
    using term::Refusal;
    struct Case {
        bool is_terminal;
        Refusal refusal;
        ColourDepth colours;
        int adapter;
    };
    const Case cases[] = {
        {false, Refusal::kNone, ColourDepth::kIndexed, grNotDetected},            // not a terminal
        {true, Refusal::kNoType, ColourDepth::kNone, grNotDetected},              // TERM unset
        {true, Refusal::kNoCursorAddressing, ColourDepth::kNone, grNotDetected},  // dumb
        {true, Refusal::kUnknownType, ColourDepth::kNone, grNotDetected},
        {true, Refusal::kNone, ColourDepth::kIndexed, VGA},
        {true, Refusal::kNone, ColourDepth::kAnsi8, VGA},      // the Linux console
        {true, Refusal::kNone, ColourDepth::kDirect, VGA},     // vt100 with COLORTERM=truecolor
        {true, Refusal::kNone, ColourDepth::kNone, HercMono},  // no colours, or NO_COLOR
    };
    for (const Case& c : cases) {
        TerminalTraits traits;
        traits.is_terminal = c.is_terminal;
        traits.refusal = c.refusal;
        traits.colours = c.colours;
        EXPECT_EQ(AdapterForTerminal(traits), c.adapter)
            << static_cast<int>(c.refusal) << " " << static_cast<int>(c.colours);
    }
}

TEST(TerminalAbilities, SixelOnlyFromAFourAmongTheFeaturesAndNeverInTmux) {
    struct Case {
        std::vector<int> primary;
        std::vector<int> secondary;
        bool tmux_env;
        bool sixel, tmux;
    };
    const Case cases[] = {
        {{62, 4, 22}, {1, 2}, false, true, false},
        {{64, 1, 2, 6, 9, 15, 22}, {41, 3}, false, false, false},  // xterm without sixel
        {{4, 6}, {}, false, false, false},                         // a VT132: 4 is its class
        {{62, 4}, {84, 0, 0}, false, false, true},                 // tmux by its answer
        {{62, 4}, {1, 2}, true, false, true},                      // tmux by TMUX
    };
    for (const Case& c : cases) {
        TTerminalReplies replies;
        replies.primaryAttributes = c.primary;
        if (!c.secondary.empty()) replies.secondaryAttributes = c.secondary;
        const TerminalAbilities abilities = AbilitiesFromReplies(replies, c.tmux_env);
        EXPECT_EQ(abilities.sixel, c.sixel) << c.primary.front();
        EXPECT_EQ(abilities.inside_tmux, c.tmux) << c.primary.front();
    }
    EXPECT_FALSE(AbilitiesFromReplies({}, false).sixel) << "no answer at all";
}

// A window of 100 x 35 cells of 6 x 12 pixels unless a case says otherwise.
TEST(PictureChoice, TheTerminalsOwnImagesWhereItTakesThemElseSymbols) {
    using term::Charset;
    using term::ColourDepth;
    using F = PictureFormat;
    struct Case {
        const char* what;
        bool sixel;
        bool tmux;
        const char* term;
        const char* program;
        bool kitty_window;
        TerminalGeometry geometry;
        F format;
    };
    const TerminalGeometry window{100, 35, 600, 420};
    const TerminalGeometry no_pixels{100, 35, 0, 0};
    const Case cases[] = {
        {"sixel in the attributes", true, false, "xterm", "", false, window, F::kSixel},
        {"no sixel", false, false, "xterm-256color", "", false, window, F::kSymbols},
        {"sixel without the pixel size", true, false, "xterm", "", false, no_pixels, F::kSymbols},
        {"kitty by TERM", false, false, "xterm-kitty", "", false, window, F::kKitty},
        {"kitty by its window id", false, false, "xterm-256color", "", true, window, F::kKitty},
        {"WezTerm", true, false, "xterm-256color", "WezTerm", false, window, F::kKitty},
        {"ghostty", false, false, "xterm-ghostty", "ghostty", false, window, F::kKitty},
        {"kitty without the pixel size", false, false, "xterm-kitty", "", false, no_pixels,
         F::kSymbols},
        {"iTerm2", false, false, "xterm-256color", "iTerm.app", false, window, F::kIterm2},
        {"tmux, inside kitty", true, true, "tmux-256color", "tmux", true, window, F::kSymbols},
        {"tmux by its answer only", true, true, "xterm", "", false, window, F::kSymbols},
        {"tmux by TERM only", true, false, "tmux-256color", "", false, window, F::kSymbols},
        {"screen", true, false, "screen.xterm-256color", "iTerm.app", false, window, F::kSymbols},
    };
    for (const Case& c : cases) {
        DisplayFacts facts;
        facts.sixel = c.sixel;
        facts.inside_tmux = c.tmux;
        facts.term = c.term;
        facts.term_program = c.program;
        facts.kitty_window = c.kitty_window;
        facts.colours = ColourDepth::kDirect;
        facts.charset = Charset::kUtf8;
        facts.geometry = c.geometry;
        const PictureRequest request = ChoosePicture(facts);
        EXPECT_EQ(request.format, c.format) << c.what;
        EXPECT_EQ(request.space, (PictureArea{0, 0, 100, 35})) << c.what;
        EXPECT_EQ(request.cell_width, c.geometry.pixel_width / 100) << c.what;
        EXPECT_EQ(request.cell_height, c.geometry.pixel_height / 35) << c.what;
    }
}

TEST(PictureChoice, SymbolsTakeTheColoursAndCharactersOfTheTerminal) {
    using term::ColourDepth;
    struct Case {
        ColourDepth depth;
        term::Charset charset;
        ::ColourDepth colours;
        bool utf8;
    };
    const Case cases[] = {
        {ColourDepth::kDirect, term::Charset::kUtf8, ::ColourDepth::kDirect, true},
        {ColourDepth::kIndexed, term::Charset::kUtf8, ::ColourDepth::k256, true},
        {ColourDepth::kAnsi16, term::Charset::kAscii, ::ColourDepth::k16, false},
        {ColourDepth::kAnsi8, term::Charset::kUtf8, ::ColourDepth::k8, true},
        {ColourDepth::kNone, term::Charset::kAscii, ::ColourDepth::kNone, false},
    };
    for (const Case& c : cases) {
        DisplayFacts facts;
        facts.term = "xterm";
        facts.colours = c.depth;
        facts.charset = c.charset;
        const PictureRequest request = ChoosePicture(facts);
        EXPECT_EQ(request.format, PictureFormat::kSymbols);
        EXPECT_EQ(request.colours, c.colours) << static_cast<int>(c.depth);
        EXPECT_EQ(request.utf8, c.utf8) << static_cast<int>(c.depth);
        EXPECT_EQ(request.space, (PictureArea{0, 0, 80, 24})) << "the usual size when unknown";
    }
}

// The image is no larger than the terminal's largest sixel image, centred
// in the window; without a limit (or with one of nothing) the window's
// pixels and the budget decide.
TEST(PictureChoice, SixelKeepsWithinTheTerminalsLargestImage) {
    DisplayFacts facts;
    facts.sixel = true;
    facts.term = "xterm";
    facts.geometry = {200, 60, 2000, 1200};
    struct Case {
        std::optional<std::pair<int, int>> limit;
        int width, height;  // of the EGA screen's image
        PictureArea area;
    };
    const Case cases[] = {
        {std::nullopt, 1400, 1050, {30, 3, 140, 53}},
        {std::pair{0, 0}, 1400, 1050, {30, 3, 140, 53}},
        {std::pair{1000, 1000}, 1000, 750, {50, 10, 100, 38}},
        {std::pair{4000, 4000}, 1400, 1050, {30, 3, 140, 53}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit ? c.limit->first : -1);
        facts.sixel_limit = c.limit;
        const PictureRequest request = ChoosePicture(facts);
        EXPECT_EQ(request.format, PictureFormat::kSixel);
        EXPECT_EQ(request.space, (PictureArea{0, 0, 200, 60}));
        const RenderedPicture fitted = FitPicture(640, 350, request);
        EXPECT_EQ(fitted.format, PictureFormat::kSixel);
        EXPECT_EQ(fitted.pixel_width, c.width);
        EXPECT_EQ(fitted.pixel_height, c.height);
        EXPECT_EQ(fitted.area, c.area);
    }
}

}  // namespace
