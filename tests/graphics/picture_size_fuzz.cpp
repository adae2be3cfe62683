// Arbitrary terminal answers, read by the input decoder as the terminal
// layer reads them, with any window the kernel tells of: the picture made
// from them keeps inside its budget and the window, and renders without
// a fault.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <iterator>
#include <optional>
#include <vector>

#include "graphics/chafa_picture.h"
#include "graphics/picture_fit.h"
#include "graphics/terminal_picture.h"
#include "term/current_terminal.h"
#include "term/input_decoder.h"
#include "term/terminal_decisions.h"

namespace {

// Aborts instead of using assert, so the checks hold in a build with NDEBUG too, and libFuzzer
// keeps the input as a crash.
void Require(bool condition) {
    if (!condition) std::abort();
}

struct Kind {
    const char* term;
    const char* program;
};
constexpr Kind kKinds[] = {
    {"xterm-kitty", ""}, {"xterm", ""}, {"xterm-256color", "iTerm.app"}, {"tmux-256color", ""}};

// A screen of the EGA mode's size with thin lines of two colours.
const Framebuffer& Screen() {
    // Built on the first call and shared by every later input, hence const. Each span in 4 is
    // drawn after the slanted line of its step, so 4 wins where those two cross.
    static const Framebuffer screen = [] {
        Framebuffer pixels(640, 350);
        for (int i = 0; i < 350; i += 7) {
            pixels.Line(0, i, 639, 349 - i, 15);
            pixels.HorizontalSpan(0, 639, i, 4);
        }
        return pixels;
    }();
    return screen;
}

std::vector<Rgb> Colours() {
    // Sixteen entries, one for each EGA value; 4 and 15, which Screen() draws with, stand out from
    // the white.
    std::vector<Rgb> colours(16, Rgb{255, 255, 255});
    colours[4] = {170, 0, 0};
    colours[15] = {0, 0, 0};
    return colours;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    // The order of the Consume calls is the input format: moving one gives saved inputs another
    // meaning. Once the data runs out, each returns the lowest value of its range.
    const Kind& kind = kKinds[input.ConsumeIntegralInRange<size_t>(0, std::size(kKinds) - 1)];
    // The window when the terminal answered, and now.
    const TerminalGeometry answered_in{input.ConsumeIntegralInRange<int>(1, 65535),
                                       input.ConsumeIntegralInRange<int>(1, 65535), 0, 0};
    // Columns and rows start at 1 because check() wants at least one cell inside this window; the
    // other two may be 0. Braces evaluate left to right, so the order of reading is fixed.
    TerminalGeometry now{
        input.ConsumeIntegralInRange<int>(1, 65535), input.ConsumeIntegralInRange<int>(1, 65535),
        input.ConsumeIntegralInRange<int>(0, 65535), input.ConsumeIntegralInRange<int>(0, 65535)};
    // Rendering costs a thousand times the sizing: one input in 16.
    const bool render = input.ConsumeIntegralInRange<int>(0, 15) == 15;
    const auto colours_depth =
        static_cast<term::ColourDepth>(input.ConsumeIntegralInRange<int>(0, 4));
    const bool utf8 = input.ConsumeBool();

    term::InputDecoder decoder;
    int64_t clock = 0;
    // Takes all the bytes left, so it has to follow every other Consume call. The clock moves one
    // step per byte.
    for (const uint8_t byte : input.ConsumeRemainingBytes<uint8_t>()) decoder.Feed(byte, clock++);
    // Moves time past the escape timeout, so that an escape left waiting at the end of the input
    // is settled before the replies are read.
    decoder.Tick(clock + term::InputDecoder::kEscTimeoutMs);
    TDriverEvent event;
    while (decoder.Next(event)) {
    }

    // The terminal layer's decision from the environment and the answers.
    term::TerminalFacts terminal;
    terminal.term = kind.term;
    terminal.termProgram = kind.program;
    terminal.terminfoColours = 256;
    term::AddAnswers(decoder.Replies(), terminal);
    const term::TerminalReplies& answers = decoder.Replies();
    DisplayFacts facts;
    facts.images = term::DecideTerminal(terminal).images;
    facts.sixel_limit = answers.sixelGeometry;
    facts.colours = colours_depth;
    facts.charset = utf8 ? term::Charset::kUtf8 : term::Charset::kAscii;
    // The pixel answer is paired with the window it was given in, since the size may have changed:
    // 800 pixels over 100 columns make a cell 8 wide, but over a later 50 columns they would seem
    // to make 16.
    const auto cell =
        answers.pixelSize ? CellFromAnswer(*answers.pixelSize, answered_in) : std::nullopt;
    facts.geometry = WithAnsweredCell(now, cell);

    const PictureRequest request = ChoosePicture(facts);
    const Framebuffer& screen = Screen();
    // Sizing is checked for every input, even when nothing is rendered.
    const RenderedPicture fitted = FitPicture(screen.Width(), screen.Height(), request);
    auto check = [&](const RenderedPicture& picture) {
        const PictureArea& area = picture.area;
        Require(area.columns >= 1 && area.rows >= 1 && area.left >= 0 && area.top >= 0);
        Require(area.left + area.columns <= now.columns && area.top + area.rows <= now.rows);
        // Symbols are accepted whatever format was requested, and have no pixel limits to meet; an
        // image must be in the requested format.
        if (picture.format == PictureFormat::kSymbols) {
            // Widened before multiplying: 65535 by 65535 cells would overflow an int.
            Require(static_cast<int64_t>(area.columns) * area.rows <= kSymbolCellBudget);
            return;
        }
        Require(picture.format == request.format);
        Require(picture.pixel_width >= kSmallestImage && picture.pixel_height >= kSmallestImage);
        Require(picture.pixel_width <= kImageScreenFactor * screen.Width());
        Require(picture.pixel_height <= kImageScreenFactor * screen.Height());
        Require(static_cast<int64_t>(picture.pixel_width) * picture.pixel_height <=
                kImagePixelBudget);
        if (request.largest_image) {
            Require(picture.pixel_width <= request.largest_image->first);
            Require(picture.pixel_height <= request.largest_image->second);
        }
    };
    check(fitted);
    if (render) {
        const std::vector<Rgb> colours = Colours();
        const RenderedPicture picture = RenderPicture(screen, colours, request);
        // The rendered picture must meet the same limits as the fitted one, and only it is held to
        // the byte budget.
        check(picture);
        Require(!picture.bytes.empty() && picture.bytes.size() <= kPictureByteBudget);
    }
    return 0;
}
