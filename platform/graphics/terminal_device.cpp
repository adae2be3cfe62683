#include "terminal_device.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "graph_constants.h"
#include "term/terminal_session.h"
#include "terminal_picture.h"

namespace {

// Deletes every kitty image: they lie on a layer of their own, which
// clearing the text need not touch.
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

std::optional<std::pair<int, int>> AnsweredCellSize(const TerminalAbilities& abilities) {
    if (!abilities.pixel_size) return std::nullopt;
    return CellFromAnswer(*abilities.pixel_size, CurrentTerminalGeometry());
}

DisplayFacts CurrentDisplayFacts(const TerminalTraits& traits, const TerminalAbilities& abilities,
                                 const std::optional<std::pair<int, int>>& answered_cell) {
    DisplayFacts facts;
    facts.sixel = abilities.sixel;
    facts.inside_tmux = abilities.inside_tmux;
    facts.term = traits.description.name;
    facts.term_program = Environment("TERM_PROGRAM");
    facts.kitty_window = EnvironmentSet("KITTY_WINDOW_ID");
    facts.colours = traits.colours;
    facts.charset = traits.charset;
    facts.geometry = WithAnsweredCell(CurrentTerminalGeometry(), answered_cell);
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
    answered_cell_ = AnsweredCellSize(abilities_);
}

void TerminalDevice::Show(const Framebuffer& pixels, std::span<const Rgb> colours) {
    if (!open_) return;
    shown_ = pixels;
    shown_colours_.assign(colours.begin(), colours.end());
    const PictureRequest request =
        ChoosePicture(CurrentDisplayFacts(traits_, abilities_, answered_cell_));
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
