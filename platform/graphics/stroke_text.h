// Text in a stroked font: glyphs drawn as polylines, scaled by the text
// size (size 4 draws one font unit a pixel, each step a quarter more or
// less), placed by the justification around a reference point.
#pragma once

#include <string_view>

#include "blocks/font_block.h"
#include "framebuffer.h"

enum class TextDirection { kHorizontal, kVertical };  // vertical reads upwards
enum class TextAnchor { kStart, kCentre, kEnd };      // left/bottom, centre, right/top

struct TextStyle {
    int size = 1;  // 1..10
    TextDirection direction = TextDirection::kHorizontal;
    TextAnchor horizontal = TextAnchor::kStart;  // left, centre, right
    TextAnchor vertical = TextAnchor::kEnd;      // bottom (baseline), centre, top
};

class StrokeFont {
  public:
    explicit StrokeFont(StrokeFontData data);

    const std::string& Name() const { return data_.name; }
    // Length of the text along its direction, in pixels.
    int TextWidth(std::string_view text, int size) const;
    // Height of the capitals, in pixels.
    int TextHeight(int size) const;
    // Draws the text placed around (x, y) as the style says.
    void Draw(Framebuffer& screen, int x, int y, std::string_view text, const TextStyle& style,
              uint8_t value) const;

  private:
    const StrokeGlyph* Glyph(char c) const;

    StrokeFontData data_;
};
