/*
 * Turns keys and answer commands into the end of a modal dialog, and runs views modally for
 * callers. Esc is queued as a cancel command, Enter becomes a broadcast, and an answer command
 * ends the dialog when it is modal. ExecModal and ValidateView rely on the program's desktop and
 * application, and cope when these are not there.
 */
#include "dialog.h"

#include "commands.h"
#include "desktop.h"
#include "program.h"
#include "term/keys.h"

namespace {
// The first 8 entries lead to the gray window's colors and the rest to the dialog controls'
// colors, each a run of consecutive application entries.
TPalette MakeDialogPalette() {
    TPalette p;
    for (int i = 0; i < 8; ++i) p.push_back(static_cast<char>(appGrayWindowBase + i));
    for (int i = 0; i < dialogPaletteSize - 8; ++i)
        p.push_back(static_cast<char>(appDialogControlsBase + i));
    return p;
}
TPalette dialogPalette = MakeDialogPalette();
}  // namespace

TDialog::TDialog(const TRect& bounds, std::string_view aTitle)
    : TWindow(bounds, aTitle, wnNoNumber) {
    growMode = 0;
    flags = wfMove | wfClose;
    palette = wpGrayWindow;
}

TPalette* TDialog::GetPalette() const {
    return &dialogPalette;
}

void TDialog::HandleEvent(TEvent& event) {
    // The window and its controls see the event first; Enter and Esc act here only if they are
    // still a key press afterwards.
    TWindow::HandleEvent(event);
    switch (event.what) {
        case evKeyDown:
            if (event.keyDown.keyCode == kbEsc) {
                TEvent e;
                e.what = evCommand;
                e.message.command = cmCancel;
                // Queued as a command, Esc takes the same path as any other cancel and ends a
                // modal dialog in the branch below.
                PutEvent(e);
                ClearEvent(event);
            } else if (event.keyDown.keyCode == kbEnter) {
                Message(this, evBroadcast, cmDefault, nullptr);
                ClearEvent(event);
            }
            break;
        case evCommand:
            switch (event.message.command) {
                case cmOK:
                case cmCancel:
                case cmYes:
                case cmNo:
                    // When the dialog is not modal, the command stays uncleared for others to
                    // handle.
                    if (GetState(sfModal)) {
                        EndModal(event.message.command);
                        ClearEvent(event);
                    }
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

bool TDialog::Valid(uint16_t command) {
    // Cancelling must work even while a field holds input that would fail validation.
    return command == cmCancel || TWindow::Valid(command);
}

uint16_t ExecModal(TView& view, TGroup* owner) {
    if (!owner) owner = TProgram::deskTop;
    return owner ? owner->ExecView(&view) : cmCancel;
}

TView* ValidateView(TView* view) {
    if (TProgram::application) return TProgram::application->ValidView(view);
    return view;
}
