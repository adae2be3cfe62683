/*
 * Builds the menu bar and the status line. Both are chains in which each item is handed the one
 * after it, so the calls nest and the last item is made first. The title menus number their
 * commands upwards from the category's first command, and TTipApp::HandleEvent turns such a number
 * back into a tip.
 */
#include "catalogue/catalogue.h"
#include "term/keys.h"
#include "textui/commands.h"
#include "textui/menu_view.h"
#include "textui/status_line.h"
#include "tip_app.h"

// Makes the items after this one first, then the item that points to them. The table must end with
// a null pointer, which stops the recursion; a table with no titles gives a null chain. Position
// and command rise together: with a first command of 100, the title at position 2 gets 102.
TMenuItem* TitleItems(const char* const* table, int position, uint16_t command) {
    if (!table[position]) return nullptr;
    TMenuItem* rest = TitleItems(table, position + 1, static_cast<uint16_t>(command + 1));
    return NewItem(table[position], "", kbNoKey, command, hcNoContext, rest);
}

TMenu* TitleMenu(const char* const* table, uint16_t firstCommand) {
    return NewMenu(TitleItems(table, 0, firstCommand));
}

void TTipApp::InitMenuBar() {
    TRect r = GetExtent();
    r.b.y = r.a.y + 1;
    auto sub = [](const TTipCategory& c, TMenuItem* next) {
        return NewSubMenu(c.Caption, hcNoContext, TitleMenu(c.Titles, c.FirstCommand), next);
    };
    // The six categories are written out by index, so a further one in the table would need its
    // own call here. Help and Exit sit on the bar as plain items without a submenu.
    TMenuItem* items =
        sub(Categories[0],
            sub(Categories[1],
                sub(Categories[2],
                    sub(Categories[3],
                        sub(Categories[4],
                            sub(Categories[5],
                                NewItem("~H~elp!", "", kbAltH, cmHelp, hcNoContext,
                                        NewItem("E~x~it!", "", kbAltX, cmQuit, hcNoContext))))))));
    menuBar = new TMenuBar(r, NewMenu(items));
}

namespace {
// Hidden like Alt-T and Alt-C: the status line looks as it always did.
TStatusItem* FindKeys() {
    return NewStatusKey(
        "", kbCtrlF, cmFind,
        NewStatusKey("", kbF3, cmFindNext, NewStatusKey("", kbShiftF3, cmFindPrevious)));
}
}  // namespace

void TTipApp::InitStatusLine() {
    TRect r = GetExtent();
    // The bottom edge is exclusive: on a screen of 25 rows this leaves row 24 alone.
    r.a.y = r.b.y - 1;
    // The one definition spans 0 to 0xFFFF, every value a help context can have, so the same keys
    // serve everywhere.
    statusLine = new TStatusLine(
        r, NewStatusDef(
               0, 0xFFFF,
               NewStatusKey(
                   " ~F1~ Help", kbF1, cmHelp,
                   NewStatusKey(
                       "~F5~ Zoom", kbF5, cmZoom,
                       NewStatusKey(
                           "~F6~ Next", kbF6, cmNext,
                           NewStatusKey(
                               "~Alt-F3~ Close", kbAltF3, cmClose,
                               NewStatusKey(
                                   "~Alt-F~ Listing to file", kbAltF, cmWriteListing,
                                   NewStatusKey(
                                       "~Alt-P~ Print", kbAltP, cmPrintTip,
                                       NewStatusKey(
                                           "", kbCtrlF5, cmResize,
                                           NewStatusKey(
                                               "", kbAltC, cmCascade,
                                               NewStatusKey("", kbAltT, cmTile,
                                                            NewStatusKey("", kbF10, cmMenu,
                                                                         FindKeys()))))))))))));
}
