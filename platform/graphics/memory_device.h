// A graphics device that keeps the last screen it was shown in memory, for
// tests and for tools that write the screen to a file.
#pragma once

#include <optional>
#include <vector>

#include "graphics_device.h"

struct ShownScreen {
    Framebuffer pixels;
    std::vector<Rgb> colours;

    Rgb ColourAt(int x, int y) const { return colours[pixels.At(x, y) % colours.size()]; }
};

class MemoryDevice : public GraphicsDevice {
  public:
    // The adapter it reports to detectgraph (grNotDetected for none).
    explicit MemoryDevice(int adapter) : adapter_(adapter) {}

    int DetectAdapter() override { return adapter_; }
    void Open(int width, int height) override;
    void Show(const Framebuffer& pixels, std::span<const Rgb> colours) override;
    void Close() override { ++closes_; }

    const std::optional<ShownScreen>& LastShown() const { return last_shown_; }
    int Opens() const { return opens_; }
    int Shows() const { return shows_; }
    int Closes() const { return closes_; }

  private:
    int adapter_;
    std::optional<ShownScreen> last_shown_;
    int opens_ = 0;
    int shows_ = 0;
    int closes_ = 0;
};
