/*
 * Packs a stroked font into one block and unpacks it again. All glyphs share a single table of
 * points; each glyph record gives the index and number of its points there, and a reserved point
 * inside that run separates one stroke from the next. The decoder checks the total size, the
 * checksum and the bounds of each run before it turns points back into strokes.
 */
#include "font_block.h"

#include <cstring>

#include "block_checksum.h"
#include "le_bytes.h"

namespace {

constexpr char kSignature[4] = {'T', 'S', 'S', 'F'};
constexpr uint16_t kVersion = 1;
constexpr size_t kNameLength = 4;
constexpr size_t kHeaderSize = 18;
constexpr size_t kGlyphRecordSize = 6;
constexpr size_t kPointSize = 2;
constexpr size_t kChecksumSize = 4;
constexpr int8_t kPenUp = -128;

// Flattens the strokes with a pen lift between neighbours and none at the end: strokes of 3 and 2
// points become 3 + 1 + 2 = 6 entries.
std::vector<StrokePoint> GlyphPoints(const StrokeGlyph& glyph) {
    std::vector<StrokePoint> points;
    for (const auto& stroke : glyph.strokes) {
        if (!points.empty()) points.push_back({kPenUp, kPenUp});
        points.insert(points.end(), stroke.begin(), stroke.end());
    }
    return points;
}

bool PenLift(std::span<const uint8_t> points, size_t at) {
    return static_cast<int8_t>(points[at]) == kPenUp &&
           static_cast<int8_t>(points[at + 1]) == kPenUp;
}

// Splits a run of points at its pen lifts. An empty run is a valid glyph without strokes, but a
// lift at the start, two in a row or one at the end rejects the glyph.
std::optional<StrokeGlyph> ReadGlyph(std::span<const uint8_t> points, int8_t advance) {
    StrokeGlyph glyph;
    glyph.advance = advance;
    // Room for the strokes and for each stroke's points, found first: the
    // font is read at every start.
    size_t lifts = 0;
    for (size_t at = 0; at < points.size(); at += kPointSize) lifts += PenLift(points, at) ? 1 : 0;
    glyph.strokes.reserve(lifts + 1);
    std::vector<StrokePoint> stroke;
    for (size_t at = 0; at < points.size(); at += kPointSize) {
        const StrokePoint point{static_cast<int8_t>(points[at]),
                                static_cast<int8_t>(points[at + 1])};
        if (point.x == kPenUp && point.y == kPenUp) {
            if (stroke.empty()) return std::nullopt;
            glyph.strokes.push_back(std::move(stroke));
            // A moved-from vector has no promised content, so it is emptied before the empty()
            // tests rely on it.
            stroke = {};
        } else if (point.x == kPenUp || point.y == kPenUp) {
            // -128 is reserved for the pen lift, so it may not appear in one coordinate alone.
            return std::nullopt;
        } else {
            if (stroke.empty()) {
                size_t end = at;
                while (end < points.size() && !PenLift(points, end)) end += kPointSize;
                stroke.reserve((end - at) / kPointSize);
            }
            stroke.push_back(point);
        }
    }
    if (!stroke.empty())
        glyph.strokes.push_back(std::move(stroke));
    else if (!points.empty())
        return std::nullopt;  // a trailing pen lift
    return glyph;
}

}  // namespace

std::vector<uint8_t> EncodeFontBlock(const StrokeFontData& font) {
    std::vector<uint8_t> out(kSignature, kSignature + sizeof kSignature);
    AppendLe16(out, kVersion);
    // Short names are padded with spaces, which the decoder keeps as part of the four characters.
    for (size_t i = 0; i < kNameLength; ++i)
        out.push_back(i < font.name.size() ? static_cast<uint8_t>(font.name[i]) : ' ');
    // The size is not known until all points are gathered, so a zero holds its place here and is
    // overwritten just before sealing.
    const size_t size_field = out.size();
    AppendLe32(out, 0);
    out.push_back(font.first_char);
    out.push_back(static_cast<uint8_t>(font.glyphs.size()));
    out.push_back(static_cast<uint8_t>(font.cap_height));
    out.push_back(static_cast<uint8_t>(font.descent));

    std::vector<uint8_t> point_data;
    for (const StrokeGlyph& glyph : font.glyphs) {
        const auto points = GlyphPoints(glyph);
        // Counted in points, not bytes: after glyphs of 6 and 4 entries the third starts at 10,
        // which is byte 20 of the table.
        AppendLe16(out, static_cast<uint16_t>(point_data.size() / kPointSize));
        AppendLe16(out, static_cast<uint16_t>(points.size()));
        out.push_back(static_cast<uint8_t>(glyph.advance));
        out.push_back(0);
        for (const StrokePoint& point : points) {
            point_data.push_back(static_cast<uint8_t>(point.x));
            point_data.push_back(static_cast<uint8_t>(point.y));
        }
    }
    out.insert(out.end(), point_data.begin(), point_data.end());
    WriteLe32(out, size_field, static_cast<uint32_t>(out.size() + kChecksumSize));
    SealBlock(out);
    return out;
}

std::optional<StrokeFontData> DecodeFontBlock(std::span<const uint8_t> block) {
    if (block.size() < kHeaderSize + kChecksumSize) return std::nullopt;
    if (std::memcmp(block.data(), kSignature, sizeof kSignature) != 0) return std::nullopt;
    if (ReadLe16(block, 4) != kVersion) return std::nullopt;
    if (ReadLe32(block, 10) != block.size()) return std::nullopt;
    if (!BlockSealIntact(block)) return std::nullopt;

    StrokeFontData font;
    font.name.assign(block.begin() + 6, block.begin() + 6 + kNameLength);
    font.first_char = block[14];
    const size_t glyph_count = block[15];
    font.cap_height = static_cast<int8_t>(block[16]);
    font.descent = static_cast<int8_t>(block[17]);
    if (font.cap_height <= 0 || font.descent < 0) return std::nullopt;

    const size_t points_start = kHeaderSize + glyph_count * kGlyphRecordSize;
    // Must come before the subtraction below, which would wrap around in unsigned arithmetic if
    // the glyph records ran into the checksum.
    if (points_start + kChecksumSize > block.size()) return std::nullopt;
    const auto points = block.subspan(points_start, block.size() - kChecksumSize - points_start);
    if (points.size() % kPointSize != 0) return std::nullopt;

    font.glyphs.reserve(glyph_count);
    for (size_t i = 0; i < glyph_count; ++i) {
        const size_t record = kHeaderSize + i * kGlyphRecordSize;
        const size_t first = ReadLe16(block, record) * kPointSize;
        const size_t count = ReadLe16(block, record + 2) * kPointSize;
        // A run only has to lie inside the table; the order of runs and any overlap are not
        // checked.
        if (first + count > points.size()) return std::nullopt;
        auto glyph =
            ReadGlyph(points.subspan(first, count), static_cast<int8_t>(block[record + 4]));
        if (!glyph || glyph->advance < 0) return std::nullopt;
        font.glyphs.push_back(std::move(*glyph));
    }
    return font;
}
