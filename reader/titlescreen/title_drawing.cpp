/*
 * Draws the title screen in an order that matters: the colours and any background fill come first,
 * since the fill would cover everything else, then the two pictures, then the text. Positions are
 * worked out from the current mode's size and the sizes stored in the pictures.
 */
#include "title_drawing.h"

#include <cstdint>

#include "graphics/blocks/le_bytes.h"
#include "graphics/graph.h"
#include "title_screen.h"

namespace {

void SetUpColours(TitleFamilyKind kind) {
    switch (kind) {
        case TitleFamilyKind::kEga:
            // Background white; entry 15, the drawing colour, shown black.
            setbkcolor(15);
            setpalette(15, 0);
            break;
        case TitleFamilyKind::kHercules:
            // The fill comes before setcolor because fillpoly draws its outline in the current
            // colour.
            FillScreen();
            setcolor(0);
            break;
        case TitleFamilyKind::kCga:
            FillScreen();
            setbkcolor(4);
            setcolor(0);
            break;
    }
}

// The first stored word (width less one) and the second (height less one).
int StoredWidth(std::span<const uint8_t> picture) {
    return ReadLe16(picture, 0);
}
int StoredHeight(std::span<const uint8_t> picture) {
    return ReadLe16(picture, 2);
}

// Centred as the original arithmetic does it, on the stored width.
int CentredX(std::span<const uint8_t> picture) {
    const int32_t screen_width = getmaxx() + 1;
    // A picture 517 wide stores 516, so on a 640-pixel screen it starts at 62; the full width
    // would give 61.
    return (screen_width - StoredWidth(picture)) / 2;
}

}  // namespace

void DrawTitleScreen(TitleFamilyKind kind) {
    SetUpColours(kind);
    const TitlePictures pictures = PicturesOf(kind);
    const int half = (getmaxy() + 1) / 2;
    putimage(CentredX(pictures.top), 0, pictures.top, NormalPut);
    putimage(CentredX(pictures.bottom), half, pictures.bottom, NormalPut);

    settextstyle(TriplexFont, HorizDir, 4);
    settextjustify(CenterText, CenterText);
    int presents_y = 0;
    if (kind == TitleFamilyKind::kCga) {
        const uint16_t three_quarters = static_cast<uint16_t>(3 * textheight("Presents") / 4);
        presents_y = static_cast<uint16_t>(half - three_quarters);
    } else {
        // Midway between the end of the top picture and the middle of the screen: with 350 lines
        // and a stored height of 112, (175 + 112) / 2 = 143.
        presents_y = (half + StoredHeight(pictures.top)) / 2;
    }
    moveto((getmaxx() + 1) / 2, presents_y);
    outtext("Presents:");

    settextstyle(TriplexFont, HorizDir, 3);
    // Centred text leaves the current x where it was, so getx is still the middle column. The
    // height is measured after the smaller size has been set.
    moveto(getx(), getmaxy() - textheight("Pygp"));
    outtext(kPublisherNotice);
}
