// Drawing the EGA title screen and rendering it through libchafa, as the
// terminal would be sent it. Goal: 30 ms of CPU (all threads) for drawing
// and rendering together, as symbols at 200 x 60 and as sixel for a
// 1200 x 900 pixel window.
#include <benchmark/benchmark.h>

#include <string>

#include "graphics/builtin_drivers.h"
#include "graphics/builtin_fonts.h"
#include "graphics/chafa_picture.h"
#include "graphics/graph.h"
#include "graphics/graphics_device.h"
#include "graphics/memory_device.h"
#include "titlescreen/title_drawing.h"

namespace {

// Renders every screen it is shown into memory.
class RenderingDevice : public GraphicsDevice {
  public:
    explicit RenderingDevice(PictureRequest request) : request_(request) {}
    int DetectAdapter() override { return VGA; }
    void Open(int, int) override {}
    void Show(const Framebuffer& pixels, std::span<const Rgb> colours) override {
        // Rendering happens inside Show, so its cost falls on the call that presents the screen.
        // Each picture replaces the one before.
        output_ = RenderPicture(pixels, colours, request_).bytes;
    }
    void Close() override {}
    const std::string& Output() const { return output_; }

  private:
    PictureRequest request_;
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

// The device lives in this stack frame while the graphics layer points at it, so it is installed
// before the loop and taken out again before returning. Registration stays outside the timing;
// opening and closing the graphics count in each round.
void DrawAndRender(benchmark::State& state, const PictureRequest& request) {
    RenderingDevice device(request);
    SetGraphicsDevice(&device);
    RegisterGraphics();
    for (auto _ : state) {
        DrawEgaTitleScreen();
        PresentGraphics();
        benchmark::DoNotOptimize(device.Output().data());
        closegraph();
    }
    // The size of the last picture alone, not a sum over the rounds.
    state.counters["bytes"] = static_cast<double>(device.Output().size());
    SetGraphicsDevice(nullptr);
}

void BM_ShowEgaTitleScreenAsChafaSymbols(benchmark::State& state) {
    PictureRequest request;
    request.space = {0, 0, 200, 60};
    DrawAndRender(state, request);
}
// Process CPU time takes in libchafa's worker threads; the default would count the main thread
// only.
BENCHMARK(BM_ShowEgaTitleScreenAsChafaSymbols)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

void BM_ShowEgaTitleScreenAsChafaSixel(benchmark::State& state) {
    PictureRequest request;
    request.format = PictureFormat::kSixel;
    // 150 cells of 8 pixels make 1200 across, and 50 of 18 make 900 down.
    request.space = {0, 0, 150, 50};
    request.cell_width = 8;
    request.cell_height = 18;
    DrawAndRender(state, request);
}
BENCHMARK(BM_ShowEgaTitleScreenAsChafaSixel)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// The drawn screen, kept for the encoders alone.
ShownScreen EgaTitleScreen() {
    MemoryDevice device(VGA);
    SetGraphicsDevice(&device);
    RegisterGraphics();
    DrawEgaTitleScreen();
    PresentGraphics();
    // Taken by value while the graphics are open, since the device is local and gone on return.
    // PresentGraphics comes first so that there is a last screen to take.
    ShownScreen screen = *device.LastShown();
    closegraph();
    SetGraphicsDevice(nullptr);
    return screen;
}

// 640 x 480, the rendering alone.
void BM_EncodeSixel640x480Chafa(benchmark::State& state) {
    // Drawn before the loop and so untimed; every round renders the same pixels.
    const ShownScreen screen = EgaTitleScreen();
    PictureRequest request;
    request.format = PictureFormat::kSixel;
    // 80 x 8 is 640 pixels across; 480 down would fill 30 rows of 16, and 31 give 496, one row to
    // spare.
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
BENCHMARK(BM_EncodeSixel640x480Chafa)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
