// The colours a stock xterm shows under its own TERM=xterm, whose terminfo
// counts 8 colours: xterm says who it is and gets the 256-colour entries,
// so the welcome dialog's frame stands out from the dialog as on a VGA
// screen (white on light grey, 2.3:1), measured from the pixels xterm drew.
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "xterm_session.h"

namespace {

double Luminance(uint32_t rgb) {
    const auto channel = [](uint32_t value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(rgb >> 16 & 0xFF) + 0.7152 * channel(rgb >> 8 & 0xFF) +
           0.0722 * channel(rgb & 0xFF);
}

double Contrast(uint32_t a, uint32_t b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The two colours of a cell: its ground (the most pixels) and its glyph.
std::pair<uint32_t, uint32_t> CellColours(const TXtermSession& x, int column, int row) {
    const auto [left, top, width, height] = x.Cell(column, row);
    const std::string image = x.Framebuffer();
    std::map<uint32_t, int> count;
    for (int y = top; y < top + height; ++y)
        for (int px = left; px < left + width; ++px) ++count[TXtermSession::Pixel(image, px, y)];
    std::pair<uint32_t, int> ground{0, 0}, glyph{0, 0};
    for (const auto& [colour, n] : count) {
        if (n > ground.second) {
            glyph = ground;
            ground = {colour, n};
        } else if (n > glyph.second) {
            glyph = {colour, n};
        }
    }
    return {ground.first, glyph.first};
}

}  // namespace

TEST(StockXterm, TheWelcomeDialogsFrameStandsOutFromTheDialog) {
    if (!HaveX()) GTEST_SKIP() << "no X server binary (Xvfb), xterm or xdotool: scripts/setup.sh";
    TXtermSession x;
    ASSERT_TRUE(x.Started()) << x.Errors();
    ASSERT_TRUE(x.Shows("Welcome to Tipstream Volume 6!"));
    EXPECT_EQ(x.Term(), "xterm\n") << "xterm's own TERM";
    // At 80 x 25 the dialog's frame runs along row 2 from column 15 and
    // down column 15; its ground shows inside, at row 3, column 40.
    const auto [inside, unused] = CellColours(x, 40, 3);
    for (const auto& [column, row] : {std::pair{30, 2}, std::pair{15, 3}}) {
        const auto [ground, line] = CellColours(x, column, row);
        EXPECT_EQ(ground, inside) << "the frame lies on the dialog's ground";
        const double contrast = Contrast(ground, line);
        std::printf("frame at %d,%d: %06x on %06x, contrast %.2f:1\n", column, row, line, ground,
                    contrast);
        EXPECT_GE(contrast, 2.0) << column << "," << row;
    }
    x.Key("Return");
    x.Key("alt+x");
    ASSERT_TRUE(xterm_session::Eventually([&] { return !x.Exit().empty(); }));
    EXPECT_EQ(x.Exit(), "EXIT=0\n");
}
