#include "terminal_device.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "graph_constants.h"
#include "term/terminal_session.h"
#include "terminal_picture.h"

namespace {

// Removes every kitty image from the screen: clearing the text does not.
constexpr char kDeleteKittyImages[] = "\x1b_Ga=d,q=2\x1b\\";
constexpr char kClearScreen[] = "\x1b[0m\x1b[H\x1b[2J";

bool EnvironmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

DisplayFacts CurrentDisplayFacts(const TerminalTraits& traits, const TerminalAbilities& abilities) {
    DisplayFacts facts;
    facts.sixel = abilities.sixel;
    facts.inside_tmux = abilities.inside_tmux;
    facts.term = traits.description.name;
    facts.term_program = Environment("TERM_PROGRAM");
    facts.kitty_window = EnvironmentSet("KITTY_WINDOW_ID");
    facts.colours = traits.colours;
    facts.charset = traits.charset;
    facts.geometry = CurrentTerminalGeometry();
    // The window's size in pixels as it is now, else as the terminal answered.
    if ((facts.geometry.pixel_width <= 0 || facts.geometry.pixel_height <= 0) &&
        abilities.pixel_size) {
        facts.geometry.pixel_width = abilities.pixel_size->first;
        facts.geometry.pixel_height = abilities.pixel_size->second;
    }
    facts.sixel_limit = abilities.sixel_geometry;
    return facts;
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
    term::PushMode(d.enterAlternate + d.hideCursor, kClearScreen + d.leaveAlternate + d.showCursor);
    abilities_ = QueryTerminalAbilities();
}

void TerminalDevice::Show(const Framebuffer& pixels, std::span<const Rgb> colours) {
    if (!open_) return;
    shown_ = pixels;
    shown_colours_.assign(colours.begin(), colours.end());
    const PictureRequest request = ChoosePicture(CurrentDisplayFacts(traits_, abilities_));
    const RenderedPicture picture = RenderPicture(pixels, colours, request);
    std::string out = kClearScreen;
    if (picture.format == PictureFormat::kKitty) {
        out += kDeleteKittyImages;
        if (!kitty_mode_) {
            // So that no image outlives the screen, on closegraph or a stop.
            term::PushMode("", kDeleteKittyImages);
            kitty_mode_ = true;
        }
    }
    out += picture.bytes;
    term::Write(out);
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
    if (kitty_mode_) term::PopMode();
    kitty_mode_ = false;
    term::PopMode();
}

TerminalDevice& TheTerminalDevice() {
    static TerminalDevice device;
    return device;
}
