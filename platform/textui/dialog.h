// A gray window for questions: Esc cancels, Enter presses the default
// button, and the answer ends it when it runs modally.
#pragma once

#include <functional>
#include <memory>
#include <new>
#include <type_traits>

#include "commands.h"
#include "window.h"

constexpr int dpGrayDialog = 0;

class TDialog : public TWindow {
  public:
    TDialog(const TRect& bounds, std::string_view title);
    TPalette* GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    bool Valid(uint16_t command) override;

  protected:
    // A dialog keeps its size; a screen too small for it clips it.
    bool ShrinksToFit() const override { return false; }
};

// Runs view modally in owner (the desktop when none is given) and gives
// the command that ended it; the view is not destroyed.
uint16_t ExecModal(TView& view, TGroup* owner = nullptr);

// Runs a dialog modally and destroys it when it ends, however it ends.
// Before that, afterwards sees the dialog as it ended, for what it holds.
template <class T>
uint16_t ExecDialog(std::unique_ptr<T> view,
                    std::type_identity_t<std::function<void(T&, uint16_t)>> afterwards = nullptr,
                    TGroup* owner = nullptr) {
    if (!view) return cmCancel;
    uint16_t result = ExecModal(*view, owner);
    if (afterwards) afterwards(*view, result);
    return result;
}

// The application's view validation for a view the caller owns: the view
// back when it can be used, otherwise nothing (it is destroyed, and low
// memory is reported).
TView* ValidateView(TView* view);
template <class T>
std::unique_ptr<T> ValidView(std::unique_ptr<T> view) {
    return std::unique_ptr<T>(static_cast<T*>(ValidateView(view.release())));
}

// Builds a view with make and validates it. Memory that runs out while it
// is built counts as low memory: what was built is freed, the user is told,
// and nothing comes back.
template <class T, class Make>
std::unique_ptr<T> BuildValidView(Make&& make) {
    std::unique_ptr<T> view;
    try {
        view = make();
    } catch (const std::bad_alloc&) {
        view.reset();
    }
    return ValidView(std::move(view));
}
