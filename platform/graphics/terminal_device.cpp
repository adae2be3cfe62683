#include "terminal_device.h"

#include <unistd.h>

#include "graph_constants.h"
#include "term/terminal_session.h"
#include "terminal_picture.h"

namespace {

CellColours CellColoursFor(term::ColourDepth depth) {
    switch (depth) {
        case term::ColourDepth::kDirect:
            return CellColours::kTrueColour;
        case term::ColourDepth::kIndexed:
            return CellColours::kIndexed;
        case term::ColourDepth::kAnsi16:
            return CellColours::kAnsi16;
        case term::ColourDepth::kAnsi8:
            return CellColours::kAnsi8;
        case term::ColourDepth::kNone:
            break;
    }
    return CellColours::kNone;
}

}  // namespace

int TerminalDevice::DetectAdapter() {
    traits_ = CurrentTerminalTraits();
    return AdapterForTerminal(traits_);
}

void TerminalDevice::Open(int /*width*/, int /*height*/) {
    traits_ = CurrentTerminalTraits();
    if (AdapterForTerminal(traits_) == grNotDetected || open_) return;
    if (!term::Begin(STDIN_FILENO, STDOUT_FILENO)) return;
    open_ = true;
    const term::Description& d = traits_.description;
    // Entered before asking, so that anything a terminal makes of the
    // question lands on the screen that the picture clears.
    term::PushMode(d.enterAlternate + d.hideCursor,
                   "\x1b[0m\x1b[H\x1b[2J" + d.leaveAlternate + d.showCursor);
    abilities_ = QueryTerminalAbilities();
}

void TerminalDevice::Show(const Framebuffer& pixels, std::span<const Rgb> colours) {
    if (!open_) return;
    shown_ = pixels;
    shown_colours_.assign(colours.begin(), colours.end());
    TerminalGeometry geometry = CurrentTerminalGeometry();
    if ((geometry.pixel_width <= 0 || geometry.pixel_height <= 0) && abilities_.pixel_size) {
        geometry.pixel_width = abilities_.pixel_size->first;
        geometry.pixel_height = abilities_.pixel_size->second;
    }
    const CellGlyphs glyphs =
        traits_.charset == term::Charset::kUtf8 ? CellGlyphs::kUnicode : CellGlyphs::kAscii;
    term::Write(EncodePicture(pixels, colours, abilities_, geometry,
                              CellColoursFor(traits_.colours), glyphs));
}

void TerminalDevice::Redraw() {
    if (!open_ || !shown_) return;
    const Framebuffer pixels = *shown_;
    const std::vector<Rgb> colours = shown_colours_;
    Show(pixels, colours);
}

void TerminalDevice::Close() {
    if (!open_) return;
    open_ = false;
    shown_.reset();
    term::PopMode();
}

TerminalDevice& TheTerminalDevice() {
    static TerminalDevice device;
    return device;
}
