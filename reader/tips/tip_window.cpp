/*
 * Opens tip and help windows and keeps count of the places they hold. OpenTip turns a title into a
 * base name, has New claim a slot and build the window, and hands the result to the desktop. A
 * claimed place is given back exactly once through Release: by the destructor of a finished
 * window, or by New when construction throws. The current-viewer lookups go the other way, from
 * desktop to window to viewer.
 */
#include "tip_window.h"

#include <memory>
#include <string>
#include <typeinfo>

#include "textui/desktop.h"
#include "textui/dialog.h"
#include "textui/message_box.h"
#include "textui/program.h"
#include "tip_file_path.h"
#include "tip_viewer.h"

bool SlotInUse[maxTipWindows + 1] = {};
uint8_t OpenWindows = 0;
TTipWindow* HelpWindow = nullptr;
bool HelpWindowBeingBuilt = false;

namespace {
constexpr int windowWidth = 63;
}  // namespace

TTipWindow* TTipWindow::New(std::string_view title, std::string_view baseName) {
    std::string base(baseName.substr(0, 8));
    int slot;
    if (base.find("TSHLP") != std::string::npos) {
        // While the help window is being built HelpWindow is still null, so the flag has to be
        // tested as well.
        if (HelpWindow || HelpWindowBeingBuilt) return nullptr;
        HelpWindowBeingBuilt = true;
        slot = helpWindowNumber;
    } else {
        slot = 0;
        // Takes the lowest free slot: with 1 and 3 in use it picks 2. Entry 0 is left out because
        // 0 means none found.
        for (int k = 1; k <= maxTipWindows && slot == 0; ++k)
            if (!SlotInUse[k]) slot = k;
        if (slot == 0) {
            MessageBox(
                "\x03"
                "You already have the maximum"
                "\x0D"
                "\x03"
                "number of windows open. Please"
                "\x0D"
                "\x03"
                "close a window (Alt-F3) if you"
                "\x0D"
                "\x03"
                "wish to view another tip.",
                mfError | mfOKButton);
            return nullptr;
        }
        SlotInUse[slot] = true;
    }
    // Counted before construction, so that Release can take one off whether the window is later
    // destroyed or never completed.
    ++OpenWindows;

    TRect r = TProgram::deskTop ? TProgram::deskTop->GetExtent() : TRect(0, 0, 80, 23);
    if (slot == helpWindowNumber) {
        // Centres the help window: on an 80-column desktop (80 + 0 - 63) / 2 puts it at column 8.
        r.a.x = (r.b.x + r.a.x - windowWidth) / 2;
    } else {
        // Each slot starts one cell further right and down, slot 3 at (2, 2). The bottom edge
        // stays put, so higher slots give shorter windows.
        r.a.x += slot - 1;
        r.a.y += slot - 1;
    }
    r.b.x = r.a.x + windowWidth;
    try {
        auto* w = new TTipWindow(r, title, slot, base);
        if (slot == helpWindowNumber) {
            HelpWindow = w;
            HelpWindowBeingBuilt = false;
        }
        return w;
    } catch (...) {
        // The destructor did not run: give the place back here.
        Release(slot);
        throw;
    }
}

TTipWindow::TTipWindow(const TRect& bounds, std::string_view aTitle, int slot,
                       const std::string& baseName)
    : TWindow(bounds, aTitle.substr(0, 80), slot), baseName_(baseName) {
    options |= ofTileable;
    TRect r = GetExtent();
    // Shrinks the area by a cell on each side, which keeps the viewer inside the frame.
    r.Grow(-1, -1);
    TScrollBar* h = StandardScrollBar(sbHorizontal | sbHandleKeyboard);
    TScrollBar* v = StandardScrollBar(sbVertical | sbHandleKeyboard);
    InsertOwned(*this, std::make_unique<TTipViewer>(r, h, v, baseName));
}

void TTipWindow::Release(int slot) {
    if (slot == helpWindowNumber) {
        HelpWindow = nullptr;
        HelpWindowBeingBuilt = false;
    } else if (slot >= 1 && slot <= maxTipWindows)
        SlotInUse[slot] = false;
    --OpenWindows;
}

TTipWindow::~TTipWindow() {
    Release(HelpWindow == this ? helpWindowNumber : number);
}

void OpenTip(std::string_view code, uint16_t index, TTitleTable titles) {
    const char* title = TitleAt(titles, index);
    if (!title || !TProgram::application || !TProgram::deskTop) return;
    std::string base = TipBaseName(std::string(code), index);
    // The new window has an owner throughout; a refusal by New arrives here as an empty pointer
    // and nothing is inserted.
    auto window = BuildValidView<TTipWindow>(
        [&] { return std::unique_ptr<TTipWindow>(TTipWindow::New(title, base)); });
    if (window) InsertOwned(*TProgram::deskTop, std::move(window));
}

TTipViewer* TTipWindow::Viewer() const {
    TView* v = current;
    // Only an exact type match passes, which is what makes the static_cast below valid; a class
    // derived from TTipViewer would be refused.
    if (!v || typeid(*v) != typeid(TTipViewer)) return nullptr;
    return static_cast<TTipViewer*>(v);
}

TTipViewer* CurrentTipViewer() {
    TView* w = TProgram::deskTop ? TProgram::deskTop->current : nullptr;
    if (!w || typeid(*w) != typeid(TTipWindow)) return nullptr;
    return static_cast<TTipWindow*>(w)->Viewer();
}
