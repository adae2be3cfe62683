/*
 * Draws a screen with text cells, each split into four quadrants that show one of two colours.
 * AppendQuadrantImage measures how much of each quadrant every colour covers, takes the two that
 * cover most of the cell as ground and ink, and sets a quadrant to ink where its share is large
 * enough. CellWriter turns the pattern into a glyph and adds colour codes only when the colours in
 * force don't suit. It therefore relies on writing all the output itself from the first cell to
 * Finish.
 */
#include "quadrant_encoder.h"

#include <algorithm>
#include <array>
#include <vector>

#include "term/colour_support.h"

namespace {

// Quadrants as bits: upper left 1, upper right 2, lower left 4, lower right 8.
constexpr std::array<const char*, 16> kQuadrantGlyphs = {
    " ",      "\u2598", "\u259D", "\u2580", "\u2596", "\u258C", "\u259E", "\u259B",
    "\u2597", "\u259A", "\u2590", "\u259C", "\u2584", "\u2599", "\u259F", "\u2588"};
// Indexed by the same quadrant bits: 3, both upper ones, is a quotation mark and 12, both lower
// ones, an underscore.
constexpr std::array<const char*, 16> kAsciiGlyphs = {" ", "'",  "'", "\"", ",", "[", "/", "F",
                                                      ",", "\\", "]", "7",  "_", "L", "J", "#"};
constexpr int kFull = 15;

// The writer asks for this only when it sets a colour, which it doesn't do in kNone.
term::ColourDepth DepthOf(CellColours mode) {
    switch (mode) {
        case CellColours::kTrueColour:
            return term::ColourDepth::kDirect;
        case CellColours::kIndexed:
            return term::ColourDepth::kIndexed;
        case CellColours::kAnsi16:
            return term::ColourDepth::kAnsi16;
        case CellColours::kAnsi8:
            return term::ColourDepth::kAnsi8;
        case CellColours::kNone:
            break;
    }
    return term::ColourDepth::kNone;
}
// Only this many palette entries are looked at, which also bounds the distinct colours and so the
// indices into Coverage.
constexpr size_t kMaxColours = 16;

// A run of neighbouring source pixels along one axis; weights[k] belongs to pixel first + k.
struct Span {
    int first = 0;
    std::vector<double> weights;  // of pixels first, first + 1, ...
};

// The source pixels under each of `parts` equal divisions of `length`, and
// how much of each pixel lies in the division.
std::vector<Span> Divisions(int length, int parts) {
    std::vector<Span> divisions(static_cast<size_t>(parts));
    // Five pixels in two parts make steps of 2.5: the first part weighs pixels 0, 1, 2 as 1, 1,
    // 0.5 and the second pixels 2, 3, 4 as 0.5, 1, 1. When enlarging, several parts share one
    // pixel.
    const double step = static_cast<double>(length) / parts;
    for (int i = 0; i < parts; ++i) {
        const double start = i * step;
        const double end = (i + 1) * step;
        Span& span = divisions[static_cast<size_t>(i)];
        span.first = static_cast<int>(start);
        for (int pixel = span.first; pixel < length && pixel < end; ++pixel) {
            const double covered =
                std::min<double>(end, pixel + 1) - std::max<double>(start, pixel);
            if (covered > 0) span.weights.push_back(covered);
        }
    }
    return divisions;
}

// The squared distance is enough, as it is only compared with others.
int Distance(const Rgb& a, const Rgb& b) {
    const int dr = a.r - b.r;
    const int dg = a.g - b.g;
    const int db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

// The weights add up to 1000, so the limit is a brightness of 128 of 255, without fractions.
bool IsLight(const Rgb& c) {
    return c.r * 299 + c.g * 587 + c.b * 114 >= 128 * 1000;
}

using Coverage = std::array<double, kMaxColours>;

// Remembers the colours it last set, so that cells in the same colours cost no codes. It holds a
// reference to the output string, which must outlive it.
class CellWriter {
  public:
    CellWriter(CellColours mode, CellGlyphs glyphs, std::string& out)
        : mode_(mode),
          glyphs_(glyphs == CellGlyphs::kAscii ? kAsciiGlyphs : kQuadrantGlyphs),
          out_(out) {}

    // Terminal positions count from 1, the arguments from 0.
    void MoveTo(int column, int row) {
        out_ += "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
    }

    // A cell whose `pattern` quadrants show `ink` and the others `ground`.
    void Cell(int pattern, const Rgb& ink, const Rgb& ground) {
        if (mode_ == CellColours::kNone) {
            // Without colours the glyph marks the light quadrants, not the inked ones: black ink
            // in the upper two on a white ground turns pattern 3 into 12.
            int light = 0;
            for (int q = 0; q < 4; ++q) {
                const bool inked = (pattern >> q) & 1;
                if (IsLight(inked ? ink : ground)) light |= 1 << q;
            }
            out_ += glyphs_[static_cast<size_t>(light)];
            return;
        }
        // The same cell can be drawn with ink and ground swapped; take the
        // way that needs fewer colour changes.
        const int inverse = kFull & ~pattern;
        // With red on black in force, black ink on a red ground would cost 4 as it stands but
        // nothing when swapped. A tie keeps the ink in the foreground.
        if (Cost(inverse, ground, ink) < Cost(pattern, ink, ground)) {
            Emit(inverse, ground, ink);
        } else {
            Emit(pattern, ink, ground);
        }
    }

    // Must come last: the terminal drops its colours here, but the remembered ones stay marked as
    // set.
    void Finish() { out_ += "\x1b[0m"; }

  private:
    // Codes the cell needs; replacing a colour in use counts more than
    // setting one not yet used, which keeps both colours of a two-colour
    // picture in force.
    int Cost(int pattern, const Rgb& fg, const Rgb& bg) const {
        auto change = [](bool needed, bool have, const Rgb& current, const Rgb& wanted) {
            if (!needed || (have && current == wanted)) return 0;
            return have ? 2 : 1;
        };
        // A blank shows no foreground and a full block no background, so that colour may be
        // anything. Emit must use the same conditions, or the cost is not that of the codes it
        // writes.
        return change(pattern != 0, have_fg_, fg_, fg) +
               change(pattern != kFull, have_bg_, bg_, bg);
    }

    void Emit(int pattern, const Rgb& fg, const Rgb& bg) {
        if (pattern != 0 && !(have_fg_ && fg == fg_)) {
            AppendColour(38, fg);
            fg_ = fg;
            have_fg_ = true;
        }
        // A colour that isn't needed is left as it was, ready for a later cell.
        if (pattern != kFull && !(have_bg_ && bg == bg_)) {
            AppendColour(48, bg);
            bg_ = bg;
            have_bg_ = true;
        }
        out_ += glyphs_[static_cast<size_t>(pattern)];
    }

    // The layer is 38 for the foreground or 48 for the background.
    void AppendColour(int layer, const Rgb& c) {
        out_ +=
            "\x1b[" + term::ColourParameters({c.r, c.g, c.b}, layer == 48, DepthOf(mode_)) + 'm';
    }

    CellColours mode_;
    const std::array<const char*, 16>& glyphs_;
    std::string& out_;
    bool have_fg_ = false;
    bool have_bg_ = false;
    // These two count only once their flags above are set.
    Rgb fg_;
    Rgb bg_;
};

}  // namespace

void AppendQuadrantImage(const Framebuffer& pixels, std::span<const Rgb> colours,
                         const CellArea& area, CellColours mode, std::string& out,
                         CellGlyphs glyphs) {
    // Sizes and the palette length are divisors further down; here nothing at all is appended, not
    // even the closing reset.
    if (area.columns <= 0 || area.rows <= 0 || pixels.Width() <= 0 || pixels.Height() <= 0 ||
        colours.empty())
        return;
    // Palette indices that look the same count as one colour.
    std::vector<Rgb> distinct;
    std::array<size_t, 256> colour_of{};
    for (size_t index = 0; index < 256; ++index) {
        // A palette of 4 colours gives index 6 colour 2; past 16 entries the index wraps at 16.
        const Rgb& rgb = colours[index % std::min(colours.size(), kMaxColours)];
        auto it = std::find(distinct.begin(), distinct.end(), rgb);
        if (it == distinct.end()) it = distinct.insert(distinct.end(), rgb);
        colour_of[index] = static_cast<size_t>(it - distinct.begin());
    }

    const int sub_columns = 2 * area.columns;
    const int sub_rows = 2 * area.rows;
    const auto across = Divisions(pixels.Width(), sub_columns);
    const auto down = Divisions(pixels.Height(), sub_rows);
    // A one-pixel stroke covers at least 1 / (2 x this) of a quadrant it
    // crosses most of; that share is enough to show it.
    const double boost = std::max({1.0, static_cast<double>(pixels.Width()) / sub_columns,
                                   static_cast<double>(pixels.Height()) / sub_rows});

    // Gives each distinct colour's share of one quadrant. A pixel's weight is the product of its
    // covered height and width, and dividing by their sum makes the shares add up to 1, whatever
    // the scale.
    auto coverage_of = [&](int sub_x, int sub_y) {
        Coverage coverage{};
        const Span& xs = across[static_cast<size_t>(sub_x)];
        const Span& ys = down[static_cast<size_t>(sub_y)];
        double area_total = 0;
        for (size_t j = 0; j < ys.weights.size(); ++j) {
            const auto row = pixels.Row(ys.first + static_cast<int>(j));
            for (size_t i = 0; i < xs.weights.size(); ++i) {
                const double weight = ys.weights[j] * xs.weights[i];
                coverage[colour_of[row[static_cast<size_t>(xs.first) + i]]] += weight;
                area_total += weight;
            }
        }
        if (area_total > 0)
            for (double& share : coverage) share /= area_total;
        return coverage;
    };

    CellWriter writer(mode, glyphs, out);
    std::array<Coverage, 4> quadrant;
    for (int row = 0; row < area.rows; ++row) {
        // Each row is placed by itself, so the picture can stand anywhere and needs no line
        // breaks.
        writer.MoveTo(area.left, area.top + row);
        for (int column = 0; column < area.columns; ++column) {
            Coverage total{};
            for (int q = 0; q < 4; ++q) {
                // Bit 0 of q is the right half and bit 1 the lower half, the order the glyph
                // tables use.
                quadrant[static_cast<size_t>(q)] =
                    coverage_of(2 * column + (q & 1), 2 * row + (q >> 1));
                for (size_t c = 0; c < distinct.size(); ++c)
                    total[c] += quadrant[static_cast<size_t>(q)][c];
            }
            // The two colours that cover most; the rest join the nearer one.
            size_t major = 0;
            for (size_t c = 1; c < distinct.size(); ++c)
                if (total[c] > total[major]) major = c;
            // Equal to major means that no second colour has been found yet.
            size_t minor = major;
            for (size_t c = 0; c < distinct.size(); ++c)
                if (c != major && total[c] > 0 && (minor == major || total[c] > total[minor]))
                    minor = c;
            if (minor == major) {
                // A single colour needs just a blank on its ground.
                writer.Cell(0, distinct[major], distinct[major]);
                continue;
            }
            int pattern = 0;
            for (int q = 0; q < 4; ++q) {
                double share = 0;
                for (size_t c = 0; c < distinct.size(); ++c) {
                    if (c == major) continue;
                    const bool nearer_minor =
                        c == minor || Distance(distinct[c], distinct[minor]) <
                                          Distance(distinct[c], distinct[major]);
                    // A third colour counts as ink only if strictly nearer to the minor colour; at
                    // equal distance it joins the ground.
                    if (nearer_minor) share += quadrant[static_cast<size_t>(q)][c];
                }
                // At 640 pixels over 160 quadrants the boost is 4, so a share of 0.125 is enough.
                // A one-pixel stroke down the whole quadrant has 0.25 and shows; without the boost
                // it would vanish.
                if (share * boost >= 0.5) pattern |= 1 << q;
            }
            // The colour that covers more is the ground, so thin strokes become the ink.
            writer.Cell(pattern, distinct[minor], distinct[major]);
        }
    }
    writer.Finish();
}
