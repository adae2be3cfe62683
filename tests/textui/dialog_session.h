// Test helper: a bare application on a headless screen that runs one
// dialog after another modally on its desktop, as programs do.
#pragma once

#include "term/keys.h"
#include "textui/application.h"
#include "textui/desktop.h"
#include "textui/headless_driver.h"
#include "textui/program.h"

struct DialogSession {
    explicit DialogSession(int columns = 80, int rows = 25) : screen(columns, rows), app(screen) {
        app.InitProgram();
    }
    uint16_t Run(TView* dialog) { return TProgram::deskTop->ExecView(dialog); }

    // Where a point of a dialog's subview will be on the screen once
    // ExecView has put the (centred) dialog on the desktop.
    static TPoint OnScreen(const TView& dialog, const TView& view, TPoint local = {0, 0}) {
        const TView& desk = *TProgram::deskTop;
        TPoint origin{(desk.size.x - dialog.size.x) / 2, (desk.size.y - dialog.size.y) / 2};
        return desk.origin + origin + view.origin + local;
    }

    THeadlessDriver screen;
    TApplication app;
};
