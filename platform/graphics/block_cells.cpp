#include "block_cells.h"

#include <array>
#include <limits>
#include <optional>

#include "stroke_reduction.h"

namespace {

// A cell's shape: bit (row * 2 + column) of its sub-grid set where ink is.
using Shape = unsigned;
constexpr Shape kUpperLeft = 0x05, kUpperRight = 0x0A, kLowerLeft = 0x50, kLowerRight = 0xA0;

struct Symbol {
    char32_t code;
    bool ink_in_foreground;  // else the symbol's shape is the ground's
};

// The symbol of every block shape; a full cell is a space on the ink, which
// no font leaves gaps in.
std::optional<Symbol> SymbolOf(Shape shape) {
    switch (shape) {
        case 0x03:  // the top quarter: the ground's three lower quarters
            return Symbol{0x2586, false};
        case 0x3F:
            return Symbol{0x2582, false};
        case 0xC0:
            return Symbol{0x2582, true};
        case 0xFC:
            return Symbol{0x2586, true};
        default:
            break;
    }
    // By the quadrants set: upper left 1, upper right 2, lower left 4,
    // lower right 8.
    static constexpr std::array<char32_t, 16> kQuadrantSymbols = {
        0x20,   0x2598, 0x259D, 0x2580, 0x2596, 0x258C, 0x259E, 0x259B,
        0x2597, 0x259A, 0x2590, 0x259C, 0x2584, 0x2599, 0x259F, 0x20};
    unsigned set = 0;
    const Shape quadrants[] = {kUpperLeft, kUpperRight, kLowerLeft, kLowerRight};
    for (unsigned q = 0; q < 4; ++q) {
        const Shape part = shape & quadrants[q];
        if (part == quadrants[q])
            set |= 1u << q;
        else if (part != 0)
            return std::nullopt;  // not a block shape
    }
    return Symbol{kQuadrantSymbols[set], set != 15};
}

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else {  // the block symbols need three bytes
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The code of the depth's colour nearest to c, among codes first..last.
int NearestCode(const Rgb& c, int first, int last) {
    int best = first;
    int best_distance = std::numeric_limits<int>::max();
    for (int i = first; i <= last; ++i) {
        const Rgb p = XtermColour(i);
        const int distance =
            (c.r - p.r) * (c.r - p.r) + (c.g - p.g) * (c.g - p.g) + (c.b - p.b) * (c.b - p.b);
        if (distance < best_distance) {
            best_distance = distance;
            best = i;
        }
    }
    return best;
}

// The parameters that set the colour as foreground (or background).
std::string ColourParameters(const Rgb& c, ColourDepth depth, bool foreground) {
    const int base = foreground ? 30 : 40;
    switch (depth) {
        case ColourDepth::kDirect:
            return std::to_string(base + 8) + ";2;" + std::to_string(c.r) + ';' +
                   std::to_string(c.g) + ';' + std::to_string(c.b);
        case ColourDepth::k256:
            // The 240 colours above the first sixteen, which terminals
            // leave as they are.
            return std::to_string(base + 8) + ";5;" + std::to_string(NearestCode(c, 16, 255));
        case ColourDepth::k16: {
            const int code = NearestCode(c, 0, 15);
            return std::to_string(code < 8 ? base + code : base + 60 + code - 8);
        }
        case ColourDepth::k8:
        case ColourDepth::kNone:
            break;
    }
    return std::to_string(base + NearestCode(c, 0, 7));
}

std::string CursorTo(int column, int row) {
    return "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
}

}  // namespace

std::string BlockCells(const Framebuffer& cells, std::span<const Rgb> colours, uint8_t ground,
                       ColourDepth depth, const PictureArea& area) {
    std::string out;
    if (colours.empty()) return out;
    // Each palette entry's parameters, worked out once.
    std::array<std::optional<std::string>, 256> foreground, background;
    auto parameters = [&](uint8_t value, bool fg) -> const std::string& {
        auto& cached = (fg ? foreground : background)[value];
        if (!cached) cached = ColourParameters(colours[value % colours.size()], depth, fg);
        return *cached;
    };
    const Rgb& ground_colour = colours[ground % colours.size()];
    out.reserve(static_cast<size_t>(area.columns) * static_cast<size_t>(area.rows) * 8);
    for (int row = 0; row < area.rows; ++row) {
        out += CursorTo(area.left, area.top + row);
        const std::string* fg_now = nullptr;
        const std::string* bg_now = nullptr;
        for (int column = 0; column < area.columns; ++column) {
            // The cell's colours: the ground and its ink, or two inks, the
            // rarer as the ink.
            std::array<uint8_t, kCellPixelsAcross * kCellPixelsDown> values{};
            for (size_t bit = 0; bit < values.size(); ++bit)
                values[bit] =
                    cells.At(column * kCellPixelsAcross + static_cast<int>(bit) % kCellPixelsAcross,
                             row * kCellPixelsDown + static_cast<int>(bit) / kCellPixelsAcross);
            auto colour = [&](uint8_t v) -> const Rgb& { return colours[v % colours.size()]; };
            uint8_t first = values[0], other = values[0];
            int firsts = 0;
            for (const uint8_t v : values) {
                if (colour(v) == colour(first))
                    ++firsts;
                else
                    other = v;
            }
            uint8_t ink = other, ground_here = first;
            if (colour(first) != ground_colour &&
                (colour(other) == ground_colour || 2 * firsts < static_cast<int>(values.size()))) {
                ink = first;
                ground_here = other;
            }
            Shape shape = 0;
            for (size_t bit = 0; bit < values.size(); ++bit)
                if (colour(values[bit]) == colour(ink) && colour(ink) != colour(ground_here))
                    shape |= 1u << bit;
            const Symbol symbol = SymbolOf(shape).value_or(Symbol{0x2588, true});
            const bool blank = symbol.code == 0x20;
            // A blank cell shows only its background: the ink's when full.
            const uint8_t back = blank                      ? (shape ? ink : ground_here)
                                 : symbol.ink_in_foreground ? ground_here
                                                            : ink;
            const uint8_t fore = symbol.ink_in_foreground ? ink : ground_here;
            const std::string& bg = parameters(back, false);
            const std::string* fg = blank ? fg_now : &parameters(fore, true);
            const bool fg_changes = fg && (!fg_now || *fg != *fg_now);
            const bool bg_changes = !bg_now || bg != *bg_now;
            if (fg_changes || bg_changes) {
                out += "\x1b[";
                if (fg_changes) out += *fg;
                if (fg_changes && bg_changes) out += ';';
                if (bg_changes) out += bg;
                out += 'm';
            }
            if (fg) fg_now = fg;
            bg_now = &bg;
            AppendUtf8(out, symbol.code);
        }
        out += "\x1b[0m";
    }
    return out;
}
