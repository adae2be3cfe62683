#include "image_file.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

namespace {

std::vector<uint8_t> RgbRow(const Framebuffer& pixels, std::span<const Rgb> colours, int y) {
    std::vector<uint8_t> row;
    row.reserve(static_cast<size_t>(pixels.Width()) * 3);
    for (uint8_t index : pixels.Row(y)) {
        const Rgb& c = colours[index % colours.size()];
        row.insert(row.end(), {c.r, c.g, c.b});
    }
    return row;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

bool WritePng(const std::string& path, const Framebuffer& pixels, std::span<const Rgb> colours) {
    if (colours.empty() || pixels.Width() == 0 || pixels.Height() == 0) return false;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<std::vector<uint8_t>> rows;
    for (int y = 0; y < pixels.Height(); ++y) rows.push_back(RgbRow(pixels, colours, y));
    std::vector<png_bytep> row_pointers;
    for (auto& row : rows) row_pointers.push_back(row.data());

    // libpng reports failures by jumping back here; only plain data lives
    // between here and the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.Width()),
                 static_cast<png_uint_32>(pixels.Height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, row_pointers.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fflush(file.get()) == 0;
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
