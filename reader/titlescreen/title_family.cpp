/*
 * Maps an adapter to its display family, and a family to its pictures. Adapters that share a case
 * all get that case's driver and mode, so a VGA is run as an EGA.
 */
#include "title_family.h"

#include "graphics/graph_constants.h"

std::optional<TitleFamily> FamilyForDriver(int driver) {
    switch (driver) {
        case EGA:
        case VGA:
            return TitleFamily{TitleFamilyKind::kEga, EGA, EGAHi};
        case HercMono:
            return TitleFamily{TitleFamilyKind::kHercules, HercMono, HercMonoHi};
        case CGA:
        case MCGA:
        case EGA64:
            return TitleFamily{TitleFamilyKind::kCga, CGA, CGAHi};
        default:
            return std::nullopt;
    }
}

TitlePictures PicturesOf(TitleFamilyKind kind) {
    switch (kind) {
        case TitleFamilyKind::kEga:
            return EgaTitlePictures();
        case TitleFamilyKind::kHercules:
            return HercTitlePictures();
        case TitleFamilyKind::kCga:
            return CgaTitlePictures();
    }
    // Reached only by a value outside the enumeration.
    return EgaTitlePictures();
}
