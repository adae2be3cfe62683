// Telling what the terminal is: adapter detection, the answers to the
// capability question, and how the picture is laid out.
#include <gtest/gtest.h>

#include <string>

#include "graphics/adapter_detection.h"
#include "graphics/graph_constants.h"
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

TEST(PicturePlan, SixelWhenTheMonitorShapedPictureFitsThePixels) {
    TerminalAbilities sixel;
    sixel.sixel = true;
    struct Case {
        TerminalAbilities abilities;
        TerminalGeometry geometry;
        int width;
        bool use_sixel;
    };
    TerminalAbilities limited = sixel;
    limited.sixel_geometry = std::pair{600, 1000};
    const Case cases[] = {
        {sixel, {100, 40, 1000, 800}, 640, true},
        {sixel, {100, 40, 1000, 490}, 640, false},  // 480 rows and a spare text row do not fit
        {sixel, {100, 40, 700, 800}, 720, false},
        {sixel, {80, 24, 0, 0}, 640, false},  // pixel size unknown
        {TerminalAbilities{}, {100, 40, 1000, 800}, 640, false},
        {limited, {100, 40, 1000, 800}, 640, false},  // larger than the terminal's sixel limit
    };
    for (const Case& c : cases) {
        const PicturePlan plan = PlanPicture(c.width, 350, c.abilities, c.geometry);
        EXPECT_EQ(plan.sixel, c.use_sixel)
            << c.geometry.pixel_width << "x" << c.geometry.pixel_height;
    }
    const PicturePlan centred = PlanPicture(640, 350, sixel, {100, 40, 1000, 800});
    EXPECT_EQ(centred.sixel_height, 480);
    EXPECT_EQ(centred.sixel_column, (1000 - 640) / 2 / 10);
    EXPECT_EQ(centred.sixel_row, (800 - 20 - 480) / 2 / 20);
}

TEST(PicturePlan, CellsKeepTheMonitorShapeCentredInTheTerminal) {
    struct Case {
        TerminalGeometry geometry;
        CellArea area;
    };
    const Case cases[] = {
        {{80, 24, 0, 0}, {8, 0, 64, 24}},  // cells twice as high as wide
        {{200, 30, 0, 0}, {60, 0, 80, 30}},
        {{40, 50, 0, 0}, {0, 17, 40, 15}},        // narrow: width decides
        {{100, 30, 1000, 600}, {10, 0, 80, 30}},  // cells 10 x 20 from the pixel size
        {{100, 50, 1000, 500}, {16, 0, 67, 50}},  // square cells
    };
    for (const Case& c : cases) {
        const CellArea area = PlanPicture(640, 350, TerminalAbilities{}, c.geometry).cells;
        EXPECT_EQ(area.left, c.area.left) << c.geometry.columns << "x" << c.geometry.rows;
        EXPECT_EQ(area.top, c.area.top) << c.geometry.columns << "x" << c.geometry.rows;
        EXPECT_EQ(area.columns, c.area.columns) << c.geometry.columns << "x" << c.geometry.rows;
        EXPECT_EQ(area.rows, c.area.rows) << c.geometry.columns << "x" << c.geometry.rows;
    }
}

}  // namespace
