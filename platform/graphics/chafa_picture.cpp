#include "chafa_picture.h"

#include <chafa.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "block_cells.h"
#include "image_protocols.h"
#include "picture_fit.h"
#include "stroke_reduction.h"

namespace {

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
// makes up the ones it leaves out).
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

// Several threads cost more CPU in all than one for a picture this small,
// and make sixel palettes depend on how the work was split.
void UseOneThread() {
    static std::once_flag once;
    std::call_once(once, [] { chafa_set_n_threads(1); });
}

// The screen in opaque RGBA, the pixels chafa reads fastest, each pixel
// repeated as often as the picture is whole times larger, so that chafa's
// smooth scaling blurs no more than the last fraction of a pixel.
struct RgbaScreen {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;
};

RgbaScreen RgbaPixels(const Framebuffer& pixels, std::span<const Rgb> colours, int target_width,
                      int target_height) {
    const int repeat_x = std::max(1, target_width / pixels.Width());
    const int repeat_y = std::max(1, target_height / pixels.Height());
    RgbaScreen screen{pixels.Width() * repeat_x, pixels.Height() * repeat_y, {}};
    const size_t row_bytes = static_cast<size_t>(screen.width) * 4;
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
                *out++ = 0xFF;
            }
        }
        for (int i = 1; i < repeat_y; ++i, out += row_bytes) std::copy_n(row, row_bytes, out);
    }
    return screen;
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

// What every canvas shares: one thread, the pixels as they are, and the
// symbols (of a sixel image, none).
ChafaPtr<ChafaCanvasConfig> CanvasConfig(ChafaPixelMode mode, bool utf8) {
    UseOneThread();
    ChafaPtr<ChafaCanvasConfig> config(chafa_canvas_config_new());
    chafa_canvas_config_set_pixel_mode(config.get(), mode);
    chafa_canvas_config_set_preprocessing_enabled(config.get(), FALSE);
    chafa_canvas_config_set_dither_mode(config.get(), CHAFA_DITHER_MODE_NONE);
    // More work finds no closer cells for these flat-coloured screens.
    chafa_canvas_config_set_work_factor(config.get(), 0.2f);
    chafa_canvas_config_set_optimizations(config.get(), CHAFA_OPTIMIZATION_REUSE_ATTRIBUTES);
    const ChafaPtr<ChafaSymbolMap> symbols = SymbolsFor(utf8);
    chafa_canvas_config_set_symbol_map(config.get(), symbols.get());
    return config;
}

std::string Draw(const ChafaCanvasConfig* config, const RgbaScreen& rgba) {
    const ChafaPtr<ChafaCanvas> canvas(chafa_canvas_new(config));
    chafa_canvas_draw_all_pixels(canvas.get(), CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.bytes.data(),
                                 rgba.width, rgba.height, rgba.width * 4);
    const ChafaPtr<GString> text(chafa_canvas_print(canvas.get(), TermInfo()));
    return {text->str, text->len};
}

// Cells of one pixel, so that chafa scales to exactly the fitted pixels
// rather than to whole cells.
std::string ChafaSixel(const Framebuffer& pixels, std::span<const Rgb> colours, int width,
                       int height) {
    const ChafaPtr<ChafaCanvasConfig> config = CanvasConfig(CHAFA_PIXEL_MODE_SIXELS, true);
    chafa_canvas_config_set_geometry(config.get(), width, height);
    chafa_canvas_config_set_cell_geometry(config.get(), 1, 1);
    return Draw(config.get(), RgbaPixels(pixels, colours, width, height));
}

// Cells matched by chafa, 8 x 8 pixels a cell: its ASCII symbols, or block
// symbols without colours, the light parts drawn in the text colour.
std::string ChafaSymbols(const Framebuffer& cells, std::span<const Rgb> colours,
                         const PictureRequest& request, const PictureArea& area) {
    const ChafaPtr<ChafaCanvasConfig> config = CanvasConfig(CHAFA_PIXEL_MODE_SYMBOLS, request.utf8);
    chafa_canvas_config_set_geometry(config.get(), area.columns, area.rows);
    chafa_canvas_config_set_canvas_mode(config.get(), CanvasModeFor(request.colours));
    // The median keeps a cell's own colours where the average would blur
    // them into each other.
    chafa_canvas_config_set_color_extractor(config.get(), CHAFA_COLOR_EXTRACTOR_MEDIAN);
    chafa_canvas_config_set_color_space(config.get(), CHAFA_COLOR_SPACE_RGB);
    if (request.colours == ColourDepth::kNone) {
        chafa_canvas_config_set_fg_color(config.get(), 0xFFFFFF);
        chafa_canvas_config_set_bg_color(config.get(), 0x000000);
    }
    const RgbaScreen rgba = RgbaPixels(cells, colours, area.columns * kMatchedCellPixels,
                                       area.rows * kMatchedCellPixels);
    return PlaceRows(Draw(config.get(), rgba), area);
}

// The screen reduced to the cells' sub-grid, so that no stroke is averaged
// away; for block symbols each cell rounded to a shape one of them draws,
// which in colour names the symbol and its colours outright.
std::string SymbolCells(const Framebuffer& pixels, std::span<const Rgb> colours,
                        const PictureRequest& request, const PictureArea& area) {
    const uint8_t ground = GroundValue(pixels, colours);
    Framebuffer cells = ReduceKeepingInk(pixels, colours, ground, area.columns * kCellPixelsAcross,
                                         area.rows * kCellPixelsDown);
    if (!request.utf8) return ChafaSymbols(cells, colours, request, area);
    RoundToBlockShapes(cells, colours, ground);
    if (request.colours == ColourDepth::kNone) return ChafaSymbols(cells, colours, request, area);
    return BlockCells(cells, colours, ground, request.colours, area);
}

}  // namespace

RenderedPicture RenderPicture(const Framebuffer& pixels, std::span<const Rgb> colours,
                              const PictureRequest& request) {
    if (colours.empty()) return {};
    RenderedPicture picture = FitPicture(pixels.Width(), pixels.Height(), request);
    if (picture.area.columns <= 0 || picture.area.rows <= 0) return picture;
    const std::string cursor = CursorTo(picture.area.left, picture.area.top);
    switch (picture.format) {
        case PictureFormat::kSymbols:
            picture.bytes = SymbolCells(pixels, colours, request, picture.area);
            return picture;
        case PictureFormat::kSixel:
            picture.bytes =
                cursor + ChafaSixel(pixels, colours, picture.pixel_width, picture.pixel_height);
            break;
        case PictureFormat::kKitty:
            picture.bytes =
                cursor + KittyImage(pixels, colours, picture.pixel_width, picture.pixel_height);
            break;
        case PictureFormat::kIterm2:
            picture.bytes =
                cursor + Iterm2Image(pixels, colours, picture.pixel_width, picture.pixel_height);
            break;
    }
    if (picture.bytes.size() <= kPictureByteBudget) return picture;
    PictureRequest symbols = request;
    symbols.format = PictureFormat::kSymbols;
    return RenderPicture(pixels, colours, symbols);
}
