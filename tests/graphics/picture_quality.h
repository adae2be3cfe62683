// How close a picture sent to the terminal comes to the screen it shows:
// the bytes are drawn back into pixels (symbol cells with exact block
// shapes at a fixed cell size, or a sixel image decoded), the screen is
// scaled to the same pixels by area averaging, and the two are compared by
// their mean absolute error per pixel and channel (0..255).
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/framebuffer.h"
#include "graphics/palette.h"

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    RgbImage() = default;
    RgbImage(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w * h)) {}
    Rgb& At(int x, int y) { return pixels[static_cast<size_t>(y * width + x)]; }
    const Rgb& At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// The screen stretched to width x height, each target pixel the mean of the
// screen area under it.
inline RgbImage ScaleScreen(const Framebuffer& screen, std::span<const Rgb> colours, int width,
                            int height) {
    RgbImage out(width, height);
    const double sx = static_cast<double>(screen.Width()) / width;
    const double sy = static_cast<double>(screen.Height()) / height;
    for (int y = 0; y < height; ++y) {
        const double y0 = y * sy, y1 = (y + 1) * sy;
        for (int x = 0; x < width; ++x) {
            const double x0 = x * sx, x1 = (x + 1) * sx;
            double r = 0, g = 0, b = 0, total = 0;
            for (int py = static_cast<int>(y0); py < screen.Height() && py < y1; ++py) {
                const double wy = std::min<double>(y1, py + 1) - std::max<double>(y0, py);
                for (int px = static_cast<int>(x0); px < screen.Width() && px < x1; ++px) {
                    const double w = wy * (std::min<double>(x1, px + 1) - std::max<double>(x0, px));
                    if (w <= 0) continue;
                    const Rgb& c = colours[screen.At(px, py) % colours.size()];
                    r += w * c.r;
                    g += w * c.g;
                    b += w * c.b;
                    total += w;
                }
            }
            out.At(x, y) = {static_cast<uint8_t>(std::lround(r / total)),
                            static_cast<uint8_t>(std::lround(g / total)),
                            static_cast<uint8_t>(std::lround(b / total))};
        }
    }
    return out;
}

inline double MeanAbsoluteError(const RgbImage& a, const RgbImage& b) {
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    if (a.width != b.width || a.height != b.height || a.pixels.empty()) return 1e9;
    double sum = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        sum += std::abs(a.pixels[i].r - b.pixels[i].r) + std::abs(a.pixels[i].g - b.pixels[i].g) +
               std::abs(a.pixels[i].b - b.pixels[i].b);
    return sum / (3.0 * static_cast<double>(a.pixels.size()));
}

// --- Symbol cells -------------------------------------------------------

// Part of a cell in ink, in cell units: x from the left, y from the top.
struct InkRect {
    double x0, y0, x1, y1;
};

// The shapes of the block elements (and space), or nothing for a character
// whose shape is not known here.
inline std::optional<std::vector<InkRect>> BlockShape(uint32_t code) {
    using Shape = std::vector<InkRect>;
    const InkRect ul{0, 0, 0.5, 0.5}, ur{0.5, 0, 1, 0.5}, ll{0, 0.5, 0.5, 1}, lr{0.5, 0.5, 1, 1};
    if (code == 0x20) return Shape{};
    if (code == 0x2580) return Shape{{0, 0, 1, 0.5}};
    if (code >= 0x2581 && code <= 0x2588) return Shape{{0, 1 - (code - 0x2580) / 8.0, 1, 1}};
    if (code >= 0x2589 && code <= 0x258F) return Shape{{0, 0, (0x2590 - code) / 8.0, 1}};
    switch (code) {
        case 0x2590:
            return Shape{{0.5, 0, 1, 1}};
        case 0x2594:
            return Shape{{0, 0, 1, 1 / 8.0}};
        case 0x2595:
            return Shape{{7 / 8.0, 0, 1, 1}};
        case 0x2596:
            return Shape{ll};
        case 0x2597:
            return Shape{lr};
        case 0x2598:
            return Shape{ul};
        case 0x2599:
            return Shape{ul, ll, lr};
        case 0x259A:
            return Shape{ul, lr};
        case 0x259B:
            return Shape{ul, ur, ll};
        case 0x259C:
            return Shape{ul, ur, lr};
        case 0x259D:
            return Shape{ur};
        case 0x259E:
            return Shape{ur, ll};
        case 0x259F:
            return Shape{ur, ll, lr};
        default:
            return std::nullopt;
    }
}

