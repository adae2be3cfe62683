/*
 * Reaches the picture renderer through a shared module that is loaded at run time. The first call
 * of RenderPictureFromModule finds the module's path, loads it and asks its entry for the render
 * function; later calls go straight to that function.
 */
#include "picture_renderer.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <string>

namespace {

// The module lies beside the program, in the build and installed alike.
std::string ModulePath() {
    char program[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program);
    // readlink adds no terminating zero and cuts a long path without notice, so a full buffer
    // counts as a failure.
    if (length <= 0 || static_cast<size_t>(length) >= sizeof program) return {};
    std::string path(program, static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return path.substr(0, slash + 1) + TIPSTREAM_PICTURE_MODULE;
}

RenderPictureFunction* LoadRenderer() {
    const std::string path = ModulePath();
    if (path.empty()) return nullptr;
    // The handle is never closed, because the returned function stays in use until the program
    // ends.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) return nullptr;
    auto* entry =
        reinterpret_cast<RenderPictureFunction* (*)()>(dlsym(module, "TipstreamPictureRenderer"));
    return entry != nullptr ? entry() : nullptr;
}

}  // namespace

RenderedPicture RenderPictureFromModule(const Framebuffer& pixels, std::span<const Rgb> colours,
                                        const PictureRequest& request) {
    // Set once, even with several threads; a failed load is remembered too and not tried again.
    static RenderPictureFunction* const render = LoadRenderer();
    if (render == nullptr) return {};
    return render(pixels, colours, request);
}
