// The display families of the title screen: which driver and mode each
// adapter is shown in, and with which pictures.
#pragma once

#include <optional>

#include "title_pictures.h"

enum class TitleFamilyKind { kEga, kHercules, kCga };

struct TitleFamily {
    TitleFamilyKind kind;
    int driver;  // for initgraph
    int mode;
};

// EGA and VGA in the EGA's 640 x 350; HercMono in 720 x 348; CGA, MCGA and
// EGA64 in the CGA's 640 x 200. Nothing for any other adapter.
std::optional<TitleFamily> FamilyForDriver(int driver);

TitlePictures PicturesOf(TitleFamilyKind kind);
