// Drawing the EGA title screen and turning it into what the terminal is
// sent, chosen as the terminal device chooses it: symbol cells, or a sixel
// or kitty image fitted to the window. Goal: 30 ms of CPU (all threads)
// for drawing and showing together at 200 x 60.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include "graphics/builtin_drivers.h"
#include "graphics/builtin_fonts.h"
#include "graphics/chafa_picture.h"
#include "graphics/graph.h"
#include "graphics/graphics_device.h"
#include "graphics/memory_device.h"
#include "graphics/terminal_picture.h"
#include "titlescreen/title_drawing.h"

namespace {

// Renders every screen it is shown, as the terminal device does, into memory.
class EncodingDevice : public GraphicsDevice {
  public:
    explicit EncodingDevice(DisplayFacts facts) : facts_(std::move(facts)) {}
    int DetectAdapter() override { return VGA; }
    void Open(int, int) override {}
    void Show(const Framebuffer& pixels, std::span<const Rgb> colours) override {
        output_ = RenderPicture(pixels, colours, ChoosePicture(facts_)).bytes;
    }
    void Close() override {}
    const std::string& Output() const { return output_; }

  private:
    DisplayFacts facts_;
    std::string output_;
};

DisplayFacts Terminal(term::ImageProtocol images, TerminalGeometry geometry) {
    DisplayFacts facts;
    facts.images = images;
    facts.colours = term::ColourDepth::kDirect;
    facts.charset = term::Charset::kUtf8;
    facts.geometry = geometry;
    return facts;
}

void RegisterGraphics() {
    registerdriver(HercDriver());
    registerdriver(EgaVgaDriver());
    registerdriver(CgaDriver());
    registerfont(TriplexFontBlock());
}

void DrawEgaTitleScreen() {
    int driver = EGA;
    int mode = EGAHi;
    initgraph(driver, mode, "");
    DrawTitleScreen(TitleFamilyKind::kEga);
}

void BM_DrawEgaTitleScreen(benchmark::State& state) {
    MemoryDevice device(VGA);
    SetGraphicsDevice(&device);
    RegisterGraphics();
    for (auto _ : state) {
        DrawEgaTitleScreen();
        closegraph();
    }
    SetGraphicsDevice(nullptr);
}
BENCHMARK(BM_DrawEgaTitleScreen)->Unit(benchmark::kMillisecond);

void ShowEgaTitleScreen(benchmark::State& state, EncodingDevice& device) {
    SetGraphicsDevice(&device);
    RegisterGraphics();
    for (auto _ : state) {
        DrawEgaTitleScreen();
        PresentGraphics();
        benchmark::DoNotOptimize(device.Output().data());
        closegraph();
    }
    state.counters["bytes"] = static_cast<double>(device.Output().size());
    SetGraphicsDevice(nullptr);
}

// A window of 100 x 35 cells, 600 x 420 pixels.
void BM_ShowEgaTitleScreenAsSixel(benchmark::State& state) {
    EncodingDevice device(Terminal(term::ImageProtocol::kSixel, {100, 35, 600, 420}));
    ShowEgaTitleScreen(state, device);
}
BENCHMARK(BM_ShowEgaTitleScreenAsSixel)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// A window of 160 x 50 cells, 1600 x 1000 pixels.
void BM_ShowEgaTitleScreenAsKittyImage(benchmark::State& state) {
    EncodingDevice device(Terminal(term::ImageProtocol::kKitty, {160, 50, 1600, 1000}));
    ShowEgaTitleScreen(state, device);
}
BENCHMARK(BM_ShowEgaTitleScreenAsKittyImage)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// Terminal columns and rows as arguments.
void BM_ShowEgaTitleScreenAsSymbols(benchmark::State& state) {
    EncodingDevice device(
        Terminal(term::ImageProtocol::kNone,
                 {static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 0, 0}));
    ShowEgaTitleScreen(state, device);
}
BENCHMARK(BM_ShowEgaTitleScreenAsSymbols)
    ->Args({80, 24})
    ->Args({200, 60})
    ->Args({400, 120})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// The drawn screen, kept for the rendering alone.
ShownScreen EgaTitleScreen() {
    MemoryDevice device(VGA);
    SetGraphicsDevice(&device);
    RegisterGraphics();
    DrawEgaTitleScreen();
    PresentGraphics();
    ShownScreen screen = *device.LastShown();
    closegraph();
    SetGraphicsDevice(nullptr);
    return screen;
}

// A sixel image of 640 x 480, the screen already drawn: libchafa's part.
void BM_RenderSixel640x480Alone(benchmark::State& state) {
    const ShownScreen screen = EgaTitleScreen();
    PictureRequest request;
    request.format = PictureFormat::kSixel;
    request.space = {0, 0, 80, 31};
    request.cell_width = 8;
    request.cell_height = 16;
    std::string out;
    for (auto _ : state) {
        out = RenderPicture(screen.pixels, screen.colours, request).bytes;
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_RenderSixel640x480Alone)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
