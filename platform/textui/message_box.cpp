/*
 * Sizes a dialog to its wrapped text, centres it on the desktop, adds the text and a centred row
 * of the requested buttons, and runs it. The dialog is handed over to ExecDialog, whose result is
 * returned.
 */
#include "message_box.h"

#include <algorithm>
#include <memory>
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
    // The kind is a number in the two lowest bits, not a set of flags; the button flags lie above
    // it and are masked off.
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
    // Without a desktop nothing can be shown, and the caller gets the same answer as for Esc.
    if (!desk) return cmCancel;
    constexpr int width = 40;
    constexpr int textWidth = width - 5;
    // Tall enough for the wrapped text, at least the usual nine rows.
    int lines = static_cast<int>(TStaticText::Layout(text, textWidth).size());
    // The text area runs from row 2 to height - 3, which is height - 5 rows: 7 lines need a height
    // of 12.
    int height = std::max(9, lines + 5);
    height = std::min(height, std::max(9, desk->size.y));
    TRect r(0, 0, width, height);
    r.Move((desk->size.x - width) / 2, (desk->size.y - height) / 2);

    auto dialog = std::make_unique<TDialog>(r, TitleOf(options));
    InsertOwned(*dialog, std::make_unique<TStaticText>(TRect(3, 2, width - 2, height - 3), text));

    static const TButtonChoice choices[] = {{mfYesButton, "~Y~es", cmYes},
                                            {mfNoButton, "~N~o", cmNo},
                                            {mfOKButton, "O~K~", cmOK},
                                            {mfCancelButton, "Cancel", cmCancel}};
    std::vector<TButtonChoice> shown = ShownButtons(choices, options);
    constexpr int buttonWidth = 10;
    constexpr int gap = 2;
    // There is no gap after the last button: three take 3 * 12 - 2 = 34 columns and start at (40 -
    // 34) / 2 = 3.
    int total = static_cast<int>(shown.size()) * (buttonWidth + gap) - gap;
    std::vector<TButton*> buttons =
        InsertButtonRow(*dialog, shown, {(width - total) / 2, height - 3}, {buttonWidth + gap, 0},
                        {buttonWidth, 2});
    if (!buttons.empty()) buttons.front()->Select();
    return ExecDialog(std::move(dialog));
}
