// The status line: keys with their texts on the bottom row; each key, shown
// or hidden, issues its command.
#pragma once

#include <string>
#include <string_view>

#include "view.h"

struct TStatusItem {
    TStatusItem* next = nullptr;
    std::string text;  // empty: a hidden key
    uint16_t keyCode = 0;
    uint16_t command = 0;
    bool disabled = false;
};

struct TStatusDef {
    TStatusDef* next = nullptr;
    uint16_t min = 0;
    uint16_t max = 0;
    TStatusItem* items = nullptr;
};

TStatusDef* NewStatusDef(uint16_t min, uint16_t max, TStatusItem* items,
                         TStatusDef* next = nullptr);
TStatusItem* NewStatusKey(std::string_view text, uint16_t keyCode, uint16_t command,
                          TStatusItem* next = nullptr);

class TStatusLine : public TView {
  public:
    TStatusLine(const TRect& bounds, TStatusDef* defs);
    ~TStatusLine() override;

    TStatusDef* defs;
    TStatusItem* items = nullptr;  // of the definition in force

    void Draw() override;
    bool PaintsEveryCell() const override { return size.y <= 1; }
    TPalette* GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    // Picks the definition for the help context of the view in front.
    void Update();
    // The shown item at a column, or nullptr.
    TStatusItem* ItemAt(int x) const;

  private:
    void FindItems(uint16_t helpCtx);
    bool UpdateDisabled();
    TStatusItem* selected_ = nullptr;
};
