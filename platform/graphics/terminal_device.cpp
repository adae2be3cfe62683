#include "terminal_device.h"

#include "terminal_picture.h"
#include "terminal_session.h"

int TerminalDevice::DetectAdapter() {
    traits_ = CurrentTerminalTraits();
    return AdapterForTerminal(traits_);
}

void TerminalDevice::Open(int /*width*/, int /*height*/) {
    traits_ = CurrentTerminalTraits();
    if (!traits_.is_terminal || open_) return;
    open_ = true;
    terminal_session::Begin();
    // Entered before asking, so that anything a terminal makes of the
    // question lands on the screen that the picture clears.
    terminal_session::SetAlternateScreen(true);
    abilities_ = QueryTerminalAbilities();
}

void TerminalDevice::Show(const Framebuffer& pixels, std::span<const Rgb> colours) {
    if (!open_) return;
    const CellColours cell_colours =
        traits_.no_color || traits_.colours < 8 ? CellColours::kNone : CellColours::kTrueColour;
    terminal_session::Write(
        EncodePicture(pixels, colours, abilities_, CurrentTerminalGeometry(), cell_colours));
}

void TerminalDevice::Close() {
    if (!open_) return;
    open_ = false;
    terminal_session::SetAlternateScreen(false);
}

TerminalDevice& TheTerminalDevice() {
    static TerminalDevice device;
    return device;
}
