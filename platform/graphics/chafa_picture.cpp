#include "chafa_picture.h"

#include <chafa.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "stroke_reduction.h"

namespace {

constexpr double kMonitorAspect = 4.0 / 3.0;  // width over height
constexpr double kUsualCellAspect = 0.5;      // cell width over height, when unknown
constexpr int kSixelBand = 6;
constexpr int kMatchedCellPixels = 8;  // chafa matches symbols at 8 x 8 pixels a cell

// Symbols whose shapes every terminal font draws the same way: the block
// elements, without the shades, whose stipple differs from font to font.
struct CodeRange {
    gunichar first;
    gunichar last;
};
constexpr CodeRange kBlockSymbols[] = {{0x20, 0x20}, {0x2580, 0x2590}, {0x2594, 0x259F}};

struct ChafaDeleter {
    void operator()(ChafaCanvasConfig* config) const { chafa_canvas_config_unref(config); }
    void operator()(ChafaCanvas* canvas) const { chafa_canvas_unref(canvas); }
    void operator()(ChafaSymbolMap* map) const { chafa_symbol_map_unref(map); }
    void operator()(ChafaTermInfo* info) const { chafa_term_info_unref(info); }
    void operator()(GString* text) const { g_string_free(text, TRUE); }
};
template <typename T>
using ChafaPtr = std::unique_ptr<T, ChafaDeleter>;

std::string CursorTo(int column, int row) {
    return "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
}

// The codes chafa may use, spelled out here so that the output depends on
// nothing but the request. chafa fills in every argument a code takes (and
// makes up the ones it leaves out); the pixel formats get the image's pixel
// size where they take cells.
ChafaPtr<ChafaTermInfo> MakeTermInfo() {
    const std::pair<ChafaTermSeq, const char*> sequences[] = {
        {CHAFA_TERM_SEQ_RESET_ATTRIBUTES, "\x1b[0m"},
        {CHAFA_TERM_SEQ_SET_COLOR_FG_DIRECT, "\x1b[38;2;%1;%2;%3m"},
        {CHAFA_TERM_SEQ_SET_COLOR_BG_DIRECT, "\x1b[48;2;%1;%2;%3m"},
        {CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT, "\x1b[38;2;%1;%2;%3;48;2;%4;%5;%6m"},
        {CHAFA_TERM_SEQ_SET_COLOR_FG_256, "\x1b[38;5;%1m"},
        {CHAFA_TERM_SEQ_SET_COLOR_BG_256, "\x1b[48;5;%1m"},
        {CHAFA_TERM_SEQ_SET_COLOR_FGBG_256, "\x1b[38;5;%1;48;5;%2m"},
        {CHAFA_TERM_SEQ_SET_COLOR_FG_16, "\x1b[%1m"},
        {CHAFA_TERM_SEQ_SET_COLOR_BG_16, "\x1b[%1m"},
        {CHAFA_TERM_SEQ_SET_COLOR_FGBG_16, "\x1b[%1;%2m"},
        {CHAFA_TERM_SEQ_BEGIN_SIXELS, "\x1bP%1;%2;%3q"},
        {CHAFA_TERM_SEQ_END_SIXELS, "\x1b\\"},
        // Shown at its own pixel size (w and h are the whole image), which
        // is what was fitted; q=2 keeps the terminal from answering into
        // the keyboard input.
        {CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1,
         "\x1b_Ga=T,q=2,f=%1,s=%2,v=%3,w=%4,h=%5,m=1\x1b\\"},
        {CHAFA_TERM_SEQ_END_KITTY_IMAGE, "\x1b_Gm=0\x1b\\"},
        {CHAFA_TERM_SEQ_BEGIN_KITTY_IMAGE_CHUNK, "\x1b_Gm=1;"},
        {CHAFA_TERM_SEQ_END_KITTY_IMAGE_CHUNK, "\x1b\\"},
        {CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE,
         "\x1b]1337;File=inline=1;width=%1px;height=%2px;preserveAspectRatio=1:"},
        {CHAFA_TERM_SEQ_END_ITERM2_IMAGE, "\a"},
    };
    ChafaPtr<ChafaTermInfo> info(chafa_term_info_new());
    for (const auto& [seq, text] : sequences)
        chafa_term_info_set_seq(info.get(), seq, text, nullptr);
    return info;
}

ChafaTermInfo* TermInfo() {
    static const ChafaPtr<ChafaTermInfo> info = MakeTermInfo();
    return info.get();
}

ChafaPtr<ChafaSymbolMap> SymbolsFor(bool utf8) {
    ChafaPtr<ChafaSymbolMap> map(chafa_symbol_map_new());
    if (utf8) {
        for (const CodeRange& range : kBlockSymbols)
            chafa_symbol_map_add_by_range(map.get(), range.first, range.last);
    } else {
        chafa_symbol_map_add_by_tags(map.get(), CHAFA_SYMBOL_TAG_ASCII);
    }
    return map;
}

ChafaCanvasMode CanvasModeFor(ColourDepth depth) {
    switch (depth) {
        case ColourDepth::kDirect:
            return CHAFA_CANVAS_MODE_TRUECOLOR;
        case ColourDepth::k256:
            return CHAFA_CANVAS_MODE_INDEXED_240;
        case ColourDepth::k16:
            return CHAFA_CANVAS_MODE_INDEXED_16;
        case ColourDepth::k8:
            return CHAFA_CANVAS_MODE_INDEXED_8;
        case ColourDepth::kNone:
            return CHAFA_CANVAS_MODE_FGBG;
    }
    return CHAFA_CANVAS_MODE_TRUECOLOR;
}

ChafaPixelMode PixelModeFor(PictureFormat format) {
    switch (format) {
        case PictureFormat::kSixel:
            return CHAFA_PIXEL_MODE_SIXELS;
        case PictureFormat::kKitty:
            return CHAFA_PIXEL_MODE_KITTY;
        case PictureFormat::kIterm2:
            return CHAFA_PIXEL_MODE_ITERM2;
        case PictureFormat::kSymbols:
            break;
    }
    return CHAFA_PIXEL_MODE_SYMBOLS;
}

// Several threads cost more CPU in all than one for a picture this small,
// and make sixel palettes depend on how the work was split.
void UseOneThread() {
    static std::once_flag once;
    std::call_once(once, [] { chafa_set_n_threads(1); });
}

int CeilDiv(int value, int divisor) {
    return (value + divisor - 1) / divisor;
}

PictureArea Centred(const PictureArea& space, int space_rows, int columns, int rows) {
    return {space.left + (space.columns - columns) / 2, space.top + (space_rows - rows) / 2,
            columns, rows};
}

// The most cells of the space whose pixels make a 4:3 picture.
PictureArea FitSymbols(const PictureRequest& request) {
    const PictureArea& space = request.space;
    const double cell_aspect = request.cell_width > 0 && request.cell_height > 0
                                   ? static_cast<double>(request.cell_width) / request.cell_height
                                   : kUsualCellAspect;
    int rows = space.rows;
    int columns = static_cast<int>(std::lround(rows * kMonitorAspect / cell_aspect));
    if (columns > space.columns) {
        columns = space.columns;
        rows = std::clamp(static_cast<int>(std::lround(columns * cell_aspect / kMonitorAspect)), 1,
                          space.rows);
    }
    return Centred(space, space.rows, std::max(columns, 1), rows);
}

// The largest 4:3 image inside the space's pixels, and the cells it covers.
void FitImage(const PictureRequest& request, RenderedPicture& picture) {
    const PictureArea& space = request.space;
    const int usable_rows =
        request.format == PictureFormat::kSixel ? std::max(space.rows - 1, 1) : space.rows;
    const int room_width = space.columns * request.cell_width;
    const int room_height = usable_rows * request.cell_height;
    int width = room_width;
    int height = static_cast<int>(std::lround(width / kMonitorAspect));
    if (height > room_height) {
        height = room_height;
        width = std::min(room_width, static_cast<int>(std::lround(height * kMonitorAspect)));
    }
    if (request.format == PictureFormat::kSixel && height >= kSixelBand) {
        // chafa makes whole bands of six rows and drops the rest.
        height -= height % kSixelBand;
        width = std::min(width, static_cast<int>(std::lround(height * kMonitorAspect)));
    }
    picture.pixel_width = std::max(width, 1);
    picture.pixel_height = std::max(height, 1);
    picture.area = Centred(space, usable_rows, CeilDiv(picture.pixel_width, request.cell_width),
                           CeilDiv(picture.pixel_height, request.cell_height));
}

// The screen in RGB, each pixel repeated as often as the picture is whole
// times larger, so that chafa's smooth scaling blurs no more than the last
// fraction of a pixel.
struct RgbScreen {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;
};

RgbScreen RgbPixels(const Framebuffer& pixels, std::span<const Rgb> colours, int target_width,
                    int target_height) {
    const int repeat_x = std::max(1, target_width / pixels.Width());
    const int repeat_y = std::max(1, target_height / pixels.Height());
    RgbScreen screen{pixels.Width() * repeat_x, pixels.Height() * repeat_y, {}};
    const size_t row_bytes = static_cast<size_t>(screen.width) * 3;
    screen.bytes.resize(row_bytes * static_cast<size_t>(screen.height));
    uint8_t* out = screen.bytes.data();
    for (int y = 0; y < pixels.Height(); ++y) {
        uint8_t* const row = out;
        for (const uint8_t index : pixels.Row(y)) {
            const Rgb& colour = colours[index % colours.size()];
            for (int i = 0; i < repeat_x; ++i) {
                *out++ = colour.r;
                *out++ = colour.g;
                *out++ = colour.b;
            }
        }
        for (int i = 1; i < repeat_y; ++i, out += row_bytes) std::copy_n(row, row_bytes, out);
    }
    return screen;
}

// What the symbols are matched against, 8 x 8 pixels a cell: the screen
// reduced to the cells' sub-grid, so that no stroke is averaged away, and
// for block symbols each cell already in a shape one of them draws.
RgbScreen SymbolPixels(const Framebuffer& pixels, std::span<const Rgb> colours,
                       const PictureArea& area, bool block_symbols) {
    const uint8_t ground = GroundValue(pixels, colours);
    Framebuffer cells = ReduceKeepingInk(pixels, colours, ground, area.columns * kCellPixelsAcross,
                                         area.rows * kCellPixelsDown);
    if (block_symbols) RoundToBlockShapes(cells, colours, ground);
    return RgbPixels(cells, colours, area.columns * kMatchedCellPixels,
                     area.rows * kMatchedCellPixels);
}

// Symbol rows come separated by newlines; each is placed on its own row of
// the area.
std::string PlaceRows(std::string_view text, const PictureArea& area) {
    std::string out;
    out.reserve(text.size() + static_cast<size_t>(area.rows) * 10);
    size_t start = 0;
    for (int row = 0; row < area.rows && start < text.size(); ++row) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        out += CursorTo(area.left, area.top + row);
        out.append(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

}  // namespace

RenderedPicture RenderPicture(const Framebuffer& pixels, std::span<const Rgb> colours,
                              const PictureRequest& request) {
    RenderedPicture picture;
    if (pixels.Width() <= 0 || pixels.Height() <= 0 || colours.empty() ||
        request.space.columns <= 0 || request.space.rows <= 0)
        return picture;
    const bool pixel_format = request.format != PictureFormat::kSymbols && request.cell_width > 0 &&
                              request.cell_height > 0;
    picture.format = pixel_format ? request.format : PictureFormat::kSymbols;

    UseOneThread();
    ChafaPtr<ChafaCanvasConfig> config(chafa_canvas_config_new());
    chafa_canvas_config_set_pixel_mode(config.get(), PixelModeFor(picture.format));
    chafa_canvas_config_set_preprocessing_enabled(config.get(), FALSE);
    chafa_canvas_config_set_dither_mode(config.get(), CHAFA_DITHER_MODE_NONE);
    // More work finds no closer cells for these flat-coloured screens.
    chafa_canvas_config_set_work_factor(config.get(), 0.2f);
    chafa_canvas_config_set_optimizations(config.get(), CHAFA_OPTIMIZATION_REUSE_ATTRIBUTES);
    if (pixel_format) {
        // Cells of one pixel, so that chafa scales to exactly the fitted
        // pixels rather than to whole cells, and the sizes it hands the
        // codes are pixels.
        FitImage(request, picture);
        chafa_canvas_config_set_geometry(config.get(), picture.pixel_width, picture.pixel_height);
        chafa_canvas_config_set_cell_geometry(config.get(), 1, 1);
    } else {
        picture.area = FitSymbols(request);
        chafa_canvas_config_set_geometry(config.get(), picture.area.columns, picture.area.rows);
        chafa_canvas_config_set_canvas_mode(config.get(), CanvasModeFor(request.colours));
        // The median keeps a thin stroke's own colour where the average
        // would blur it into the ground.
        chafa_canvas_config_set_color_extractor(config.get(), CHAFA_COLOR_EXTRACTOR_MEDIAN);
        chafa_canvas_config_set_color_space(config.get(), CHAFA_COLOR_SPACE_RGB);
        if (request.colours == ColourDepth::kNone) {
            // Without colours the symbols' ink is what is lighter than the ground.
            chafa_canvas_config_set_fg_color(config.get(), 0xFFFFFF);
            chafa_canvas_config_set_bg_color(config.get(), 0x000000);
        }
    }
    const ChafaPtr<ChafaSymbolMap> symbols = SymbolsFor(request.utf8);
    chafa_canvas_config_set_symbol_map(config.get(), symbols.get());

    const ChafaPtr<ChafaCanvas> canvas(chafa_canvas_new(config.get()));
    const RgbScreen rgb =
        pixel_format ? RgbPixels(pixels, colours, picture.pixel_width, picture.pixel_height)
                     : SymbolPixels(pixels, colours, picture.area, request.utf8);
    chafa_canvas_draw_all_pixels(canvas.get(), CHAFA_PIXEL_RGB8, rgb.bytes.data(), rgb.width,
                                 rgb.height, rgb.width * 3);
    const ChafaPtr<GString> text(chafa_canvas_print(canvas.get(), TermInfo()));
    const std::string_view printed(text->str, text->len);
    if (pixel_format) {
        picture.bytes = CursorTo(picture.area.left, picture.area.top);
        picture.bytes.append(printed);
    } else {
        picture.bytes = PlaceRows(printed, picture.area);
    }
    return picture;
}
