// Telling what the terminal is: adapter detection, the answers to the
// capability question, and how the picture is laid out.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "graphics/adapter_detection.h"
#include "graphics/graph_constants.h"
#include "graphics/reply_splitter.h"
#include "graphics/terminal_picture.h"
#include "graphics/terminal_query.h"

namespace {

TEST(AdapterDetection, TerminalTraitsDecideTheAdapter) {
    struct Case {
        TerminalTraits traits;
        int adapter;
    };
    const Case cases[] = {
        {{false, "xterm-256color", false, 256}, grNotDetected},  // not a terminal
        {{true, "", false, 256}, grNotDetected},                 // TERM unset
        {{true, "dumb", false, 0}, grNotDetected},
        {{true, "xterm-256color", false, 256}, VGA},
        {{true, "linux", false, 8}, VGA},
        {{true, "vt100", false, 0}, HercMono},            // no colours
        {{true, "xterm-256color", true, 256}, HercMono},  // NO_COLOR
    };
    for (const Case& c : cases)
        EXPECT_EQ(AdapterForTerminal(c.traits), c.adapter)
            << c.traits.term << " " << c.traits.no_color;
}

std::string Keys(const std::deque<uint8_t>& keys) {
    return {keys.begin(), keys.end()};
}

TEST(ReplySplitter, AnswersAreTakenOutAndKeysKeptInOrder) {
    ReplySplitter splitter;
    std::deque<uint8_t> keys;
    const std::string input =
        "a\x1b[?2;0;1000;800S"  // sixel geometry
        "b\x1b[>84;0;0c"        // secondary attributes (tmux)
        "\x1b[A"                // an arrow key
        "\x1b[?62;4;22c"        // primary attributes with sixel
        "z";
    splitter.Feed({reinterpret_cast<const uint8_t*>(input.data()), input.size()}, keys);
    EXPECT_EQ(Keys(keys), "ab\x1b[Az");
    const TerminalReplies& replies = splitter.Replies();
    ASSERT_TRUE(replies.primary_attributes);
    EXPECT_EQ(*replies.primary_attributes, (std::vector<int>{62, 4, 22}));
    ASSERT_TRUE(replies.secondary_attributes);
    EXPECT_EQ(replies.secondary_attributes->front(), 84);
    ASSERT_TRUE(replies.sixel_geometry);
    EXPECT_EQ(*replies.sixel_geometry, (std::pair{1000, 800}));
    EXPECT_FALSE(splitter.HasPending());
}

TEST(ReplySplitter, AnAnswerSplitAcrossReadsIsStillAnAnswer) {
    const std::string input = "\x1b[?64;1;2;4;6c";
    for (size_t cut = 1; cut < input.size(); ++cut) {
        ReplySplitter splitter;
        std::deque<uint8_t> keys;
        const auto* bytes = reinterpret_cast<const uint8_t*>(input.data());
        splitter.Feed({bytes, cut}, keys);
        EXPECT_TRUE(splitter.HasPending());
        splitter.Feed({bytes + cut, input.size() - cut}, keys);
        EXPECT_TRUE(keys.empty()) << cut;
        EXPECT_TRUE(splitter.Replies().primary_attributes) << cut;
    }
}

TEST(ReplySplitter, AloneEscapeWaitsUntilReleasedAndOtherSequencesAreKeys) {
    ReplySplitter splitter;
    std::deque<uint8_t> keys;
    const uint8_t escape = 0x1b;
    splitter.Feed({&escape, 1}, keys);
    EXPECT_TRUE(keys.empty());
    EXPECT_TRUE(splitter.HasPending());
    splitter.ReleasePending(keys);
    EXPECT_EQ(Keys(keys), "\x1b");

    keys.clear();
    const std::string others = "\x1b\x1b[?1;2x\x1bOP\x1b[?2;3;0S";
    splitter.Feed({reinterpret_cast<const uint8_t*>(others.data()), others.size()}, keys);
    EXPECT_EQ(Keys(keys), "\x1b\x1b[?1;2x\x1bOP") << "escape twice, a wrong final, F1";
    EXPECT_FALSE(splitter.Replies().sixel_geometry) << "a failed geometry answer";
    EXPECT_FALSE(splitter.Replies().primary_attributes);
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
        TerminalReplies replies;
        replies.primary_attributes = c.primary;
        if (!c.secondary.empty()) replies.secondary_attributes = c.secondary;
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
