// Drawing the EGA title screen and turning it into what the terminal is
// sent: a sixel image, or quadrant cells. Goals: 50 ms (sixel) and 20 ms
// (cells) of CPU for drawing and showing together.
#include <benchmark/benchmark.h>

#include <string>

#include "graphics/builtin_drivers.h"
#include "graphics/builtin_fonts.h"
#include "graphics/graph.h"
#include "graphics/graphics_device.h"
#include "graphics/memory_device.h"
#include "graphics/terminal_picture.h"
#include "titlescreen/title_drawing.h"

namespace {

// Encodes every screen it is shown, as the terminal device does, into memory.
class EncodingDevice : public GraphicsDevice {
  public:
    EncodingDevice(TerminalAbilities abilities, TerminalGeometry geometry)
        : abilities_(abilities), geometry_(geometry) {}
    int DetectAdapter() override { return VGA; }
    void Open(int, int) override {}
    void Show(const Framebuffer& pixels, std::span<const Rgb> colours) override {
        output_ = EncodePicture(pixels, colours, abilities_, geometry_, CellColours::kTrueColour);
    }
    void Close() override {}
    const std::string& Output() const { return output_; }

  private:
    TerminalAbilities abilities_;
    TerminalGeometry geometry_;
    std::string output_;
};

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

void BM_ShowEgaTitleScreenAsSixel(benchmark::State& state) {
    TerminalAbilities sixel;
    sixel.sixel = true;
    EncodingDevice device(sixel, {160, 50, 1600, 1000});
    ShowEgaTitleScreen(state, device);
}
BENCHMARK(BM_ShowEgaTitleScreenAsSixel)->Unit(benchmark::kMillisecond);

// Terminal columns and rows as arguments.
void BM_ShowEgaTitleScreenAsCells(benchmark::State& state) {
    EncodingDevice device(TerminalAbilities{}, {static_cast<int>(state.range(0)),
                                                static_cast<int>(state.range(1)), 0, 0});
    ShowEgaTitleScreen(state, device);
}
BENCHMARK(BM_ShowEgaTitleScreenAsCells)
    ->Args({80, 24})
    ->Args({200, 60})
    ->Args({400, 120})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
