/*
 * Builds the image band by band: each pixel sets a bit in the columns of its colour, then the
 * colours found in the band are written one after another over the same rows. The bits buffer
 * holds width columns for each colour and is cleared for every band, and used tells which colours
 * have anything to write. AppendColourRow and AppendRun turn one colour's columns into characters.
 */
#include "sixel_encoder.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr int kBandRows = 6;
constexpr int kShortestRepeat = 4;

int Percent(uint8_t level) {
    // Adding 127 rounds to the nearest: level 2 gives 327 / 255 = 1, where plain 200 / 255 would
    // give 0.
    return (level * 100 + 127) / 255;
}

void AppendNumber(std::string& out, int value) {
    out += std::to_string(value);
}

void AppendRun(std::string& out, char sixel, int length) {
    if (length >= kShortestRepeat) {
        out += '!';
        AppendNumber(out, length);
        out += sixel;
    } else {
        out.append(static_cast<size_t>(length), sixel);
    }
}

// One colour's columns of a band, trailing empty columns left out.
void AppendColourRow(std::span<const uint8_t> bits, std::string& out) {
    size_t end = bits.size();
    while (end > 0 && bits[end - 1] == 0) --end;
    size_t x = 0;
    while (x < end) {
        size_t run = x + 1;
        while (run < end && bits[run] == bits[x]) ++run;
        // A column holds six bits, 63 at most, so the characters run from '?' to '~'. Empty
        // columns between inked ones are written too, as they move the position along.
        AppendRun(out, static_cast<char>('?' + bits[x]), static_cast<int>(run - x));
        x = run;
    }
}

}  // namespace

void AppendSixelImage(const Framebuffer& pixels, std::span<const Rgb> colours, int output_height,
                      std::string& out) {
    const int width = pixels.Width();
    const int source_height = pixels.Height();
    // The divisions by output_height and colour_count below rely on this return.
    if (width <= 0 || source_height <= 0 || output_height <= 0 || colours.empty()) return;

    out += "\x1bP0;1;0q\"1;1;";
    AppendNumber(out, width);
    out += ';';
    AppendNumber(out, output_height);
    for (size_t i = 0; i < colours.size(); ++i) {
        out += '#';
        AppendNumber(out, static_cast<int>(i));
        out += ";2;";
        AppendNumber(out, Percent(colours[i].r));
        out += ';';
        AppendNumber(out, Percent(colours[i].g));
        out += ';';
        AppendNumber(out, Percent(colours[i].b));
    }

    const size_t colour_count = colours.size();
    std::vector<uint8_t> bits(colour_count * static_cast<size_t>(width));
    std::vector<bool> used(colour_count);
    for (int band = 0; band < output_height; band += kBandRows) {
        std::fill(bits.begin(), bits.end(), 0);
        std::fill(used.begin(), used.end(), false);
        for (int row = 0; row < kBandRows && band + row < output_height; ++row) {
            // From 200 screen rows to 400, output rows 4 and 5 both take row 2.
            const int source_row =
                static_cast<int>(static_cast<long>(band + row) * source_height / output_height);
            const auto line = pixels.Row(source_row);
            for (int x = 0; x < width; ++x) {
                const size_t colour = line[static_cast<size_t>(x)] % colour_count;
                // The top row is bit 0: a colour in rows 0 and 2 of a column gives 5, sent as 'D'.
                bits[colour * static_cast<size_t>(width) + static_cast<size_t>(x)] |=
                    static_cast<uint8_t>(1 << row);
                used[colour] = true;
            }
        }
        bool first = true;
        for (size_t colour = 0; colour < colour_count; ++colour) {
            if (!used[colour]) continue;
            // Returns to the left edge of the same band, so that the next colour fills in columns
            // beside the earlier ones.
            if (!first) out += '$';
            first = false;
            out += '#';
            AppendNumber(out, static_cast<int>(colour));
            AppendColourRow(
                {bits.data() + colour * static_cast<size_t>(width), static_cast<size_t>(width)},
                out);
        }
        // Moves down a band, left out after the last one.
        if (band + kBandRows < output_height) out += '-';
    }
    out += "\x1b\\";
}
