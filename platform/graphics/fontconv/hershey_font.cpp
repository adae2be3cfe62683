/*
 * Works in two passes. Each line is first parsed into vertices in the file's own coordinates, and
 * only when all lines are read does the capital H give the baseline that the conversion needs.
 * Each glyph is then shifted so that its left edge is x 0 and the baseline is y 0, with y growing
 * downward. A malformed line, or a coordinate outside the font's range, rejects the whole font and
 * not just its glyph.
 */
#include "hershey_font.h"

#include <algorithm>
#include <climits>

namespace {

struct RawVertex {
    int x = 0;
    int y = 0;
    bool pen_up = false;
};

struct RawGlyph {
    int left = 0;
    int right = 0;
    std::vector<RawVertex> vertices;
};

// 'R' is zero: 'M' gives -5 and 'W' gives 5.
int Coordinate(char c) {
    return c - 'R';
}

std::optional<RawGlyph> ParseLine(const std::string& line) {
    constexpr size_t kDataStart = 8;
    if (line.size() < kDataStart) return std::nullopt;
    int pairs = 0;
    try {
        // Leading blanks are skipped by stoi, so "  9" is 9; a field without a number throws and
        // rejects the line.
        pairs = std::stoi(line.substr(5, 3));
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // The count includes the edge pair, so 1 is a glyph without strokes, such as a space. A count
    // of 9 needs at least 8 + 18 = 26 characters; what follows them is ignored.
    if (pairs < 1 || line.size() < kDataStart + 2 * static_cast<size_t>(pairs)) return std::nullopt;

    RawGlyph glyph;
    glyph.left = Coordinate(line[kDataStart]);
    glyph.right = Coordinate(line[kDataStart + 1]);
    if (glyph.right < glyph.left) return std::nullopt;
    for (int i = 1; i < pairs; ++i) {
        const char x = line[kDataStart + 2 * i];
        const char y = line[kDataStart + 2 * i + 1];
        // Tested first, because the pair would otherwise pass as the ordinary vertex (-50, 0).
        if (x == ' ' && y == 'R') {
            glyph.vertices.push_back({0, 0, true});
        } else if (x < ' ' || y < ' ') {
            return std::nullopt;
        } else {
            glyph.vertices.push_back({Coordinate(x), Coordinate(y), false});
        }
    }
    return glyph;
}

// Accepts -127 to 127; -128 is refused although an int8_t could hold it.
bool FitsInFontUnits(int value) {
    return value > INT8_MIN && value <= INT8_MAX;
}

std::optional<StrokeGlyph> ConvertGlyph(const RawGlyph& raw, int baseline) {
    StrokeGlyph glyph;
    glyph.advance = static_cast<int8_t>(raw.right - raw.left);
    std::vector<StrokePoint> stroke;
    // Ends the stroke being collected. A single point is doubled into a line of no length, and an
    // empty stroke is dropped, so repeated pen lifts do no harm.
    auto finish_stroke = [&] {
        if (stroke.size() == 1) stroke.push_back(stroke.front());  // a dot
        if (!stroke.empty()) glyph.strokes.push_back(std::move(stroke));
        stroke.clear();
    };
    for (const RawVertex& vertex : raw.vertices) {
        if (vertex.pen_up) {
            finish_stroke();
            continue;
        }
        const int x = vertex.x - raw.left;
        const int y = vertex.y - baseline;
        if (!FitsInFontUnits(x) || !FitsInFontUnits(y)) return std::nullopt;
        stroke.push_back({static_cast<int8_t>(x), static_cast<int8_t>(y)});
    }
    // The last stroke has no pen lift after it.
    finish_stroke();
    return glyph;
}

}  // namespace

std::optional<StrokeFontData> ReadHersheyFont(std::istream& in, const std::string& name,
                                              uint8_t first_char) {
    std::vector<RawGlyph> raw_glyphs;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(' ') == std::string::npos) continue;
        auto glyph = ParseLine(line);
        if (!glyph) return std::nullopt;
        raw_glyphs.push_back(std::move(*glyph));
    }
    // With first_char 32, H is glyph 40, so at least 41 glyphs are needed.
    const size_t capital_h = static_cast<size_t>('H' - first_char);
    if ('H' < first_char || capital_h >= raw_glyphs.size() || raw_glyphs.size() > 255)
        return std::nullopt;

    const auto& h_vertices = raw_glyphs[capital_h].vertices;
    // With these starting values an H without vertices fails the same test below as a flat one. An
    // H from -12 to 9 has baseline 9 and cap height 21.
    int cap_top = INT_MAX;
    int baseline = INT_MIN;
    for (const RawVertex& v : h_vertices) {
        if (v.pen_up) continue;
        cap_top = std::min(cap_top, v.y);
        baseline = std::max(baseline, v.y);
    }
    if (baseline <= cap_top) return std::nullopt;

    StrokeFontData font;
    font.name = name;
    font.first_char = first_char;
    font.cap_height = static_cast<int8_t>(baseline - cap_top);
    // Starts at the baseline, so a font with nothing below it gets descent 0.
    int descent = 0;
    for (const RawGlyph& raw : raw_glyphs) {
        auto glyph = ConvertGlyph(raw, baseline);
        if (!glyph) return std::nullopt;
        for (const auto& stroke : glyph->strokes)
            for (const StrokePoint& p : stroke) descent = std::max<int>(descent, p.y);
        font.glyphs.push_back(std::move(*glyph));
    }
    font.descent = static_cast<int8_t>(descent);
    return font;
}
