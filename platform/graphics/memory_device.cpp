/*
 * Keeps a copy of the latest screen and palette, forgets it on opening, and counts calls.
 */
#include "memory_device.h"

void MemoryDevice::Open(int /*width*/, int /*height*/) {
    ++opens_;
    last_shown_.reset();
}

void MemoryDevice::Show(const Framebuffer& pixels, std::span<const Rgb> colours) {
    ++shows_;
    last_shown_ = ShownScreen{pixels, {colours.begin(), colours.end()}};
}
