// The device under the framework: a terminal, or a screen in memory for tests.
#pragma once

#include <cstdint>

#include "objects.h"
#include "screen_cell.h"
#include "term/driver_event.h"

class TScreenDriver {
  public:
    virtual ~TScreenDriver() = default;

    virtual int Columns() const = 0;
    virtual int Rows() const = 0;
    // smCO80, smBW80 or smMono.
    virtual uint16_t ScreenMode() const = 0;

    // Shows a whole screen of cells, row by row (columns x rows). Only what
    // changed since the last call needs to reach the device.
    virtual void Show(const TScreenCell* cells, int columns, int rows) = 0;
    // As Show, where no cell outside `changed` differs from the last call's
    // (of the same size): a driver need not look at the others.
    virtual void ShowChanged(const TScreenCell* cells, int columns, int rows,
                             const TRect& changed) {
        (void)changed;
        Show(cells, columns, rows);
    }
    virtual void SetCursor(int x, int y, bool visible) = 0;

    // Waits at most timeoutMs milliseconds for the next event and returns
    // true with it, or false when none came. Never spins.
    virtual bool WaitEvent(int timeoutMs, TDriverEvent& event) = 0;

    // A driver for tests: each repaint of a part of the screen is checked
    // against a repaint of all of it.
    virtual bool ChecksRepaints() const { return false; }

    // True once no more input can come (the terminal hung up).
    virtual bool InputClosed() const { return false; }

    // When the last event came, in milliseconds of a monotonic clock: the
    // clock that tells a double click from two clicks.
    virtual int64_t ClockMs() const;
};
