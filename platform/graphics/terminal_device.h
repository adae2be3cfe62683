// The graphics screen on the terminal: the alternate screen while a mode
// runs, the picture drawn there in the output the terminal shows best
// (terminal_picture.h, chafa_picture.h), the normal screen
// back with nothing left of it on closegraph. Inert when standard output is
// not a terminal. The raw keyboard that Open starts stays until the
// ConsoleScope of console_keys.h ends, so that keys typed during the screen
// can still be read and dropped after closegraph.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "adapter_detection.h"
#include "framebuffer.h"
#include "graphics_device.h"

class TerminalDevice : public GraphicsDevice {
  public:
    int DetectAdapter() override;
    void Open(int width, int height) override;
    void Show(const Framebuffer& pixels, std::span<const Rgb> colours) override;
    void Close() override;
    // Draws the last picture again, at the terminal's size now.
    void Redraw();

  private:
    bool open_ = false;
    bool kitty_mode_ = false;  // a mode that deletes the images is pushed
    TerminalTraits traits_;
    std::optional<std::pair<int, int>> answered_cell_;  // pixels, from the answer
    std::optional<Framebuffer> shown_;
    std::vector<Rgb> shown_colours_;
};

TerminalDevice& TheTerminalDevice();
