// The six title pictures, as image blocks for putimage. Made by
// picturegen/ and kept as data in pictures/.
#pragma once

#include <cstdint>
#include <span>

struct TitlePictures {
    std::span<const uint8_t> top;     // the publisher's name
    std::span<const uint8_t> bottom;  // the collection's name and volume
};

TitlePictures EgaTitlePictures();
TitlePictures HercTitlePictures();
TitlePictures CgaTitlePictures();
