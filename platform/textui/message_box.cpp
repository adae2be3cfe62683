#include "message_box.h"

#include <algorithm>
#include <string>
#include <vector>

#include "button.h"
#include "commands.h"
#include "desktop.h"
#include "dialog.h"
#include "program.h"
#include "static_text.h"

namespace {
const char* TitleOf(uint16_t options) {
    switch (options & 0x03) {
        case mfError:
            return "Error";
        case mfInformation:
            return "Information";
        case mfConfirmation:
            return "Confirm";
        default:
            return "Warning";
    }
}
}  // namespace

uint16_t MessageBox(std::string_view text, uint16_t options) {
    TDeskTop* desk = TProgram::deskTop;
    if (!desk) return cmCancel;
    constexpr int width = 40;
    constexpr int textWidth = width - 5;
    // Tall enough for the wrapped text, at least the usual nine rows.
    int lines = static_cast<int>(TStaticText::Layout(text, textWidth).size());
    int height = std::max(9, lines + 5);
    height = std::min(height, std::max(9, desk->size.y));
    TRect r(0, 0, width, height);
    r.Move((desk->size.x - width) / 2, (desk->size.y - height) / 2);

    auto* dialog = new TDialog(r, TitleOf(options));
    dialog->Insert(new TStaticText(TRect(3, 2, width - 2, height - 3), text));

    struct Choice {
        uint16_t flag;
        const char* label;
        uint16_t command;
    };
    const Choice choices[] = {{mfYesButton, "~Y~es", cmYes},
                              {mfNoButton, "~N~o", cmNo},
                              {mfOKButton, "O~K~", cmOK},
                              {mfCancelButton, "Cancel", cmCancel}};
    std::vector<const Choice*> shown;
    for (const Choice& c : choices)
        if (options & c.flag) shown.push_back(&c);
    constexpr int buttonWidth = 10;
    constexpr int gap = 2;
    int total = static_cast<int>(shown.size()) * (buttonWidth + gap) - gap;
    int x = (width - total) / 2;
    std::vector<TButton*> buttons;
    for (size_t i = 0; i < shown.size(); ++i) {
        auto* b = new TButton(TRect(x, height - 3, x + buttonWidth, height - 1), shown[i]->label,
                              shown[i]->command, i == 0 ? bfDefault : bfNormal);
        buttons.push_back(b);
        x += buttonWidth + gap;
    }
    // Insertion order is the Tab order.
    for (TButton* b : buttons) dialog->Insert(b);
    if (!buttons.empty()) buttons.front()->Select();
    uint16_t result = desk->ExecView(dialog);
    delete dialog;
    return result;
}
