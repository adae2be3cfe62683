// Driver and font blocks: what they hold, and that registration refuses a
// damaged block with a negative result.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "graphics/blocks/driver_block.h"
#include "graphics/blocks/font_block.h"
#include "graphics/builtin_drivers.h"
#include "graphics/builtin_fonts.h"
#include "graphics/graph.h"

namespace {

using Block = std::vector<uint8_t>;

// The damages edit their block in place, so each case works on a copy of its own and the built-in
// block behind the span stays whole for the next one.
Block Copy(std::span<const uint8_t> block) {
    return {block.begin(), block.end()};
}

TEST(DriverBlocks, BuiltinDriversServeTheirAdaptersAndModes) {
    struct Expected {
        std::span<const uint8_t> block;
        const char* name;
        int adapter, mode, width, height, planes;
    };
    // EGAVGA appears twice because one block serves two adapters, so a mode is looked up by
    // adapter and mode number together.
    const Expected cases[] = {
        {HercDriver(), "HERC", HercMono, HercMonoHi, 720, 348, 1},
        {EgaVgaDriver(), "EGAVGA", EGA, EGAHi, 640, 350, 4},
        {EgaVgaDriver(), "EGAVGA", VGA, VGAHi, 640, 480, 4},
        {CgaDriver(), "CGA", CGA, CGAHi, 640, 200, 1},
    };
    for (const Expected& expected : cases) {
        const auto driver = DecodeDriverBlock(expected.block);
        ASSERT_TRUE(driver) << expected.name;
        EXPECT_EQ(driver->name, expected.name);
        // A mode missing from the block would run none of the size checks in the loop and pass
        // unnoticed; this flag turns that into a failure.
        bool found = false;
        for (const DriverMode& mode : driver->modes) {
            if (mode.adapter != expected.adapter || mode.mode != expected.mode) continue;
            found = true;
            EXPECT_EQ(mode.width, expected.width) << expected.name;
            EXPECT_EQ(mode.height, expected.height) << expected.name;
            EXPECT_EQ(mode.planes, expected.planes) << expected.name;
        }
        EXPECT_TRUE(found) << expected.name << " mode " << expected.mode;
    }
}

TEST(DriverBlocks, RegistrationGivesTheDriverNumber) {
    EXPECT_EQ(registerdriver(HercDriver()), HercMono);
    // The block also holds VGA modes, but its registration answers with the EGA number alone.
    EXPECT_EQ(registerdriver(EgaVgaDriver()), EGA);
    EXPECT_EQ(registerdriver(CgaDriver()), CGA);
    EXPECT_EQ(registerfont(TriplexFontBlock()), TriplexFont);
    EXPECT_EQ(graphresult(), grOk);
}

struct Damage {
    const char* what;
    std::function<void(Block&)> apply;
};

// Shared by the driver and the font tests, so the edits assume only a block longer than 12 bytes
// whose version byte is not already 9. The XOR edits change their byte whatever it held. The list
// is built on the first call and handed out by reference.
const std::vector<Damage>& Damages() {
    static const std::vector<Damage> kDamages = {
        {"empty", [](Block& b) { b.clear(); }},
        {"truncated", [](Block& b) { b.resize(b.size() - 5); }},
        {"one more byte", [](Block& b) { b.push_back(0); }},
        {"signature", [](Block& b) { b[0] ^= 0x20; }},
        {"version", [](Block& b) { b[4] = 9; }},
        {"a flipped bit in the middle", [](Block& b) { b[b.size() / 2] ^= 0x10; }},
        {"checksum", [](Block& b) { b.back() ^= 1; }},
        {"only a header", [](Block& b) { b.resize(12); }},
    };
    return kDamages;
}

TEST(DriverBlocks, DamagedDriverBlocksAreRefused) {
    for (const auto& driver : {HercDriver(), EgaVgaDriver(), CgaDriver()}) {
        for (const Damage& damage : Damages()) {
            Block block = Copy(driver);
            damage.apply(block);
            EXPECT_LT(registerdriver(block), 0) << damage.what;
            // The return value is only checked to be negative; the exact reason is read here,
            // before the next registration can replace it.
            EXPECT_EQ(graphresult(), grInvalidDriver) << damage.what;
        }
    }
}

// Each fault is put into the mode before encoding, so the block around it is well formed and the
// refusal has to come from the check of the values. 64, for instance, is one past the six bits of
// an EGA colour, 0 to 63.
TEST(DriverBlocks, ModeRecordsOutOfRangeAreRefusedEvenWhenSealed) {
    DriverMode mode{EGA, EGAHi, 640, 350, 4, PaletteKind::kEga, {}};
    const std::vector<std::pair<const char*, std::function<void(DriverMode&)>>> faults = {
        {"three planes", [](DriverMode& m) { m.planes = 3; }},
        {"no width", [](DriverMode& m) { m.width = 0; }},
        {"huge height", [](DriverMode& m) { m.height = 60000; }},
        {"palette colour 64", [](DriverMode& m) { m.palette[3] = 64; }},
        {"palette kind", [](DriverMode& m) { m.palette_kind = static_cast<PaletteKind>(7); }},
    };
    // The unbroken mode must decode, or the refusals below would prove nothing about the faults.
    EXPECT_TRUE(DecodeDriverBlock(EncodeDriverBlock({"TEST", {mode}})));
    for (const auto& [what, fault] : faults) {
        DriverMode broken = mode;
        fault(broken);
        EXPECT_FALSE(DecodeDriverBlock(EncodeDriverBlock({"TEST", {broken}}))) << what;
    }
    EXPECT_LT(registerdriver(EncodeDriverBlock({"EMPTY", {}})), 0) << "a driver without modes";
}

TEST(FontBlocks, TriplexBlockNamesTripAndHoldsEveryPrintableCharacter) {
    const auto font = DecodeFontBlock(TriplexFontBlock());
    ASSERT_TRUE(font);
    // The name is checked in the raw block too, at bytes 6 to 9, apart from what the decoder makes
    // of it.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(TriplexFontBlock().data()) + 6, 4), "TRIP");
    EXPECT_EQ(font->name, "TRIP");
    EXPECT_EQ(font->first_char, ' ');
    // From ' ' (32) to '~' (126) there are 126 - 32 + 1 = 95 characters.
    EXPECT_GE(font->glyphs.size(), 95u);
    EXPECT_EQ(font->cap_height, 21);  // Hershey capitals: 21 units
    EXPECT_TRUE(font->glyphs[0].strokes.empty()) << "space";
    EXPECT_GT(font->glyphs[0].advance, 0) << "space";
    // Glyphs are indexed from the first character, the space: '!' is glyph 1 and '~' glyph 94.
    for (char c = '!'; c <= '~'; ++c)
        EXPECT_FALSE(font->glyphs[static_cast<size_t>(c - ' ')].strokes.empty()) << c;
}

TEST(FontBlocks, EncodingRoundTrips) {
    StrokeFontData font{"TEST", 'A', 10, 3, {}};
    // Strokes of three and two points, some with negative coordinates, then a glyph with no
    // strokes: the lengths and signs must all survive.
    font.glyphs.push_back({8, {{{0, 0}, {4, -10}, {8, 0}}, {{2, -4}, {6, -4}}}});
    font.glyphs.push_back({5, {}});
    EXPECT_EQ(DecodeFontBlock(EncodeFontBlock(font)), font);
}

TEST(FontBlocks, DamagedFontBlocksAreRefused) {
    for (const Damage& damage : Damages()) {
        Block block = Copy(TriplexFontBlock());
        damage.apply(block);
        EXPECT_LT(registerfont(block), 0) << damage.what;
        EXPECT_EQ(graphresult(), grInvalidFont) << damage.what;
    }
}

// The block itself is sound and only its name matches no font, which gives a different code from a
// damaged block's grInvalidFont.
TEST(FontBlocks, AFontOfAnUnknownNameHasNoNumber) {
    StrokeFontData font{"ODDS", ' ', 10, 3, {{5, {}}}};
    EXPECT_EQ(registerfont(EncodeFontBlock(font)), grInvalidFontNum);
}

}  // namespace
