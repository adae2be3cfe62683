/*
 * Wraps a screen in the escape sequences with which a terminal shows an inline image. Both public
 * functions get the same base64 text from Base64Png, which resizes the screen, encodes it as PNG
 * and gives an empty string when that fails; they then return an empty string too, never a
 * sequence without data.
 */
#include "image_protocols.h"

#include <glib.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "image_file.h"
#include "stroke_reduction.h"

namespace {

constexpr size_t kKittyChunk = 4096;

struct GFree {
    void operator()(gchar* text) const { g_free(text); }
};

// The screen at width x height as a PNG file, in base64.
std::string Base64Png(const Framebuffer& pixels, std::span<const Rgb> colours, int width,
                      int height) {
    const Framebuffer sized =
        ReduceKeepingInk(pixels, colours, GroundValue(pixels, colours), width, height);
    const std::vector<uint8_t> png = EncodePng(sized, colours);
    if (png.empty()) return {};
    // glib allocates the text, so it must go back through g_free, also when copying it into the
    // string throws.
    const std::unique_ptr<gchar, GFree> text(g_base64_encode(png.data(), png.size()));
    return text.get();
}

}  // namespace

std::string KittyImage(const Framebuffer& pixels, std::span<const Rgb> colours, int width,
                       int height) {
    const std::string data = Base64Png(pixels, colours, width, height);
    if (data.empty()) return {};
    std::string out;
    // A chunk's framing takes 9 bytes, counted as 12; the 32 cover the longer first header and a
    // last partial chunk.
    out.reserve(data.size() + data.size() / kKittyChunk * 12 + 32);
    for (size_t at = 0; at < data.size(); at += kKittyChunk) {
        // Data of exactly 4096 bytes is one chunk that is first and last at once, with no empty
        // one after it.
        const bool last = at + kKittyChunk >= data.size();
        out += at == 0 ? "\x1b_Ga=T,f=100,q=2," : "\x1b_G";
        out += last ? "m=0;" : "m=1;";
        out.append(std::string_view(data).substr(at, kKittyChunk));
        out += "\x1b\\";
    }
    return out;
}

std::string Iterm2Image(const Framebuffer& pixels, std::span<const Rgb> colours, int width,
                        int height) {
    const std::string data = Base64Png(pixels, colours, width, height);
    if (data.empty()) return {};
    return "\x1b]1337;File=inline=1;width=" + std::to_string(width) +
           "px;height=" + std::to_string(height) + "px;preserveAspectRatio=1:" + data + "\a";
}
