// How large a picture is made for a request (chafa_picture.h): the cells it
// covers and, for the pixel formats, the image's pixels, kept inside a
// fixed budget whatever sizes the terminal reports. A pixel format whose
// image cannot be made inside the budget falls back to symbols.
#pragma once

#include <cstddef>
#include <cstdint>

#include "chafa_picture.h"

// An image is at most three times the screen's own width and height and at
// most 1.5 million pixels, and its bytes at most 2 MB; symbols cover at
// most as many cells as match 1.5 million pixels (libchafa looks at 8 x 8
// a cell). An image under six pixels a side (one sixel band) is not made.
inline constexpr int kImageScreenFactor = 3;
inline constexpr int64_t kImagePixelBudget = 1'500'000;
inline constexpr int64_t kSymbolCellBudget = kImagePixelBudget / 64;
inline constexpr size_t kPictureByteBudget = 2'000'000;
inline constexpr int kSmallestImage = 6;

// What RenderPicture makes of the request for a screen of width x height
// pixels, without the bytes: the format, the cells and the image's pixels.
// Its bytes may still be over kPictureByteBudget, and then the picture is
// symbols.
RenderedPicture FitPicture(int screen_width, int screen_height, const PictureRequest& request);
