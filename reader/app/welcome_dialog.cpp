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
}  // namespace

void TTipApp::ShowWelcome() {
    TCommandSet saved;
    GetCommands(saved);
    SetCommands(TCommandSet{cmOK, cmCancel});

    auto* dialog = new TDialog(TRect(0, 0, 50, 21), "Welcome");
    dialog->options |= ofCentered;
    TRect r = dialog->GetExtent();
    r.Grow(-1, -1);
    r.a.x += 2;
    r.b.x -= 2;
    dialog->Insert(new TStaticText(r, greeting));
    r.a.y += 3;
    dialog->Insert(new TStaticText(r, instructions));
    r.a.y += 7;
    dialog->Insert(new TStaticText(r, closing));
    dialog->Insert(new TButton(TRect(20, 18, 30, 20), "O~K", cmOK, bfDefault));

    if (TView* valid = ValidView(dialog)) {
        deskTop->ExecView(valid);
        delete valid;
    }
    SetCommands(saved);
}
