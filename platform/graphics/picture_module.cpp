// The entry of the picture module (picture_renderer.h).
#include "picture_renderer.h"

extern "C" __attribute__((visibility("default"))) RenderPictureFunction*
TipstreamPictureRenderer() {
    return &RenderPicture;
}
