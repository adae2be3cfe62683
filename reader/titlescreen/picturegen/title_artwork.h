// The six title pictures: what each shows and how it is coloured.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct PictureSpec {
    std::string file_name;  // in reader/titlescreen/pictures
    int width = 0;
    int height = 0;
    int planes = 1;  // 4: EGA colours, letter faces 0 and outlines 15; 1: letters set
    std::vector<std::string> lines;
};

const std::vector<PictureSpec>& TitlePictureSpecs();

// The picture as an image block; nothing when its lettering does not fit.
std::optional<std::vector<uint8_t>> DrawPicture(const PictureSpec& spec);
