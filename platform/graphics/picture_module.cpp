// The entry of the picture module (picture_renderer.h).
#include "picture_renderer.h"

namespace {

// Only the result crosses the module's edge: the program may run on a C++
// run-time of its own, so an exception inside is nothing to show.
RenderedPicture RenderInModule(const Framebuffer& pixels, std::span<const Rgb> colours,
                               const PictureRequest& request) noexcept {
    try {
        return RenderPicture(pixels, colours, request);
    } catch (...) {
        return {};
    }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) RenderPictureFunction*
TipstreamPictureRenderer() {
    return &RenderInModule;
}
