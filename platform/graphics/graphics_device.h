// Where the graphics screen goes: the terminal, or memory in tests and
// tools. The library tells the device when a mode starts and ends, and hands
// it the finished screen whenever the program waits (see console_keys.h).
#pragma once

#include <span>

#include "framebuffer.h"
#include "palette.h"

class GraphicsDevice {
  public:
    virtual ~GraphicsDevice() = default;

    // detectgraph's driver number for this device, or grNotDetected.
    virtual int DetectAdapter() = 0;
    virtual void Open(int width, int height) = 0;
    // The screen's pixels and the colours of their palette indices.
    virtual void Show(const Framebuffer& pixels, std::span<const Rgb> colours) = 0;
    virtual void Close() = 0;
};

// nullptr puts the terminal back.
void SetGraphicsDevice(GraphicsDevice* device);
GraphicsDevice& CurrentGraphicsDevice();

// Hands the device the screen if anything changed since it last got it.
void PresentGraphics();
