// The file dialog's two lines of information: the directory listed with
// its wildcard, and the focused entry with its size and time.
#pragma once

#include <optional>
#include <string>

#include "directory_listing.h"
#include "view.h"

class TFileInfoPane : public TView {
  public:
    explicit TFileInfoPane(const TRect& bounds);

    void Draw() override;
    TPalette* GetPalette() const override;

    void SetDirectory(std::string_view directory, std::string_view wildCard);
    void SetEntry(const TDirEntry* entry);
    const std::string& PathLine() const { return pathLine_; }
    // The second line as shown in a given width.
    std::string EntryLine(int width) const;

  private:
    std::string pathLine_;
    std::optional<TDirEntry> entry_;
};
