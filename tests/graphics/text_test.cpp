// Stroked text: sizes, justification and the current position.
#include "graphics_test_support.h"

namespace {

// Each test starts in the 640 x 350 EGA mode, which is why the ink searches below run over rows 0
// to 349.
class Text : public MemoryScreenTest {
  protected:
    void SetUp() override {
        MemoryScreenTest::SetUp();
        Enter(EGA, EGAHi);
    }
};

TEST_F(Text, SizesScaleTheFontsOwnHeightAndWidths) {
    struct Case {
        int size, height;
    };
    // The heights agree with 21 pixels at size 4, scaled and rounded to the nearest: size 3 gives
    // 15.75, so 16, size 1 gives 5.25, so 5, and size 10 gives 52.5, so 53.
    for (const Case& c : {Case{1, 5}, Case{3, 16}, Case{4, 21}, Case{8, 42}, Case{10, 53}}) {
        settextstyle(TriplexFont, HorizDir, c.size);
        EXPECT_EQ(textheight("anything"), c.height) << c.size;
    }
    settextstyle(TriplexFont, HorizDir, 4);
    // Measured at size 4 and kept as the yardstick: text repeated is exactly twice as wide, with
    // no extra gap at the join, and so is the same text at size 8.
    const int one = textwidth("Pr");
    EXPECT_EQ(textwidth("PrPr"), 2 * one);
    EXPECT_EQ(textwidth(""), 0);
    settextstyle(TriplexFont, HorizDir, 8);
    EXPECT_EQ(textwidth("Pr"), 2 * one);
    settextstyle(TriplexFont, HorizDir, 0);
    EXPECT_EQ(textheight("x"), 5) << "sizes below 1 draw as 1";
}

TEST_F(Text, CentredTextIsCentredOnThePositionWhichStays) {
    settextstyle(TriplexFont, HorizDir, 4);
    settextjustify(CenterText, CenterText);
    moveto(320, 143);
    outtext("HIH");
    EXPECT_EQ(getx(), 320);
    EXPECT_EQ(gety(), 143);
    const Box ink = InkBox(Shown().pixels, 15, 0, 349);
    ASSERT_FALSE(ink.Empty());
    // Capitals without descenders: ink from the cap line to the baseline.
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 320, 1.5);
    // The halving is in whole numbers, 21 / 2 = 10, so the ink is expected from row 133 to row
    // 154.
    EXPECT_NEAR(ink.top, 143 - 21 / 2, 1);
    EXPECT_NEAR(ink.bottom, 143 + 21 - 21 / 2, 1);
}

TEST_F(Text, JustificationPlacesTheTextAroundThePosition) {
    settextstyle(TriplexFont, HorizDir, 4);
    // Measured before the loop because the expected left edges are built from it.
    const int width = textwidth("HIH");
    struct Case {
        int horiz, vert;
        // With TopText the position is the top of the text, so the baseline lies 21 lower, at 221;
        // with BottomText it is the baseline itself.
        int left, baseline;  // expected edges of the ink, about
    };
    for (const Case& c :
         {Case{LeftText, TopText, 300, 221}, Case{RightText, BottomText, 300 - width, 200},
          Case{CenterText, BottomText, 300 - width / 2, 200}}) {
        // Starting the mode again gives an empty screen, or InkBox would also take in the text of
        // the case before. Style and justification are then set anew.
        closegraph();
        Enter(EGA, EGAHi);
        settextstyle(TriplexFont, HorizDir, 4);
        settextjustify(c.horiz, c.vert);
        moveto(300, 200);
        outtext("HIH");
        const Box ink = InkBox(Shown().pixels, 15, 0, 349);
        EXPECT_NEAR(ink.left, c.left, 6) << c.horiz << "/" << c.vert;
        EXPECT_NEAR(ink.bottom, c.baseline, 1) << c.horiz << "/" << c.vert;
    }
}

// The position moves by exactly textwidth, so a second outtext would continue the line. The row
// stays in either case.
TEST_F(Text, OnlyLeftJustifiedTextMovesThePosition) {
    settextstyle(TriplexFont, HorizDir, 3);
    const int width = textwidth("Tips");
    settextjustify(LeftText, TopText);
    moveto(10, 50);
    outtext("Tips");
    EXPECT_EQ(getx(), 10 + width);
    EXPECT_EQ(gety(), 50);
    for (int horiz : {CenterText, RightText}) {
        settextjustify(horiz, TopText);
        moveto(10, 50);
        outtext("Tips");
        EXPECT_EQ(getx(), 10) << horiz;
    }
}

TEST_F(Text, VerticalTextReadsUpwards) {
    settextstyle(TriplexFont, VertDir, 4);
    settextjustify(LeftText, BottomText);
    moveto(100, 300);
    // The width is still the length along the reading direction, which here is counted up the
    // screen from row 300.
    const int width = textwidth("HIH");
    outtext("HIH");
    EXPECT_EQ(gety(), 300 - width);
    const Box ink = InkBox(Shown().pixels, 15, 0, 349);
    EXPECT_GT(ink.bottom - ink.top, ink.right - ink.left) << "taller than wide";
    EXPECT_NEAR(ink.bottom, 300, 6);
    EXPECT_NEAR(ink.top, 300 - width, 6);
    // The text height of 21 now runs across the screen, from column 100 to 121.
    EXPECT_NEAR(ink.left, 100, 1);
    EXPECT_NEAR(ink.right, 121, 1);
}

// Each graphresult is read straight after the call it belongs to, as reading it also clears the
// error. Direction 5 and horizontal justification 3 are outside the values that exist.
TEST_F(Text, TextNeedsARegisteredFontAndValidStyle) {
    moveto(10, 10);
    outtext("x");  // the bitmap font is not available
    EXPECT_EQ(graphresult(), grFontNotFound);
    settextstyle(GothicFont, HorizDir, 4);
    EXPECT_EQ(graphresult(), grFontNotFound);
    settextstyle(TriplexFont, 5, 4);
    EXPECT_EQ(graphresult(), grError);
    settextjustify(3, 0);
    EXPECT_EQ(graphresult(), grError);
    // The outtext that failed must not have left a single pixel in the drawing colour.
    EXPECT_TRUE(InkBox(Shown().pixels, 15, 0, 349).Empty());
}

}  // namespace