// Draws what the bytes put on a terminal into an area of `columns` x
// `rows` cells whose top-left cell is (left, top), each cell
// cell_width x cell_height pixels. Cells left alone stay black; a
// character outside the area, an unknown shape or code fails the test.
inline RgbImage DrawCells(std::string_view bytes, int left, int top, int columns, int rows,
                          int cell_width, int cell_height) {
    RgbImage out(columns * cell_width, rows * cell_height);
    const Rgb kDefaultFg{229, 229, 229};
    const Rgb kDefaultBg{0, 0, 0};
    Rgb fg = kDefaultFg, bg = kDefaultBg;
    int column = 0, row = 0;  // 0-based terminal cell
    size_t at = 0;
    auto params = [&](std::string_view text) {
        std::vector<int> values{0};
        for (const char c : text) {
            if (c == ';')
                values.push_back(0);
            else
                values.back() = values.back() * 10 + (c - '0');
        }
        return values;
    };
    auto draw = [&](uint32_t code) {
        const auto shape = BlockShape(code);
        const int cx = column - left, cy = row - top;
        EXPECT_TRUE(shape.has_value()) << "no shape for U+" << std::hex << code;
        EXPECT_TRUE(cx >= 0 && cy >= 0 && cx < columns && cy < rows)
            << "cell " << column << "," << row << " outside the area";
        ++column;
        if (!shape || cx < 0 || cy < 0 || cx >= columns || cy >= rows) return;
        for (int py = 0; py < cell_height; ++py) {
            for (int px = 0; px < cell_width; ++px) {
                const double x0 = static_cast<double>(px) / cell_width;
                const double x1 = static_cast<double>(px + 1) / cell_width;
                const double y0 = static_cast<double>(py) / cell_height;
                const double y1 = static_cast<double>(py + 1) / cell_height;
                double ink = 0;
                for (const InkRect& r : *shape)
                    ink += std::max(0.0, std::min(x1, r.x1) - std::max(x0, r.x0)) *
                           std::max(0.0, std::min(y1, r.y1) - std::max(y0, r.y0));
                ink *= cell_width * cell_height;
                auto mix = [ink](uint8_t f, uint8_t b) {
                    return static_cast<uint8_t>(std::lround(f * ink + b * (1 - ink)));
                };
                out.At(cx * cell_width + px, cy * cell_height + py) = {
                    mix(fg.r, bg.r), mix(fg.g, bg.g), mix(fg.b, bg.b)};
            }
        }
    };
    auto sgr = [&](const std::vector<int>& v) {
        for (size_t i = 0; i < v.size(); ++i) {
            const int p = v[i];
            if (p == 0) {
                fg = kDefaultFg;
                bg = kDefaultBg;
            } else if ((p == 38 || p == 48) && i + 1 < v.size()) {
                Rgb& target = p == 38 ? fg : bg;
                if (v[i + 1] == 2 && i + 4 < v.size()) {
                    target = {static_cast<uint8_t>(v[i + 2]), static_cast<uint8_t>(v[i + 3]),
                              static_cast<uint8_t>(v[i + 4])};
                    i += 4;
                } else if (v[i + 1] == 5 && i + 2 < v.size()) {
                    target = XtermColour(v[i + 2]);
                    i += 2;
                } else {
                    ADD_FAILURE() << "colour code " << p << ';' << v[i + 1];
                    return;
                }
            } else if (p >= 30 && p <= 37) {
                fg = XtermColour(p - 30);
            } else if (p >= 90 && p <= 97) {
                fg = XtermColour(p - 90 + 8);
            } else if (p >= 40 && p <= 47) {
                bg = XtermColour(p - 40);
            } else if (p >= 100 && p <= 107) {
                bg = XtermColour(p - 100 + 8);
            } else if (p == 39) {
                fg = kDefaultFg;
            } else if (p == 49) {
                bg = kDefaultBg;
            } else {
                ADD_FAILURE() << "attribute " << p;
            }
        }
    };
    while (at < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[at]);
        if (c == 0x1b) {
            EXPECT_EQ(bytes.substr(at + 1, 1), "[") << "only CSI sequences at " << at;
            size_t end = at + 2;
            while (end < bytes.size() &&
                   (isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == ';'))
                ++end;
            if (end >= bytes.size()) {
                ADD_FAILURE() << "unfinished CSI";
                break;
            }
            const auto values = params(bytes.substr(at + 2, end - at - 2));
            if (bytes[end] == 'H') {
                row = std::max(values[0], 1) - 1;
                column = (values.size() > 1 ? std::max(values[1], 1) : 1) - 1;
            } else if (bytes[end] == 'm') {
                sgr(values);
            } else {
                ADD_FAILURE() << "CSI ending in " << bytes[end];
            }
            at = end + 1;
        } else if (c < 0x80) {
            EXPECT_GE(c, 0x20) << "control byte " << int{c};
            draw(c);
            ++at;
        } else {
            int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            uint32_t code = c & (0x7F >> length);
            for (int i = 1; i < length && at + static_cast<size_t>(i) < bytes.size(); ++i)
                code = code << 6 | (static_cast<unsigned char>(bytes[at + i]) & 0x3F);
            draw(code);
            at += static_cast<size_t>(length);
        }
    }
    return out;
}

