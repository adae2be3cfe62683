// The desktop: the background pattern and the windows in front of it.
#pragma once

#include "group.h"

class TBackground : public TView {
  public:
    TBackground(const TRect& bounds, uint8_t pattern);
    uint8_t pattern;
    void Draw() override;
    bool PaintsEveryCell() const override { return true; }
    TPalette* GetPalette() const override;
};

class TDeskTop : public TGroup {
  public:
    explicit TDeskTop(const TRect& bounds);

    TBackground* background = nullptr;
    static constexpr uint8_t defaultBackground = 0xB0;  // ░

    void HandleEvent(TEvent& event) override;
    void ChangeBounds(const TRect& bounds) override;
    // Arranges the visible tileable windows over r: side by side, or
    // stepped one cell apart from the back to the front.
    void Tile(const TRect& r);
    void Cascade(const TRect& r);

  protected:
    virtual TBackground* InitBackground(const TRect& bounds);

  private:
    std::vector<TView*> TileableWindows() const;
};
