// A push button with a shadow; its hot letter, a click, Space while it has
// the focus, or Enter when it is the default button press it.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "view.h"

class TGroup;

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

// One button of a row that options choose from: shown when its flag is in
// the options (always when the flag is 0). The first shown button that may
// be the default is the default.
struct TButtonChoice {
    uint16_t flag;
    const char* title;
    uint16_t command;
    bool mayBeDefault = true;
};

// The choices that options ask for, in order.
std::vector<TButtonChoice> ShownButtons(std::span<const TButtonChoice> choices, uint16_t options);

// Inserts one button for each choice into group, the first with its
// top-left corner at origin, each next one step further on, all of size.
// Insertion order is the Tab order. Gives the buttons.
std::vector<TButton*> InsertButtonRow(TGroup& group, const std::vector<TButtonChoice>& shown,
                                      TPoint origin, TPoint step, TPoint size);