// --- Sixel images -------------------------------------------------------

// The first sixel image in the bytes, pixels not drawn left black. Colours
// are read as RGB percentages.
inline RgbImage DecodeSixelImage(std::string_view text) {
    size_t at = text.find("\x1bP");
    if (at == std::string_view::npos) {
        ADD_FAILURE() << "no DCS";
        return {};
    }
    at = text.find('q', at);
    if (at == std::string_view::npos) {
        ADD_FAILURE() << "no sixel introducer";
        return {};
    }
    ++at;
    auto numbers = [&]() {
        std::vector<int> values{0};
        while (at < text.size() &&
               (isdigit(static_cast<unsigned char>(text[at])) || text[at] == ';')) {
            if (text[at] == ';')
                values.push_back(0);
            else
                values.back() = values.back() * 10 + (text[at] - '0');
            ++at;
        }
        return values;
    };
    RgbImage image;
    if (at < text.size() && text[at] == '"') {
        ++at;
        const auto raster = numbers();
        if (raster.size() == 4) image = RgbImage(raster[2], raster[3]);
    }
    EXPECT_GT(image.width, 0) << "raster attributes with the size";
    std::vector<Rgb> registers(256);
    size_t colour = 0;
    int x = 0, band = 0;
    while (at < text.size() && text[at] != '\x1b') {
        const char c = text[at++];
        if (c == '#') {
            const auto v = numbers();
            colour = static_cast<size_t>(v[0]) % registers.size();
            if (v.size() == 5) {
                EXPECT_EQ(v[1], 2) << "RGB colours";
                auto level = [](int percent) {
                    return static_cast<uint8_t>((percent * 255 + 50) / 100);
                };
                registers[colour] = {level(v[2]), level(v[3]), level(v[4])};
            }
        } else if (c == '$') {
            x = 0;
        } else if (c == '-') {
            x = 0;
            band += 6;
        } else {
            int repeat = 1;
            char sixel = c;
            if (c == '!') {
                repeat = numbers()[0];
                sixel = at < text.size() ? text[at++] : '?';
            }
            if (sixel < '?' || sixel > '~') {
                ADD_FAILURE() << "not sixel data: " << int{sixel};
                return image;
            }
            for (int r = 0; r < repeat; ++r, ++x)
                for (int bit = 0; bit < 6; ++bit)
                    if (((sixel - '?') >> bit & 1) && x < image.width && band + bit < image.height)
                        image.At(x, band + bit) = registers[colour];
        }
    }
    return image;
}

// --- PNG files and kitty images ----------------------------------------

inline std::vector<uint8_t> DecodeBase64(std::string_view text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::vector<uint8_t> out;
    int bits = 0, count = 0;
    for (const char c : text) {
        if (c == '=') break;
        const int v = value(c);
        EXPECT_GE(v, 0) << "not base64: " << c;
        if (v < 0) return out;
        bits = bits << 6 | v;
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<uint8_t>(bits >> count & 0xFF));
        }
    }
    return out;
}

// The pixels of a PNG file, in RGB.
inline RgbImage DecodePng(const std::vector<uint8_t>& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
        ADD_FAILURE() << "not a PNG file";
        return {};
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        ADD_FAILURE() << "a damaged PNG file";
        return {};
    }
    RgbImage out(static_cast<int>(image.width), static_cast<int>(image.height));
    for (size_t i = 0; i < out.pixels.size(); ++i)
        out.pixels[i] = {rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]};
    return out;
}

struct KittyImage {
    std::string control;  // the keys of the first chunk
    RgbImage image;
    size_t length = 0;  // bytes from the first chunk to the end of the last
};

