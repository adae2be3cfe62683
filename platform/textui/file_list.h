// The file dialog's list of a directory's entries, directories marked with
// a trailing "/". Focusing an entry tells the owner (cmFileFocused), and
// so does choosing one (cmFileDoubleClicked); the info is the entry.
#pragma once

#include <vector>

#include "directory_listing.h"
#include "list_viewer.h"

class TFileList : public TListViewer {
  public:
    TFileList(const TRect& bounds, TScrollBar* vScrollBar);

    // Shows these entries, the first one focused.
    void NewList(std::vector<TDirEntry> entries);
    const std::vector<TDirEntry>& Entries() const { return entries_; }
    // The entry at index, or nullptr.
    const TDirEntry* EntryAt(int index) const;

    std::string GetText(int item) const override;
    // Home and End go to the first and the last entry, not only to the
    // first and last one in view.
    void HandleEvent(TEvent& event) override;
    void FocusItem(int item) override;
    void SelectItem(int item) override;

  private:
    std::vector<TDirEntry> entries_;
};
