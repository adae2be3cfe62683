// Windows that show a tip or the help text, and the bookkeeping of the
// nine window slots and the one help window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "textui/window.h"

class TTipViewer;

constexpr int maxTipWindows = 9;
constexpr int helpWindowNumber = 10;

class TTipWindow;

// Entry k (1 to 9) is true while a tip window holds slot k.
extern bool SlotInUse[maxTipWindows + 1];
// Tip windows and the help window together.
extern uint8_t OpenWindows;
extern TTipWindow* HelpWindow;
// True while the help window is being made (its file may be reported
// missing in a nested modal loop meanwhile); no second one is started.
extern bool HelpWindowBeingBuilt;

class TTipWindow : public TWindow {
  public:
    // Makes the window for a tip (or the help text, for a base name with
    // TSHLP in it) in the lowest free slot; nullptr when it is refused: all
    // slots taken (the user is told) or a help window already open.
    static TTipWindow* New(std::string_view title, std::string_view baseName);
    ~TTipWindow() override;

    // The base name of the tip shown (TSDOS000), and its viewer.
    const std::string& BaseName() const { return baseName_; }
    TTipViewer* Viewer() const;

  private:
    TTipWindow(const TRect& bounds, std::string_view title, int slot, const std::string& baseName);
    static void Release(int slot);
    std::string baseName_;
};

// Opens the tip of a title in a new window on the desktop; reports its own
// failures and may open nothing.
void OpenTip(std::string_view code, uint16_t index, TTitleTable titles);
// The viewer of the desktop's current window when that is a tip window.
TTipViewer* CurrentTipViewer();
