// The border of a window: title, number, close and zoom icons, and the
// handles for moving and resizing it with the mouse.
#pragma once

#include "view.h"

class TFrame : public TView {
  public:
    explicit TFrame(const TRect& bounds);

    void Draw() override;
    bool PaintsEveryCell() const override { return true; }  // the interior blank
    TPalette* GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t aState, bool enable) override;

    // Glyphs of the icons, as the frame draws them.
    static constexpr uint8_t closeIcon = 0xFE;   // [■]
    static constexpr uint8_t zoomIcon = 0x18;    // [↑]
    static constexpr uint8_t unZoomIcon = 0x12;  // [↕]

  private:
    // Waits for the button to be released; true when it was over the icon.
    bool TrackIcon(TEvent& event, int x);
};
