/*
 * Holds the specifications of the title pictures and draws them. DrawPicture gets a letter mask
 * that fits the size, gives each pixel a colour number according to the plane count, and passes
 * the pixels to the image block encoder.
 */
#include "title_artwork.h"

#include "block_letters.h"
#include "graphics/image_block.h"

namespace {

constexpr int kMargin = 4;
// Must stay below kMargin, or the outline could be cut off at the picture's edge.
constexpr int kOutline = 2;  // pixels of outline around an EGA letter
constexpr uint8_t kFace = 0;
constexpr uint8_t kOutlineColour = 15;

const std::vector<std::string> kPublisher = {"TIPSTREAM", "PRESS"};
const std::vector<std::string> kCollection = {"TIPSTREAM 6"};

// Searches the 5 x 5 square around the pixel. Positions outside the picture are harmless, as At
// answers false for them.
bool NearLetter(const LetterMask& mask, int x, int y) {
    for (int dy = -kOutline; dy <= kOutline; ++dy)
        for (int dx = -kOutline; dx <= kOutline; ++dx)
            if (mask.At(x + dx, y + dy)) return true;
    return false;
}

std::vector<uint8_t> Colour(const LetterMask& mask, int planes) {
    std::vector<uint8_t> pixels(mask.set.size(), 0);
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            uint8_t& pixel = pixels[static_cast<size_t>(y) * mask.width + x];
            if (planes == 1) {
                pixel = mask.At(x, y) ? 1 : 0;
            } else {
                // Faces and background both get 0, so only the outline shows the letters: a pixel
                // two to the left of a stem is 15, one three to the left is 0 unless other blocks
                // are near.
                pixel = !mask.At(x, y) && NearLetter(mask, x, y) ? kOutlineColour : kFace;
            }
        }
    }
    return pixels;
}

}  // namespace

const std::vector<PictureSpec>& TitlePictureSpecs() {
    static const std::vector<PictureSpec> kSpecs = {
        {"ega_top.img", 517, 113, 4, kPublisher},  {"ega_bottom.img", 635, 93, 4, kCollection},
        {"herc_top.img", 582, 113, 1, kPublisher}, {"herc_bottom.img", 711, 92, 1, kCollection},
        {"cga_top.img", 517, 65, 1, kPublisher},   {"cga_bottom.img", 640, 50, 1, kCollection},
    };
    return kSpecs;
}

std::optional<std::vector<uint8_t>> DrawPicture(const PictureSpec& spec) {
    const auto mask = LetterLines(spec.lines, spec.width, spec.height, kMargin);
    if (!mask) return std::nullopt;
    return EncodeImageBlock(spec.width, spec.height, spec.planes, Colour(*mask, spec.planes));
}
