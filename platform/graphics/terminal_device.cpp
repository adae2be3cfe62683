#include "terminal_device.h"

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "console_keys.h"
#include "graph_constants.h"
#include "picture_renderer.h"
#include "term/current_terminal.h"
#include "term/input_pump.h"
#include "term/terminal_session.h"
#include "terminal_picture.h"

namespace {

// Deletes every kitty image: they lie on a layer of their own, which
// clearing the text need not touch.
constexpr char kDeleteKittyImages[] = "\x1b_Ga=d,q=2\x1b\\";
constexpr char kClearScreen[] = "\x1b[0m\x1b[H\x1b[2J";

std::optional<std::pair<int, int>> AnsweredCellSize(const term::TerminalReplies& answers) {
    if (!answers.pixelSize) return std::nullopt;
    return CellFromAnswer(*answers.pixelSize, CurrentTerminalGeometry());
}

DisplayFacts CurrentDisplayFacts(const term::Terminal& terminal,
                                 const std::optional<std::pair<int, int>>& answered_cell) {
    DisplayFacts facts;
    facts.images = terminal.decisions.images;
    facts.colours = terminal.decisions.colours;
    facts.charset = terminal.charset;
    facts.geometry = WithAnsweredCell(CurrentTerminalGeometry(), answered_cell);
    facts.sixel_limit = terminal.answers.sixelGeometry;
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
    // The title's wait counts from here, the time the answers take included.
    StartDelaySchedule();
    term::Input().Configure(traits_.charset == term::Charset::kUtf8
                                ? term::InputDecoder::TCharset::Utf8
                                : term::InputDecoder::TCharset::EightBitMeta,
                            nullptr);
    if (!term::Begin(STDIN_FILENO, STDOUT_FILENO)) return;
    open_ = true;
    const term::Description& d = traits_.description;
    // Entered before asking, so that anything a terminal makes of the
    // questions lands on the screen that the picture clears.
    term::PushMode(d.enterAlternate + d.hideCursor, kClearScreen + d.leaveAlternate + d.showCursor);
    answered_cell_ = AnsweredCellSize(term::CurrentTerminal().answers);
}

void TerminalDevice::Show(const Framebuffer& pixels, std::span<const Rgb> colours) {
    if (!open_) return;
    shown_ = pixels;
    shown_colours_.assign(colours.begin(), colours.end());
    const PictureRequest request =
        ChoosePicture(CurrentDisplayFacts(term::CurrentTerminal(), answered_cell_));
    const RenderedPicture picture = RenderPictureFromModule(pixels, colours, request);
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
