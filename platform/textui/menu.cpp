/*
 * Builds menus from the inside out: each maker returns a heap item already linked to the one after
 * it, NewMenu wraps the chain, and DisposeMenu frees the whole tree, so an item or submenu may
 * hang in one place only.
 */
#include "menu.h"

#include <cctype>

TMenuItem* NewItem(std::string_view name, std::string_view param, uint16_t keyCode,
                   uint16_t command, uint16_t helpCtx, TMenuItem* next) {
    auto* item = new TMenuItem;
    item->name = name;
    item->param = param;
    item->keyCode = keyCode;
    item->command = command;
    item->helpCtx = helpCtx;
    item->next = next;
    return item;
}

TMenuItem* NewSubMenu(std::string_view name, uint16_t helpCtx, TMenu* subMenu, TMenuItem* next) {
    auto* item = new TMenuItem;
    item->name = name;
    item->helpCtx = helpCtx;
    item->subMenu = subMenu;
    item->next = next;
    return item;
}

TMenuItem* NewLine(TMenuItem* next) {
    auto* item = new TMenuItem;
    item->next = next;
    return item;
}

TMenu* NewMenu(TMenuItem* items) {
    auto* menu = new TMenu;
    menu->items = items;
    menu->deflt = items;
    return menu;
}

void DisposeMenu(TMenu* menu) {
    if (!menu) return;
    TMenuItem* item = menu->items;
    while (item) {
        // Read before the delete, because the link goes with the item.
        TMenuItem* next = item->next;
        DisposeMenu(item->subMenu);
        delete item;
        item = next;
    }
    delete menu;
}

char HotChar(std::string_view text) {
    auto p = text.find('~');
    // A tilde at the very end counts as none: "Save~" gives 0, "~S~ave" gives 'S'.
    if (p == std::string_view::npos || p + 1 >= text.size()) return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text[p + 1])));
}
