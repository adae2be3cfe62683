// The scrolling text of one tip, read whole from its file when it is made.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "line_collection.h"
#include "textui/screen_cell.h"
#include "textui/scroller.h"

class TTipViewer : public TScroller {
  public:
    // Loads the tip with this base name; a file that cannot be opened is
    // reported at once and leaves the viewer not Loaded.
    TTipViewer(const TRect& bounds, TScrollBar* hScrollBar, TScrollBar* vScrollBar,
               const std::string& baseName);
    std::unique_ptr<TLineCollection> Lines;
    bool Loaded = false;
    bool HasListing = false;

    // The text last found in this tip, and the occurrence of it that is
    // highlighted (MatchLine -1: none).
    std::string FindText;
    int MatchLine = -1;
    int MatchColumn = 0;
    // Highlights the occurrence of text at line and column and scrolls
    // the view, when needed, so that all of it is shown.
    void ShowMatch(const std::string& text, int line, int column);

    void Draw() override;
    bool PaintsEveryCell() const override { return true; }
    void HandleEvent(TEvent& event) override;
    bool Valid(uint16_t command) override;

  private:
    // What the cells show: a redraw that differs only in the top line
    // moves the lines that stay and draws those that come in.
    struct TDrawn {
        const TLineCollection* lines = nullptr;  // none: nothing drawn
        int lineCount = 0;
        TPoint delta{0, 0}, size{0, 0};
        uint8_t color = 0, selected = 0;
        int matchLine = -1, matchColumn = 0;
        // All but the top line.
        bool SameButTheTop(const TDrawn& other) const;
    };

    void Load(const std::string& baseName);
    // The rows of the view from first up to last on, as the state now
    // says.
    void DrawRows(int first, int last, const TDrawn& now);
    // The view's cells as drawn last, kept so that a redraw asks for no
    // memory.
    std::vector<TScreenCell> cells_;
    TDrawn drawn_;
    std::string drawnFindText_;
};
