/*
 * Holds a directory's entries and tells the owner about focus and choice by broadcasts whose info
 * points into entries_. Such a pointer lasts only until the next NewList, so a receiver that keeps
 * the entry or changes the listing has to copy it first.
 */
#include "file_list.h"

#include "commands.h"
#include "file_name_text.h"
#include "group.h"
#include "term/keys.h"

TFileList::TFileList(const TRect& bounds, TScrollBar* vScrollBar)
    : TListViewer(bounds, 1, nullptr, vScrollBar) {}

void TFileList::NewList(std::vector<TDirEntry> entries) {
    entries_ = std::move(entries);
    topItem = 0;
    focused = 0;
    SetRange(static_cast<int>(entries_.size()));
    // Broadcasts for an empty list too: EntryAt(0) is then nullptr, which tells the owner that no
    // entry is focused.
    FocusItem(0);
}

const TDirEntry* TFileList::EntryAt(int index) const {
    if (index < 0 || index >= static_cast<int>(entries_.size())) return nullptr;
    return &entries_[static_cast<size_t>(index)];
}

std::string TFileList::GetText(int item) const {
    const TDirEntry* entry = EntryAt(item);
    if (!entry) return {};
    return NameForScreen(entry->name) + (entry->isDirectory ? "/" : "");
}

void TFileList::HandleEvent(TEvent& event) {
    if (event.what == evKeyDown &&
        (event.keyDown.keyCode == kbHome || event.keyDown.keyCode == kbEnd)) {
        FocusItemNum(event.keyDown.keyCode == kbHome ? 0 : range - 1);
        ClearEvent(event);
        return;
    }
    TListViewer::HandleEvent(event);
}

void TFileList::FocusItem(int item) {
    TListViewer::FocusItem(item);
    Message(owner, evBroadcast, cmFileFocused, const_cast<TDirEntry*>(EntryAt(item)));
}

void TFileList::SelectItem(int item) {
    // An index without an entry chooses nothing, so this broadcast, unlike the focus one, always
    // carries an entry.
    if (const TDirEntry* entry = EntryAt(item))
        Message(owner, evBroadcast, cmFileDoubleClicked, const_cast<TDirEntry*>(entry));
}
