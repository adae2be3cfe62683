/*
 * Builds the greeting and runs it as a dialog with only OK and Cancel enabled. The constructor
 * calls ShowWelcome before it opens the DOS menu, so the saved command set must be back by then.
 */
#include <memory>

#include "textui/button.h"
#include "textui/commands.h"
#include "textui/desktop.h"
#include "textui/dialog.h"
#include "textui/static_text.h"
#include "tip_app.h"

namespace {
const char greeting[] = "\x0D\x03Welcome to Tipstream Volume 6!";

const char instructions[] =
    "\x03Press <Enter>, or click the mouse on the\x0D"
    "\x03OK button, for the Tipstream Desktop.\x0D\x0D"
    "\x03To view tips, select a product category from the menu bar "
    "(e.g., for spreadsheet tips, hold <Alt> and press S for \"Spreadsheet\").";

// The \x03 stands in a literal of its own because a hex escape takes in every hex digit after it:
// \x03Compiled would begin with \x03C.
const char closing[] =
    "\x03"
    "For more commands, see the menu bar,\x0D"
    "\x03"
    "status line, and help window.\x0D\x0D"
    "\x03"
    "Compiled by the Tipstream editors\x0D"
    "\x03"
    "Copyright (c) 1993 Tipstream Press\x0D"
    "\x03"
    "Published by Tipstream Press";
std::unique_ptr<TDialog> MakeWelcomeDialog() {
    auto dialog = std::make_unique<TDialog>(TRect(0, 0, 50, 21), "Welcome");
    dialog->options |= ofCentered;
    TRect r = dialog->GetExtent();
    r.Grow(-1, -1);
    r.a.x += 2;
    r.b.x -= 2;
    InsertOwned(*dialog, std::make_unique<TStaticText>(r, greeting));
    r.a.y += 3;
    InsertOwned(*dialog, std::make_unique<TStaticText>(r, instructions));
    // Only the top edge moves: the texts begin at y 1, 4 and 11, and the button at 18.
    r.a.y += 7;
    InsertOwned(*dialog, std::make_unique<TStaticText>(r, closing));
    InsertOwned(*dialog, std::make_unique<TButton>(TRect(20, 18, 30, 20), "O~K", cmOK, bfDefault));
    return dialog;
}
}  // namespace

void TTipApp::ShowWelcome() {
    TCommandSet saved;
    GetCommands(saved);
    SetCommands(TCommandSet{cmOK, cmCancel});
    // Built like every other view: short of memory, the user is told and
    // the reader goes on without the greeting.
    ExecDialog(BuildValidView<TDialog>(MakeWelcomeDialog));
    SetCommands(saved);
}
