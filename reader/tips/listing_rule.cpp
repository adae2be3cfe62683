#include "listing_rule.h"

#include "listing_markers.h"

bool TakeListingLine(std::string_view line, bool& inListing) {
    // Inside a block only the END marker counts, outside it only BEGIN.
    if (inListing) {
        if (ContainsMarker(line, endListingMarker)) inListing = false;
        return inListing;
    }
    if (ContainsMarker(line, beginListingMarker)) inListing = true;
    return false;
}
