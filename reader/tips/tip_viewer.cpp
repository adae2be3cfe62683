#include "tip_viewer.h"

#include <algorithm>

#include "catalogue/catalogue.h"
#include "textui/message_box.h"
#include "textui/program.h"
#include "tip_text.h"

TTipViewer::TTipViewer(const TRect& bounds, TScrollBar* h, TScrollBar* v,
                       const std::string& baseName)
    : TScroller(bounds, h, v) {
    growMode = gfGrowHiX | gfGrowHiY;
    Loaded = true;
    Lines = std::make_unique<TLineCollection>(5, 5);
    Load(baseName);
}

void TTipViewer::Load(const std::string& baseName) {
    TTipText text = LoadTipLines(baseName, *Lines);
    if (text.status != 0) {
        MessageBox(
            "\x03"
            "Cannot open file " +
                text.path +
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
    HasListing = text.hasListing;
    SetLimit(static_cast<int>(text.longest), Lines->Count());
}

void TTipViewer::Draw() {
    const int width = size.x, height = size.y;
    if (width <= 0 || height <= 0) return;
    const auto color = static_cast<uint8_t>(GetColor(1));
    cells_.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int row = 0; row < height; ++row) {
        // The text, then blanks to the right edge: each cell written once.
        TScreenCell* cells = cells_.data() + static_cast<size_t>(row) * static_cast<size_t>(width);
        size_t written = 0;
        const int n = delta.y + row;
        if (n >= 0 && n < Lines->Count()) {
            const std::string_view text = Lines->Line(n);
            if (delta.x >= 0 && static_cast<size_t>(delta.x) < text.size()) {
                const std::string_view shown =
                    text.substr(static_cast<size_t>(delta.x), static_cast<size_t>(width));
                PutText(cells, shown, color);
                written = shown.size();
            }
        }
        FillCells(cells + written, static_cast<size_t>(width) - written, TScreenCell{' ', color});
        if (n == MatchLine) {
            // The match in the selected-text colour, clipped to the view.
            const int from = std::max(MatchColumn - delta.x, 0);
            const int to =
                std::min(MatchColumn + static_cast<int>(FindText.size()) - delta.x, width);
            const auto selected = static_cast<uint8_t>(GetColor(2));
            for (int x = from; x < to; ++x) cells[x].attr = selected;
        }
    }
    WriteBuf(0, 0, width, height, cells_.data());
}

void TTipViewer::ShowMatch(const std::string& text, int line, int column) {
    FindText = text;
    MatchLine = line;
    MatchColumn = column;
    TPoint to = delta;
    if (line < delta.y || line >= delta.y + size.y) to.y = line;
    int end = column + static_cast<int>(text.size());
    if (column < delta.x || end > delta.x + size.x) to.x = end <= size.x ? 0 : end - size.x;
    ScrollTo(to.x, to.y);
    DrawView();
}

void TTipViewer::HandleEvent(TEvent& event) {
    TScroller::HandleEvent(event);
    if (event.what != evKeyDown) return;
    // For less habits: / finds, n and N find again forwards and backwards.
    uint16_t command;
    switch (event.keyDown.CharCode()) {
        case '/':
            command = cmFind;
            break;
        case 'n':
            command = cmFindNext;
            break;
        case 'N':
            command = cmFindPrevious;
            break;
        default:
            return;
    }
    if (!CommandEnabled(command)) return;
    ClearEvent(event);
    Message(TProgram::application, evCommand, command, nullptr);
}

bool TTipViewer::Valid(uint16_t) {
    return Loaded;
}
