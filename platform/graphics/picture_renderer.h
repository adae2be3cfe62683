// The renderer of chafa_picture.h as the terminal device reaches it: a
// module of its own beside the program, loaded the first time a picture is
// drawn, so that a program that draws none (the reader with +n, and its
// desktop) never loads libchafa and glib.
#pragma once

#include <span>

#include "chafa_picture.h"

using RenderPictureFunction = RenderedPicture(const Framebuffer& pixels,
                                              std::span<const Rgb> colours,
                                              const PictureRequest& request);

// The module's one entry: its RenderPicture.
extern "C" RenderPictureFunction* TipstreamPictureRenderer();

// RenderPicture of the module; nothing to show where the module cannot be
// loaded.
RenderedPicture RenderPictureFromModule(const Framebuffer& pixels, std::span<const Rgb> colours,
                                        const PictureRequest& request);