// A kitty graphics image at the start of the bytes: chunks APC G keys ; data
// ST of at most 4096 base64 bytes, m=1 on all but the last, which has m=0;
// the data is a PNG file.
inline KittyImage DecodeKittyImage(std::string_view bytes) {
    KittyImage kitty;
    std::string base64;
    size_t at = 0;
    bool more = true;
    while (more) {
        if (bytes.compare(at, 3, "\x1b_G") != 0) {
            ADD_FAILURE() << "no chunk at " << at;
            return kitty;
        }
        const size_t data = bytes.find(';', at);
        const size_t end = bytes.find("\x1b\\", at);
        if (data == std::string_view::npos || end == std::string_view::npos || data > end) {
            ADD_FAILURE() << "an unfinished chunk at " << at;
            return kitty;
        }
        const std::string_view keys = bytes.substr(at + 3, data - at - 3);
        if (at == 0) kitty.control = keys;
        more = keys.find("m=1") != std::string_view::npos;
        EXPECT_TRUE(more || keys.find("m=0") != std::string_view::npos) << keys;
        EXPECT_LE(end - data - 1, 4096u);
        base64 += bytes.substr(data + 1, end - data - 1);
        at = end + 2;
    }
    kitty.length = at;
    kitty.image = DecodePng(DecodeBase64(base64));
    return kitty;
}

// --- Strokes ------------------------------------------------------------

// Whether the strokes of a screen reach the cells: the screen and the cells
// drawn back are both reduced to a grid of 2 x 4 sub-cells a cell, a
// sub-cell inked when any pixel in it is ink, the colour drawn on the
// screen's ground (a screen pixel is in the sub-cell that holds its centre).
constexpr int kSubCellsAcross = 2;
constexpr int kSubCellsDown = 4;

struct InkGrid {
    int width = 0;  // sub-cells
    int height = 0;
    std::vector<bool> ink;
    bool At(int x, int y) const { return ink[static_cast<size_t>(y * width + x)]; }
};

// The sub-cells with any pixel of the ink colour in them.
inline InkGrid ScreenInk(const Framebuffer& screen, std::span<const Rgb> colours, const Rgb& ink,
                         int columns, int rows) {
    InkGrid grid{columns * kSubCellsAcross, rows * kSubCellsDown, {}};
    for (int gy = 0; gy < grid.height; ++gy) {
        const double y0 = static_cast<double>(gy) * screen.Height() / grid.height;
        const double y1 = static_cast<double>(gy + 1) * screen.Height() / grid.height;
        for (int gx = 0; gx < grid.width; ++gx) {
            const double x0 = static_cast<double>(gx) * screen.Width() / grid.width;
            const double x1 = static_cast<double>(gx + 1) * screen.Width() / grid.width;
            // The screen pixels whose centres lie in the sub-cell, or the one
            // under its centre where none does.
            int ya = static_cast<int>(std::ceil(y0 - 0.5)),
                yb = static_cast<int>(std::ceil(y1 - 0.5));
            int xa = static_cast<int>(std::ceil(x0 - 0.5)),
                xb = static_cast<int>(std::ceil(x1 - 0.5));
            if (ya >= yb) ya = static_cast<int>((y0 + y1) / 2), yb = ya + 1;
            if (xa >= xb) xa = static_cast<int>((x0 + x1) / 2), xb = xa + 1;
            bool inked = false;
            for (int y = ya; y < yb && !inked; ++y)
                for (int x = xa; x < xb && !inked; ++x)
                    inked = colours[screen.At(x, y) % colours.size()] == ink;
            grid.ink.push_back(inked);
        }
    }
    return grid;
}

