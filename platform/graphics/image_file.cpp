/*
 * Turns a screen of palette indices into picture files. EncodePng finds the colours the pixels
 * really use, picks the smallest bit depth that can number them, packs the rows at that depth and
 * lets libpng append its output to a byte vector. WritePng stores those bytes in a file; WritePpm
 * needs no palette work and writes three bytes a pixel row by row. Both routes take a pixel value
 * past the palette modulo its size, so they agree on the colours and must turn away an empty
 * palette first.
 */
#include "image_file.h"

#include <png.h>

#include <array>
#include <fstream>

namespace {

// The palette must not be empty, as its size is the divisor; WritePpm checks that before it calls.
std::vector<uint8_t> RgbRow(const Framebuffer& pixels, std::span<const Rgb> colours, int y) {
    std::vector<uint8_t> row;
    row.reserve(static_cast<size_t>(pixels.Width()) * 3);
    for (uint8_t index : pixels.Row(y)) {
        const Rgb& c = colours[index % colours.size()];
        row.insert(row.end(), {c.r, c.g, c.b});
    }
    return row;
}

// libpng hands over its output piece by piece; the io pointer is the vector that WritePalettePng
// gave to png_set_write_fn.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// A vector has nothing to flush, but a null here would make libpng use its own flush, which takes
// the io pointer for a FILE.
void NoFlush(png_structp) {}

// The colours the pixels use, in the order of their values, and each
// value's place among them.
struct UsedColours {
    std::vector<png_color> palette;
    // Indexed by the raw pixel value, already wrapped round the palette, so PackedRow needs no
    // modulo.
    std::array<uint8_t, 256> entry{};
};

UsedColours ColoursUsed(const Framebuffer& pixels, std::span<const Rgb> colours) {
    std::array<bool, 256> used{};
    for (int y = 0; y < pixels.Height(); ++y)
        for (const uint8_t value : pixels.Row(y)) used[value] = true;
    // A value past the palette shows the colour it comes round to.
    std::array<bool, 256> colour_used{};
    // With 16 colours, values 1 and 17 both mark colour 1 and later share one palette entry.
    for (size_t v = 0; v < used.size(); ++v)
        if (used[v]) colour_used[v % colours.size()] = true;
    UsedColours result;
    std::array<uint8_t, 256> place{};
    for (size_t c = 0; c < colours.size(); ++c) {
        if (!colour_used[c]) continue;
        // The size before the push is at most 255, because EncodePng lets no more than 256 colours
        // through.
        place[c] = static_cast<uint8_t>(result.palette.size());
        result.palette.push_back({colours[c].r, colours[c].g, colours[c].b});
    }
    // Values whose colour is unused get place 0, which does no harm since no pixel holds them.
    for (size_t v = 0; v < result.entry.size(); ++v) result.entry[v] = place[v % colours.size()];
    return result;
}

// PNG allows palette depths of 1, 2, 4 and 8 bits only, so 5 colours already take 4 bits.
int BitDepthFor(size_t entries) {
    return entries <= 2 ? 1 : entries <= 4 ? 2 : entries <= 16 ? 4 : 8;
}

// The row's palette entries, packed at the bit depth, leftmost pixel in the
// highest bits.
std::vector<uint8_t> PackedRow(std::span<const uint8_t> row, const UsedColours& used, int depth) {
    // Rounds up to whole bytes: 10 pixels at depth 1 take (10 + 7) / 8 = 2.
    std::vector<uint8_t> packed((row.size() * static_cast<size_t>(depth) + 7) / 8);
    size_t at = 0;
    int shift = 8 - depth;
    for (const uint8_t value : row) {
        packed[at] |= static_cast<uint8_t>(used.entry[value] << shift);
        shift -= depth;
        // At depth 2 the shift runs 6, 4, 2, 0 and then starts the next byte; at depth 8 each
        // pixel does. After the last pixel `at` may stand one past the end, but nothing is written
        // there.
        if (shift < 0) {
            shift = 8 - depth;
            ++at;
        }
    }
    return packed;
}

// On failure `out` may hold part of a file; EncodePng clears it.
bool WritePalettePng(std::vector<uint8_t>& out, int width, int height, int depth,
                     const std::vector<png_color>& palette, png_bytepp rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng reports failures by jumping back here; only plain data lives
    // between here and the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 depth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    // Palette images compress best unfiltered.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    // libpng keeps only the pointers, so the caller's rows must live until png_write_png returns.
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::vector<uint8_t> EncodePng(const Framebuffer& pixels, std::span<const Rgb> colours) {
    std::vector<uint8_t> out;
    // Entries are single bytes, hence the limit of 256 colours, and PNG has no images without
    // width or height.
    if (colours.empty() || colours.size() > 256 || pixels.Width() == 0 || pixels.Height() == 0)
        return out;
    const UsedColours used = ColoursUsed(pixels, colours);
    const int depth = BitDepthFor(used.palette.size());
    std::vector<std::vector<uint8_t>> rows;
    for (int y = 0; y < pixels.Height(); ++y) rows.push_back(PackedRow(pixels.Row(y), used, depth));
    std::vector<png_bytep> row_pointers;
    for (auto& row : rows) row_pointers.push_back(row.data());
    if (!WritePalettePng(out, pixels.Width(), pixels.Height(), depth, used.palette,
                         row_pointers.data()))
        out.clear();
    return out;
}

bool WritePng(const std::string& path, const Framebuffer& pixels, std::span<const Rgb> colours) {
    const std::vector<uint8_t> png = EncodePng(pixels, colours);
    if (png.empty()) return false;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Closing writes out what is still buffered, so the state is tested only afterwards; a file
    // that never opened also ends up as false here.
    out.close();
    return static_cast<bool>(out);
}

bool WritePpm(const std::string& path, const Framebuffer& pixels, std::span<const Rgb> colours) {
    if (colours.empty()) return false;
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << pixels.Width() << ' ' << pixels.Height() << "\n255\n";
    for (int y = 0; y < pixels.Height(); ++y) {
        const auto row = RgbRow(pixels, colours, y);
        out.write(reinterpret_cast<const char*>(row.data()),
                  static_cast<std::streamsize>(row.size()));
    }
    out.close();
    return static_cast<bool>(out);
}
