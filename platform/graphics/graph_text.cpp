// Stroked text and the current position.
#include "graph.h"
#include "graph_state.h"

namespace {

// A new screen has font 0, which registerfont never assigns, so this is null until settextstyle
// has chosen a registered font.
const StrokeFont* CurrentFont(const ActiveScreen& screen) {
    const auto& fonts = Graph().fonts;
    const auto it = fonts.find(screen.font);
    return it == fonts.end() ? nullptr : &it->second;
}

// Serves both axes: 0 is LeftText or BottomText, 2 is RightText or TopText.
TextAnchor AnchorOf(int justify) {
    switch (justify) {
        case 1:
            return TextAnchor::kCentre;
        case 2:
            return TextAnchor::kEnd;
        default:
            return TextAnchor::kStart;
    }
}

}  // namespace

void settextstyle(int font, int direction, int charsize) {
    ActiveScreen* screen = ScreenOrFail();
    if (!screen) return;
    // All checks come before the first change, so a failed call leaves the old style whole.
    if (Graph().fonts.find(font) == Graph().fonts.end()) {
        SetGraphResult(grFontNotFound);
        return;
    }
    if (direction != HorizDir && direction != VertDir) {
        SetGraphResult(grError);
        return;
    }
    screen->font = font;
    screen->text.direction =
        direction == VertDir ? TextDirection::kVertical : TextDirection::kHorizontal;
    // Sizes are limited to 1 to 10 without an error: 0 becomes 1 and 12 becomes 10.
    screen->text.size = charsize < 1 ? 1 : (charsize > 10 ? 10 : charsize);
}

void settextjustify(int horiz, int vert) {
    ActiveScreen* screen = ScreenOrFail();
    if (!screen) return;
    // One bad value rejects both.
    if (horiz < LeftText || horiz > RightText || vert < BottomText || vert > TopText) {
        SetGraphResult(grError);
        return;
    }
    screen->text.horizontal = AnchorOf(horiz);
    screen->text.vertical = AnchorOf(vert);
}

// The text does not matter: the height depends on font and size alone.
int textheight(std::string_view /*text*/) {
    const auto& screen = Graph().screen;
    if (!screen) return 0;
    const StrokeFont* font = CurrentFont(*screen);
    return font ? font->TextHeight(screen->text.size) : 0;
}

// Measured along the text, whatever its direction. Without a mode or font it is 0, with no error
// recorded.
int textwidth(std::string_view text) {
    const auto& screen = Graph().screen;
    if (!screen) return 0;
    const StrokeFont* font = CurrentFont(*screen);
    return font ? font->TextWidth(text, screen->text.size) : 0;
}

// Takes positions outside the screen too.
void moveto(int x, int y) {
    if (ActiveScreen* screen = ScreenOrFail()) {
        screen->x = x;
        screen->y = y;
    }
}

int getx() {
    return Graph().screen ? Graph().screen->x : 0;
}

int gety() {
    return Graph().screen ? Graph().screen->y : 0;
}

void outtext(std::string_view text) {
    ActiveScreen* screen = ScreenOrFail();
    if (!screen) return;
    const StrokeFont* font = CurrentFont(*screen);
    if (!font) {
        SetGraphResult(grFontNotFound);
        return;
    }
    font->Draw(screen->pixels, screen->x, screen->y, text, screen->text, screen->colour);
    screen->changed = true;
    // The position moves only after drawing, and only when the text starts there. From (10, 100),
    // a width of 30 leads to (40, 100) for left-justified horizontal text and to (10, 70) for
    // bottom-justified vertical text, which runs upward. Other justifications leave it in place.
    const int width = font->TextWidth(text, screen->text.size);
    if (screen->text.direction == TextDirection::kHorizontal &&
        screen->text.horizontal == TextAnchor::kStart)
        screen->x += width;
    else if (screen->text.direction == TextDirection::kVertical &&
             screen->text.vertical == TextAnchor::kStart)
        screen->y -= width;
}