// The sub-cells of the cells drawn back with any pixel whose nearest colour
// of the screen is the ink.
inline InkGrid DrawnInk(const RgbImage& drawn, const Framebuffer& screen,
                        std::span<const Rgb> colours, const Rgb& ink, int columns, int rows) {
    std::vector<Rgb> present;
    for (int y = 0; y < screen.Height(); ++y)
        for (int x = 0; x < screen.Width(); ++x) {
            const Rgb& c = colours[screen.At(x, y) % colours.size()];
            if (std::find(present.begin(), present.end(), c) == present.end()) present.push_back(c);
        }
    auto is_ink = [&](const Rgb& c) {
        auto distance = [&](const Rgb& p) {
            return (c.r - p.r) * (c.r - p.r) + (c.g - p.g) * (c.g - p.g) +
                   (c.b - p.b) * (c.b - p.b);
        };
        const Rgb* nearest = &present.front();
        for (const Rgb& p : present)
            if (distance(p) < distance(*nearest)) nearest = &p;
        return *nearest == ink;
    };
    InkGrid grid{columns * kSubCellsAcross, rows * kSubCellsDown, {}};
    const int w = drawn.width / grid.width, h = drawn.height / grid.height;
    for (int gy = 0; gy < grid.height; ++gy)
        for (int gx = 0; gx < grid.width; ++gx) {
            bool inked = false;
            for (int y = gy * h; y < (gy + 1) * h && !inked; ++y)
                for (int x = gx * w; x < (gx + 1) * w && !inked; ++x)
                    inked = is_ink(drawn.At(x, y));
            grid.ink.push_back(inked);
        }
    return grid;
}

struct StrokeFigures {
    int screen_ink = 0;  // inked sub-cells of the screen
    int drawn_ink = 0;   // and of the cells drawn back
    int kept = 0;        // inked in both
    double KeptShare() const { return screen_ink ? static_cast<double>(kept) / screen_ink : 1; }
    double SpuriousShare() const {
        return drawn_ink ? static_cast<double>(drawn_ink - kept) / drawn_ink : 0;
    }
};

inline StrokeFigures CompareInk(const InkGrid& screen, const InkGrid& drawn) {
    StrokeFigures figures;
    EXPECT_EQ(screen.ink.size(), drawn.ink.size());
    for (size_t i = 0; i < screen.ink.size() && i < drawn.ink.size(); ++i) {
        figures.screen_ink += screen.ink[i];
        figures.drawn_ink += drawn.ink[i];
        figures.kept += screen.ink[i] && drawn.ink[i];
    }
    return figures;
}

// The sub-cells a block symbol inks, as bits (row * 2 + column), with its
// shape in the foreground and with it in the background.
inline std::vector<unsigned> BlockSymbolInk() {
    std::vector<unsigned> shapes;
    auto add = [&](uint32_t code) {
        const std::vector<InkRect> rects = *BlockShape(code);
        unsigned foreground = 0, background = 0;
        for (int bit = 0; bit < kSubCellsAcross * kSubCellsDown; ++bit) {
            const double x0 = static_cast<double>(bit % kSubCellsAcross) / kSubCellsAcross;
            const double y0 = static_cast<double>(bit / kSubCellsAcross) / kSubCellsDown;
            const double x1 = x0 + 1.0 / kSubCellsAcross, y1 = y0 + 1.0 / kSubCellsDown;
            double covered = 0;
            for (const InkRect& r : rects)
                covered += std::max(0.0, std::min(x1, r.x1) - std::max(x0, r.x0)) *
                           std::max(0.0, std::min(y1, r.y1) - std::max(y0, r.y0));
            const double area = (x1 - x0) * (y1 - y0);
            if (covered > 1e-9) foreground |= 1u << bit;
            if (covered < area - 1e-9) background |= 1u << bit;
        }
        shapes.push_back(foreground);
        shapes.push_back(background);
    };
    add(0x20);
    for (uint32_t code = 0x2580; code <= 0x2590; ++code) add(code);
    for (uint32_t code = 0x2594; code <= 0x259F; ++code) add(code);
    return shapes;
}

// The share of the cells' inked sub-cells that have no ink on the screen
// when every inked sub-cell is kept with the fewest such: what block
// symbols cannot help where a stroke lies in a cell's middle quarters.
inline double LeastSpuriousShare(const InkGrid& screen) {
    const std::vector<unsigned> shapes = BlockSymbolInk();
    int inked = 0, added = 0;
    for (int top = 0; top < screen.height; top += kSubCellsDown)
        for (int left = 0; left < screen.width; left += kSubCellsAcross) {
            unsigned cell = 0;
            for (int bit = 0; bit < kSubCellsAcross * kSubCellsDown; ++bit)
                if (screen.At(left + bit % kSubCellsAcross, top + bit / kSubCellsAcross))
                    cell |= 1u << bit;
            int least = kSubCellsAcross * kSubCellsDown;
            for (const unsigned shape : shapes)
                if ((shape & cell) == cell) least = std::min(least, std::popcount(shape & ~cell));
            inked += std::popcount(cell);
            added += least;
        }
    return inked + added ? static_cast<double>(added) / (inked + added) : 0;
}
