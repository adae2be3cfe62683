// Telling what the terminal is: adapter detection, and which picture output
// it gets.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "graphics/adapter_detection.h"
#include "graphics/graph_constants.h"
#include "graphics/picture_fit.h"
#include "graphics/terminal_picture.h"

namespace {

// Being no terminal, or having one of the listed refusals, gives grNotDetected before colours
// count: the first row has indexed colours and still fails. Past that only the lack of colours
// matters: kNone gives HercMono, while 8, indexed and direct colours all give VGA.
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
        // New for each row, so no trait is carried over from the row before.
        TerminalTraits traits;
        traits.is_terminal = c.is_terminal;
        traits.refusal = c.refusal;
        traits.colours = c.colours;
        EXPECT_EQ(AdapterForTerminal(traits), c.adapter)
            << static_cast<int>(c.refusal) << " " << static_cast<int>(c.colours);
    }
}

// A window of 100 x 35 cells of 6 x 12 pixels unless a case says otherwise.
TEST(PictureChoice, TheTerminalsOwnImagesWhereItTakesThemElseSymbols) {
    using term::Charset;
    using term::ColourDepth;
    using term::ImageProtocol;
    using F = PictureFormat;
    struct Case {
        ImageProtocol images;
        TerminalGeometry geometry;
        F format;
    };
    const TerminalGeometry window{100, 35, 600, 420};
    // The same cells with no pixel size told. No cell size can be worked out from this, so each
    // image protocol tried with it falls back to symbols.
    const TerminalGeometry no_pixels{100, 35, 0, 0};
    const Case cases[] = {
        {ImageProtocol::kSixel, window, F::kSixel},
        {ImageProtocol::kNone, window, F::kSymbols},
        {ImageProtocol::kSixel, no_pixels, F::kSymbols},
        {ImageProtocol::kKitty, window, F::kKitty},
        {ImageProtocol::kKitty, no_pixels, F::kSymbols},
        {ImageProtocol::kIterm2, window, F::kIterm2},
        {ImageProtocol::kIterm2, no_pixels, F::kSymbols},
    };
    for (const Case& c : cases) {
        DisplayFacts facts;
        facts.images = c.images;
        facts.colours = ColourDepth::kDirect;
        facts.charset = Charset::kUtf8;
        facts.geometry = c.geometry;
        const PictureRequest request = ChoosePicture(facts);
        const int what = static_cast<int>(c.images);
        EXPECT_EQ(request.format, c.format) << what;
        // The space offered is the whole window in cells, for images and symbols alike.
        EXPECT_EQ(request.space, (PictureArea{0, 0, 100, 35})) << what;
        // The divisor is the number of columns, so the window without pixels expects 0 / 100 = 0:
        // a request for symbols may carry a cell size of 0.
        EXPECT_EQ(request.cell_width, c.geometry.pixel_width / 100) << what;
        EXPECT_EQ(request.cell_height, c.geometry.pixel_height / 35) << what;
    }
}

// Image protocol and geometry keep the defaults of DisplayFacts here, and those must lead to
// symbols in 80 x 24 cells.
TEST(PictureChoice, SymbolsTakeTheColoursAndCharactersOfTheTerminal) {
    using term::ColourDepth;
    // Two enums are called ColourDepth. The using declaration above hides the global one, so the
    // request's depth needs the leading :: while the terminal's depth goes without.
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
    // Shared by all the cases: only sixel_limit changes, and it is assigned on every pass, the
    // empty one included, so no limit lingers.
    DisplayFacts facts;
    facts.images = term::ImageProtocol::kSixel;
    // Cells of 2000 / 200 = 10 by 1200 / 60 = 20 pixels, which turn the image sizes below into
    // cells.
    facts.geometry = {200, 60, 2000, 1200};
    struct Case {
        std::optional<std::pair<int, int>> limit;
        int width, height;  // of the EGA screen's image
        // Column, row, columns and rows. 1400 x 1050 pixels take 140 columns and 52.5, so 53,
        // rows; the left edge is (200 - 140) / 2 = 30. The rows agree with centring in 59 of the
        // 60: (59 - 53) / 2 = 3, and for 38 rows (59 - 38) / 2 = 10.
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
        // The limit does not shrink the space in the request; it shows only in what FitPicture
        // makes of it.
        EXPECT_EQ(request.space, (PictureArea{0, 0, 200, 60}));
        // The 640 x 350 screen comes out at 4:3, not at its own pixel ratio: 1400 / 1050 and 1000
        // / 750 are both 4 / 3.
        const RenderedPicture fitted = FitPicture(640, 350, request);
        EXPECT_EQ(fitted.format, PictureFormat::kSixel);
        EXPECT_EQ(fitted.pixel_width, c.width);
        EXPECT_EQ(fitted.pixel_height, c.height);
        EXPECT_EQ(fitted.area, c.area);
    }
}

}  // namespace
