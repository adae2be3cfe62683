// Text in a dialog. A line that begins with byte 3 is centred; byte 13
// breaks a line; words that do not fit wrap onto the next row, and the
// continuation of a centred line stays centred.
#pragma once

#include <string>
#include <vector>

#include "view.h"

constexpr char centreMark = '\x03';
constexpr char lineBreak = '\x0D';

class TStaticText : public TView {
  public:
    TStaticText(const TRect& bounds, std::string_view text);

    std::string text;

    void Draw() override;
    TPalette* GetPalette() const override;

    struct Row {
        int indent;
        std::string text;
    };
    // The text laid out in rows of the given width.
    static std::vector<Row> Layout(std::string_view text, int width);
};
