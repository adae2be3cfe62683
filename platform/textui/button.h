// A push button with a shadow; its hot letter, a click, Space while it has
// the focus, or Enter when it is the default button press it.
#pragma once

#include <string>

#include "view.h"

constexpr uint8_t bfNormal = 0x00;
constexpr uint8_t bfDefault = 0x01;
constexpr uint8_t bfLeftJust = 0x02;
constexpr uint8_t bfBroadcast = 0x04;

// Broadcasts among buttons: a focused button takes the default role.
constexpr uint16_t cmGrabDefault = 61;
constexpr uint16_t cmReleaseDefault = 62;

class TButton : public TView {
  public:
    TButton(const TRect& bounds, std::string_view title, uint16_t command, uint8_t flags);

    std::string title;
    uint16_t command;
    uint8_t flags;
    bool amDefault;

    void Draw() override;
    TPalette* GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t aState, bool enable) override;
    virtual void Press();

  private:
    void DrawState(bool down);
    bool down_ = false;
};
