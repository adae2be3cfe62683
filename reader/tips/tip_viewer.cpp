#include "tip_viewer.h"

#include <new>

#include "dos/text_file.h"
#include "listing_markers.h"
#include "textui/memory.h"
#include "textui/message_box.h"
#include "tip_file_path.h"

TTipViewer::TTipViewer(const TRect& bounds, TScrollBar* h, TScrollBar* v,
                       const std::string& baseName)
    : TScroller(bounds, h, v) {
    growMode = gfGrowHiX | gfGrowHiY;
    Loaded = true;
    Lines = std::make_unique<TLineCollection>(5, 5);
    Load(baseName);
}

void TTipViewer::Load(const std::string& baseName) {
    std::string path = TipFilePath(baseName);
    TTextFileReader file;
    if (file.Open(path) != 0) {
        MessageBox(
            "\x03"
            "Cannot open file " +
                path +
                "."
                "\x0D"
                "\x03"
                "Make sure all the Tipstream tip files are in the same directory as the "
                "TSVIEW.EXE program file.",
            mfError | mfOKButton);
        Loaded = false;
        SetLimit(0, 0);
        return;
    }
    size_t longest = 0;
    std::string line;
    try {
        // Memory is tested before each line, so that the reserve stays free.
        while (!file.Eof() && !LowMemory()) {
            // The collection holds no more; the rest of the tip is not read.
            if (Lines->Count() >= MaxCollectionSize) break;
            file.ReadLine(line);
            if (line.size() > longest) longest = line.size();
            // Held until the collection has it, so that a failed insert
            // frees it.
            std::unique_ptr<std::string> text(NewStr(line));
            Lines->Insert(text.get());
            text.release();
            if (ContainsMarker(line, beginListingMarker)) HasListing = true;
        }
    } catch (const std::bad_alloc&) {
        // The reserve is gone now: the window is refused as low on memory.
    }
    file.Close();
    SetLimit(static_cast<int>(longest), Lines->Count());
}

void TTipViewer::Draw() {
    uint8_t color = static_cast<uint8_t>(GetColor(1));
    TDrawBuffer b;
    for (int row = 0; row < size.y; ++row) {
        b.MoveChar(0, ' ', color, size.x);
        int n = delta.y + row;
        if (n >= 0 && n < Lines->Count()) {
            std::string_view text = StrOf(Lines->Line(n));
            if (delta.x >= 0 && static_cast<size_t>(delta.x) < text.size())
                b.MoveStr(0,
                          text.substr(static_cast<size_t>(delta.x),
                                      static_cast<size_t>(std::max(0, size.x))),
                          color);
        }
        WriteLine(0, row, size.x, 1, b);
    }
}

bool TTipViewer::Valid(uint16_t) {
    return Loaded;
}
