// Modes, detection, results and colours of the graphics library.
#include <functional>
#include <utility>
#include <vector>

#include "graphics/palette.h"
#include "graphics_test_support.h"

namespace {

// Checks the library's modes, adapter detection, error results and colours on a device in memory.
// A test usually enters a mode, makes library calls and then looks at the pixels and colours that
// Shown presents. Errors travel through one stored result: a failing call sets it, graphresult
// returns and clears it, and closegraph and the setting-up calls clear it too. Tests that go
// through several modes close each one before entering the next.
class GraphMode : public MemoryScreenTest {};

TEST_F(GraphMode, EachModeHasItsSizeAndColours) {
    struct Case {
        int driver, mode, maxx, maxy, maxcolor;
    };
    for (const Case& c : {Case{EGA, EGAHi, 639, 349, 15}, Case{EGA, EGALo, 639, 199, 15},
                          Case{VGA, VGAHi, 639, 479, 15}, Case{HercMono, HercMonoHi, 719, 347, 1},
                          Case{CGA, CGAHi, 639, 199, 1}}) {
        Enter(c.driver, c.mode);
        EXPECT_EQ(getmaxx(), c.maxx) << c.driver << "/" << c.mode;
        EXPECT_EQ(getmaxy(), c.maxy) << c.driver << "/" << c.mode;
        EXPECT_EQ(getmaxcolor(), c.maxcolor) << c.driver << "/" << c.mode;
        const ShownScreen& shown = Shown();
        EXPECT_EQ(shown.pixels.Width(), c.maxx + 1);
        EXPECT_EQ(shown.pixels.Height(), c.maxy + 1);
        closegraph();
    }
    // Five cases ran, and each one opened and closed the device once.
    EXPECT_EQ(device_.Opens(), 5);
    EXPECT_EQ(device_.Closes(), 5);
}

TEST_F(GraphMode, InitgraphFailsWithoutADriverOrMode) {
    struct Case {
        int driver, mode, result;
    };
    for (const Case& c : {Case{ATT400, 0, grFileNotFound}, Case{PC3270, 0, grFileNotFound},
                          Case{EGA, 7, grInvalidMode}, Case{HercMono, 1, grInvalidMode}}) {
        // initgraph takes both arguments by reference and writes the error into the driver, so it
        // gets copies of the constant case.
        int driver = c.driver;
        int mode = c.mode;
        initgraph(driver, mode, "");
        EXPECT_EQ(graphresult(), c.result) << c.driver << "/" << c.mode;
        EXPECT_EQ(driver, c.result) << "the driver holds the error";
        EXPECT_EQ(graphresult(), grOk) << "graphresult clears the error";
    }
    // A refused driver or mode is caught before the device is opened, so putimage afterwards finds
    // no graphics started. It reports that even though its block is empty as well.
    EXPECT_EQ(device_.Opens(), 0);
    putimage(0, 0, {}, NormalPut);
    EXPECT_EQ(graphresult(), grNoInitGraph);
}

TEST_F(GraphMode, InitgraphStartsWithTheMaximumColourAndAClearScreen) {
    Enter(EGA, EGAHi);
    const PointType square[] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
    setfillstyle(EmptyFill, 0);
    fillpoly(square);  // outline only, in the drawing colour
    const ShownScreen& shown = Shown();
    // No setcolor call came before, so the 15 on the outline is the starting colour. The inside is
    // 0 from the empty fill.
    EXPECT_EQ(shown.pixels.At(10, 10), 15);
    EXPECT_EQ(shown.pixels.At(15, 15), 0);
    EXPECT_EQ(shown.pixels.At(0, 0), 0);
}

class Detection : public MemoryScreenTest {
  protected:
    // The device reports this value as its adapter in place of the default VGA.
    Detection() : MemoryScreenTest(grNotDetected) {}
};

TEST_F(Detection, NoAdapterIsAnError) {
    // 99 is no answer detectgraph could leave by chance, so the check proves that the driver is
    // written even when detection fails.
    int driver = 99;
    int mode = 99;
    detectgraph(driver, mode);
    EXPECT_EQ(driver, grNotDetected);
    EXPECT_EQ(graphresult(), grNotDetected);
    driver = Detect;
    initgraph(driver, mode, "");
    EXPECT_EQ(graphresult(), grNotDetected);
    EXPECT_EQ(device_.Opens(), 0);
}

TEST_F(GraphMode, DetectionGivesTheAdapterAndItsBestMode) {
    int driver = 0;
    int mode = 0;
    detectgraph(driver, mode);
    EXPECT_EQ(driver, VGA);
    EXPECT_EQ(mode, VGAHi);
    EXPECT_EQ(graphresult(), grOk);
    // Detect makes initgraph look for the adapter itself. The last row, 479, shows that it chose
    // VGAHi.
    driver = Detect;
    initgraph(driver, mode, "");
    EXPECT_EQ(graphresult(), grOk);
    EXPECT_EQ(getmaxy(), 479);
}

TEST(EgaColours, SixtyFourColoursAsRgb) {
    struct Case {
        uint8_t ega;
        Rgb rgb;
    };
    // Bits 0 to 2 add 0xAA to blue, green and red, and bits 3 to 5 add 0x55 to the same three. So
    // 20 = 16 + 4 is red 0xAA with green 0x55, and 57 = 32 + 16 + 8 + 1 brings blue to 0xFF.
    for (const Case& c :
         {Case{0, {0, 0, 0}}, Case{1, {0, 0, 0xAA}}, Case{4, {0xAA, 0, 0}},
          Case{20, {0xAA, 0x55, 0}}, Case{7, {0xAA, 0xAA, 0xAA}}, Case{56, {0x55, 0x55, 0x55}},
          Case{63, {0xFF, 0xFF, 0xFF}}, Case{57, {0x55, 0x55, 0xFF}}}) {
        EXPECT_EQ(EgaColourRgb(c.ega), c.rgb) << int(c.ega);
    }
}

TEST_F(GraphMode, EgaBackgroundTakesTheColourOfAnEntryAndThePaletteChangesEntries) {
    Enter(EGA, EGAHi);
    // The order matters: the background takes the colour entry 15 has at this moment, so entry 0
    // stays white when the next call turns entry 15 black.
    setbkcolor(15);     // entry 0 shows what entry 15 shows: white
    setpalette(15, 0);  // entry 15 black
    setpalette(3, 20);  // entry 3 brown
    const ShownScreen& shown = Shown();
    EXPECT_EQ(shown.colours[0], (Rgb{0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(shown.colours[15], (Rgb{0, 0, 0}));
    EXPECT_EQ(shown.colours[3], (Rgb{0xAA, 0x55, 0}));
    EXPECT_EQ(shown.colours[1], (Rgb{0, 0, 0xAA})) << "untouched entries keep their colour";
    EXPECT_EQ(graphresult(), grOk);
    // Entries run from 0 to 15 and colours from 0 to 63, so 16 and 64 are the first values
    // refused. Each error is read before the next call, so that one cannot stand in for the other.
    setpalette(16, 1);
    EXPECT_EQ(graphresult(), grError);
    setpalette(1, 64);
    EXPECT_EQ(graphresult(), grError);
}

TEST_F(GraphMode, TwoColourBackgroundIsAStandardColourAndHerculesNeverChanges) {
    Enter(CGA, CGAHi);
    // Here 4 is the colour red itself, not a palette entry to copy from as in the EGA modes.
    setbkcolor(4);
    const ShownScreen cga = Shown();
    EXPECT_EQ(cga.colours.size(), 2u);
    EXPECT_EQ(cga.colours[0], (Rgb{0xAA, 0, 0})) << "unset pixels red";
    EXPECT_EQ(cga.colours[1], (Rgb{0xFF, 0xFF, 0xFF})) << "set pixels white";
    closegraph();

    Enter(HercMono, HercMonoHi);
    setbkcolor(4);
    setpalette(1, 4);
    EXPECT_EQ(graphresult(), grError);
    const ShownScreen& herc = Shown();
    EXPECT_EQ(herc.colours[0], (Rgb{0, 0, 0}));
    EXPECT_EQ(herc.colours[1], (Rgb{0xFF, 0xFF, 0xFF}));
}

TEST_F(GraphMode, ColoursAboveTheModesMaximumKeepTheirLowBits) {
    Enter(CGA, CGAHi);
    // 15 & 1 = 1, so the inside is set. The corner (0, 0) also belongs to the filled area, so its
    // 0 shows that the outline is drawn over the fill.
    setfillstyle(SolidFill, 15);
    setcolor(14);  // 14 & 1 = 0
    const PointType square[] = {{0, 0}, {9, 0}, {9, 9}, {0, 9}};
    fillpoly(square);
    const ShownScreen& shown = Shown();
    EXPECT_EQ(shown.pixels.At(5, 5), 1);
    EXPECT_EQ(shown.pixels.At(0, 0), 0) << "outline in colour 14 is unset";
}

}  // namespace

TEST_F(GraphMode, AnUnreadErrorIsGoneAfterClosegraphAndAfterEachSettingUpCall) {
    const std::vector<std::pair<const char*, std::function<void()>>> fresh_starts = {
        {"closegraph", [] { closegraph(); }},
        {"registerdriver", [] { registerdriver(CgaDriver()); }},
        {"registerfont", [] { registerfont(TriplexFontBlock()); }},
        {"detectgraph",
         [] {
             int driver = 0, mode = 0;
             detectgraph(driver, mode);
         }},
        {"initgraph",
         [] {
             int driver = EGA, mode = EGAHi;
             initgraph(driver, mode, "");
         }},
    };
    // Each round stores an error in an open mode and checks that the start call alone removes it.
    // The initgraph row enters a mode while one is still open, and the closegraph row closes
    // twice, so both must be harmless.
    for (const auto& [name, start] : fresh_starts) {
        Enter(EGA, EGAHi);
        setpalette(16, 1);  // an error nobody reads
        start();
        EXPECT_EQ(graphresult(), grOk) << name;
        closegraph();
    }
}
