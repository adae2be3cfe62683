// Writing the screen as PNG and PPM, read back here.
#include "graphics/image_file.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "scratch_folder.h"

namespace {

// Writes small framebuffers as PNG and PPM files in a scratch folder and reads them back to
// compare sizes and colours. PNG files are read through libpng, while PPM files are compared byte
// by byte. A pixel holds an index into the list of colours given to the writer, and three colours
// suit the values 0 to 2 that Sample plots.
const std::vector<Rgb> kColours = {{0, 0, 0}, {255, 255, 255}, {170, 85, 0}};

Framebuffer Sample() {
    Framebuffer pixels(13, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x) pixels.Plot(x, y, static_cast<uint8_t>((x + 2 * y) % 3));
    return pixels;
}

// Palettes of every bit depth a PNG file takes (1, 2, 4 and 8 bits a
// pixel), values past the palette coming round to its start.
TEST(ImageFile, PngHoldsThePaletteColoursOfEveryPixel) {
    const ScratchFolder dir("tipstream-image");
    const std::string path = dir / "sample.png";
    // 2 colours fit in 1 bit, 3 in 2 bits, 5 and 16 in 4 bits, and 17 and 200 in 8 bits.
    for (const int count : {2, 3, 5, 16, 17, 200}) {
        SCOPED_TRACE(count);
        std::vector<Rgb> colours;
        // Green is 255 - i, so no two entries are alike and a wrong index shows as a wrong colour.
        for (int i = 0; i < count; ++i)
            colours.push_back({static_cast<uint8_t>(i * 37), static_cast<uint8_t>(255 - i),
                               static_cast<uint8_t>(i * 5)});
        Framebuffer pixels(13, 7);
        // Values reach up to count + 2. With 2 colours, pixel (2, 0) holds 22 % 5 = 2 and must
        // show colour 0.
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x)
                pixels.Plot(x, y, static_cast<uint8_t>((x * 11 + y * 29) % (count + 3)));
        ASSERT_TRUE(WritePng(path, pixels, colours));

        png_image image{};
        // libpng needs the version before reading begins. The format must be set before
        // PNG_IMAGE_SIZE, which works out the buffer from it: 13 * 7 * 3 = 273 bytes.
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
        image.format = PNG_FORMAT_RGB;
        std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
        ASSERT_EQ(image.width, 13u);
        ASSERT_EQ(image.height, 7u);
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 13; ++x) {
                const Rgb& expected = colours[pixels.At(x, y) % colours.size()];
                const size_t at = static_cast<size_t>((y * 13 + x) * 3);
                EXPECT_EQ((Rgb{rgb[at], rgb[at + 1], rgb[at + 2]}), expected) << x << "," << y;
            }
        }
    }
}

TEST(ImageFile, PpmIsAHeaderAndRgbBytes) {
    const Framebuffer pixels = Sample();
    const ScratchFolder dir("tipstream-image");
    const std::string path = dir / "sample.ppm";
    ASSERT_TRUE(WritePpm(path, pixels, kColours));
    std::ifstream in(path, std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(in), {}};
    const std::string header = "P6\n13 7\n255\n";
    ASSERT_EQ(content.size(), header.size() + 13 * 7 * 3);
    EXPECT_EQ(content.substr(0, header.size()), header);
    // The last pixel is number 6 * 13 + 12 = 90, so its colour starts 270 bytes after the 12 byte
    // header.
    const size_t last = header.size() + (6 * 13 + 12) * 3;
    const Rgb& expected = kColours[pixels.At(12, 6)];
    EXPECT_EQ(static_cast<uint8_t>(content[last]), expected.r);
    EXPECT_EQ(static_cast<uint8_t>(content[last + 1]), expected.g);
    EXPECT_EQ(static_cast<uint8_t>(content[last + 2]), expected.b);
}

TEST(ImageFile, AnUnwritablePathFails) {
    const Framebuffer pixels = Sample();
    EXPECT_FALSE(WritePng("/nonexistent-dir/x.png", pixels, kColours));
    EXPECT_FALSE(WritePpm("/nonexistent-dir/x.ppm", pixels, kColours));
}

}  // namespace
