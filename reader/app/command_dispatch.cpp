/*
 * Turns commands into actions on tips and keeps the enabled commands in step with the desktop.
 * HandleEvent lets the base class go first and acts only on a command that is still there
 * afterwards. Idle works out its groups of commands afresh on each pass, from the number of open
 * windows and the type of the current view.
 */
#include <typeinfo>

#include "catalogue/catalogue.h"
#include "find/find_commands.h"
#include "textui/commands.h"
#include "textui/desktop.h"
#include "tip_app.h"
#include "tips/listing_export.h"
#include "tips/tip_printer.h"
#include "tips/tip_viewer.h"
#include "tips/tip_window.h"

const TCommandSet WindowCommands{cmNext, cmPrev, cmTile, cmCascade};
const TCommandSet PrintCommands{cmPrintTip};
const TCommandSet ListingCommands{cmWriteListing};
const TCommandSet TipCommands{cmWriteListing, cmPrintTip};
const TCommandSet FindCommands{cmFind};
const TCommandSet FindAgainCommands{cmFindNext, cmFindPrevious};

void TTipApp::HandleEvent(TEvent& event) {
    TApplication::HandleEvent(event);
    if (event.what != evCommand) return;
    uint16_t c = event.message.command;
    if (c == cmHelp) {
        if (!HelpWindow)
            OpenTip(helpCode, 0, HelpTitles);
        else
            HelpWindow->MakeFirst();
    } else if (c >= firstTitleCommand && c <= lastTitleCommand) {
        // A number of a block without a title opens nothing.
        auto tip = TipForCommand(c);
        if (tip && TitleAt(tip->Titles, tip->Index)) OpenTip(tip->Code, tip->Index, tip->Titles);
    } else if (c == cmWriteListing) {
        ExportListing();
    } else if (c == cmPrintTip) {
        PrintCurrentTip();
    } else if (c == cmFind) {
        FindInTips();
    } else if (c == cmFindNext || c == cmFindPrevious) {
        FindAgain(c == cmFindNext);
    } else {
        return;
    }
    // Every recognised command ends here, even a title number that opened nothing; an unknown one
    // has returned above with its event untouched.
    ClearEvent(event);
}

void TTipApp::Idle() {
    TApplication::Idle();
    // A window enables cmNext and cmPrev when it is selected, so with a single window this pass
    // turns them off again.
    if (OpenWindows >= 2)
        EnableCommands(WindowCommands);
    else
        DisableCommands(WindowCommands);

    TView* w = deskTop ? deskTop->current : nullptr;
    // typeid compares the exact class: a class derived from TTipWindow would take the else branch.
    // The null test comes first because typeid of a dereferenced null pointer throws.
    if (w && typeid(*w) == typeid(TTipWindow)) {
        EnableCommands(PrintCommands);
        EnableCommands(FindCommands);
        EnableCommands(FindAgainCommands);
        TView* v = static_cast<TTipWindow*>(w)->current;
        if (v && typeid(*v) == typeid(TTipViewer) && static_cast<TTipViewer*>(v)->HasListing)
            EnableCommands(ListingCommands);
        else
            DisableCommands(ListingCommands);
    } else {
        DisableCommands(TipCommands);
        DisableCommands(FindAgainCommands);
        // Any other view in front is a dialog or message box.
        if (w)
            DisableCommands(FindCommands);
        else
            EnableCommands(FindCommands);
    }
}
