/*
 * Draws text by walking a pen along it in font units and turning each stroke point into a screen
 * pixel. Draw first measures the text with TextWidth and TextHeight, works out from the anchors
 * where the baseline starts, and then joins the points of each stroke with lines. Measuring and
 * drawing look characters up through Glyph and skip those the font lacks, so the width agrees with
 * what is drawn.
 */
#include "stroke_text.h"

#include <utility>

namespace {

double Scale(int size) {
    return size / 4.0;
}

// Rounded half away from zero, as lround does; without it the reader needs
// no maths library.
int Scaled(double units, int size) {
    // At size 2, 5 units make 2.5 and round to 3, and -5 units give -3.
    const double scaled = units * Scale(size);
    const auto whole = static_cast<long>(scaled);
    const double fraction = scaled - static_cast<double>(whole);
    return static_cast<int>(fraction >= 0.5 ? whole + 1 : fraction <= -0.5 ? whole - 1 : whole);
}

}  // namespace

StrokeFont::StrokeFont(StrokeFontData data) : data_(std::move(data)) {}

const StrokeGlyph* StrokeFont::Glyph(char c) const {
    // Going through unsigned char keeps bytes above 127 from turning negative; a character before
    // first_char gives a negative index and ends in nullptr.
    const int index = static_cast<unsigned char>(c) - data_.first_char;
    if (index < 0 || static_cast<size_t>(index) >= data_.glyphs.size()) return nullptr;
    return &data_.glyphs[static_cast<size_t>(index)];
}

int StrokeFont::TextWidth(std::string_view text, int size) const {
    int units = 0;
    for (char c : text) {
        if (const StrokeGlyph* glyph = Glyph(c)) units += glyph->advance;
    }
    // Scaled once, after adding up, so that rounding errors do not pile up: two advances of 5 at
    // size 2 give 5 pixels, not 3 + 3.
    return Scaled(units, size);
}

int StrokeFont::TextHeight(int size) const {
    return Scaled(data_.cap_height, size);
}

void StrokeFont::Draw(Framebuffer& screen, int x, int y, std::string_view text,
                      const TextStyle& style, uint8_t value) const {
    const int width = TextWidth(text, style.size);
    const int height = TextHeight(style.size);
    auto offset = [](TextAnchor anchor, int length) {
        switch (anchor) {
            case TextAnchor::kStart:
                return 0;
            case TextAnchor::kCentre:
                return length / 2;
            case TextAnchor::kEnd:
                return length;
        }
        return 0;
    };
    // Along: distance from the reference point to where the text starts.
    // Across: distance from the reference point down to the baseline.
    int along_start = 0;
    int across_baseline = 0;
    if (style.direction == TextDirection::kHorizontal) {
        along_start = -offset(style.horizontal, width);
        // With kEnd the baseline lies a full height below y, so the text hangs from the reference
        // point; with kStart it stands on it.
        across_baseline = offset(style.vertical, height);
    } else {
        along_start = -offset(style.vertical, width);
        // Upward text has its capitals' tops to the left of the baseline, so the offset is
        // reversed: at height 8, kStart puts the baseline 8 pixels right of x, kEnd on x itself.
        across_baseline = height - offset(style.horizontal, height);
    }
    // Font coordinates (along, across) on the screen.
    auto to_screen = [&](double along_units, double across_units, int& sx, int& sy) {
        const int along = along_start + Scaled(along_units, style.size);
        const int across = across_baseline + Scaled(across_units, style.size);
        if (style.direction == TextDirection::kHorizontal) {
            sx = x + along;
            sy = y + across;
        } else {
            sx = x + across;
            sy = y - along;
        }
    };

    int pen_units = 0;
    for (char c : text) {
        const StrokeGlyph* glyph = Glyph(c);
        if (!glyph) continue;
        for (const auto& stroke : glyph->strokes) {
            int last_x = 0;
            int last_y = 0;
            // Each stroke begins at its own first point, which keeps it unconnected to the one
            // before; the first line drawn therefore has both ends alike.
            to_screen(pen_units + stroke.front().x, stroke.front().y, last_x, last_y);
            for (const StrokePoint& point : stroke) {
                int px = 0;
                int py = 0;
                to_screen(pen_units + point.x, point.y, px, py);
                screen.Line(last_x, last_y, px, py, value);
                last_x = px;
                last_y = py;
            }
        }
        // The pen stays in unrounded font units, for the same reason as the sum in TextWidth.
        pen_units += glyph->advance;
    }
}
