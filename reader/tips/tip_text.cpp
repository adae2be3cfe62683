#include "tip_text.h"

#include <new>

#include "dos/text_file.h"
#include "listing_markers.h"
#include "textui/memory.h"
#include "tip_file_path.h"

TTipText LoadTipLines(const std::string& baseName, TLineCollection& lines) {
    TTipText text;
    text.path = TipFilePath(baseName);
    TTextFileReader file;
    text.status = file.Open(text.path);
    if (text.status != 0) return text;
    std::string line;
    try {
        // Memory is tested before each line, so that the reserve stays free.
        while (!file.Eof() && !LowMemory()) {
            // The collection holds no more; the rest of the tip is not read.
            if (lines.Count() >= MaxCollectionSize) break;
            file.ReadLine(line);
            if (line.size() > text.longest) text.longest = line.size();
            lines.Append(line);
            if (ContainsMarker(line, beginListingMarker)) text.hasListing = true;
        }
    } catch (const std::bad_alloc&) {
        // The reserve is gone now: a window is refused as low on memory.
    }
    file.Close();
    return text;
}
