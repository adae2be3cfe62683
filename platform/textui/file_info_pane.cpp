/*
 * Shows two rows of text for the file dialog. The setters store what to show and redraw at once;
 * Draw fits both lines to the pane's width, cutting a long path at its left and a long name at its
 * right.
 */
#include "file_info_pane.h"

#include <algorithm>
#include <ctime>

#include "file_name_text.h"

namespace {
TPalette infoPanePalette("\x21", 1);  // cdInfoPane of the dialog

// The end of text when it does not fit: the place one is in matters most.
std::string FitLeft(std::string_view text, int width) {
    if (width <= 0) return {};
    if (static_cast<int>(text.size()) <= width) return std::string(text);
    // Three columns or fewer leave no room for text beside the dots.
    if (width <= 3) return std::string(text.substr(text.size() - static_cast<size_t>(width)));
    return "..." + std::string(text.substr(text.size() - static_cast<size_t>(width - 3)));
}

std::string TimeText(std::time_t t) {
    std::tm local{};
    // A time of 0 counts as unknown and gives no text, as does a failed conversion.
    if (t == 0 || !localtime_r(&t, &local)) return {};
    char buffer[32];
    size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M", &local);
    return std::string(buffer, n);
}
}  // namespace

TFileInfoPane::TFileInfoPane(const TRect& bounds) : TView(bounds) {
    eventMask = 0;
}

TPalette* TFileInfoPane::GetPalette() const {
    return &infoPanePalette;
}

void TFileInfoPane::SetDirectory(std::string_view directory, std::string_view wildCard) {
    // A directory that is gone shows as the wildcard alone.
    pathLine_ = NameForScreen(directory);
    if (!pathLine_.empty() && pathLine_.back() != '/') pathLine_ += '/';
    pathLine_ += wildCard;
    DrawView();
}

// Keeps a copy, so that the pane does not depend on the list's entries, which the next NewList
// replaces.
void TFileInfoPane::SetEntry(const TDirEntry* entry) {
    if (entry)
        entry_ = *entry;
    else
        entry_.reset();
    DrawView();
}

std::string TFileInfoPane::EntryLine(int width) const {
    if (!entry_ || width <= 0) return {};
    std::string details = entry_->isDirectory ? "Directory" : std::to_string(entry_->size);
    std::string time = TimeText(entry_->modified);
    if (!time.empty()) details += "  " + time;
    // Two columns are kept free as a gap: in width 40, details of 22 leave 16 for the name, and a
    // name of 8 is followed by 10 spaces.
    int nameWidth = width - static_cast<int>(details.size()) - 2;
    std::string shown = NameForScreen(entry_->name);
    // Too narrow for both: the details are dropped and the name gets the whole width.
    if (nameWidth < 1) return FitLeft(shown, width);
    std::string name = shown.substr(0, static_cast<size_t>(nameWidth));
    return name +
           std::string(static_cast<size_t>(width - static_cast<int>(name.size() + details.size())),
                       ' ') +
           details;
}

void TFileInfoPane::Draw() {
    uint8_t color = static_cast<uint8_t>(GetColor(1));
    int width = size.x - 2;
    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer b;
        b.MoveChar(0, ' ', color, size.x);
        if (y == 0)
            b.MoveStr(1, FitLeft(pathLine_, width), color);
        else if (y == 1)
            b.MoveStr(1, EntryLine(width), color);
        WriteLine(0, y, size.x, 1, b);
    }
}
