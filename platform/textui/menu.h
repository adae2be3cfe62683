// Menus as data: a chain of items, each a command with its key or a
// submenu. Hot letters stand between tildes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct TMenu;

struct TMenuItem {
    TMenuItem* next = nullptr;
    std::string name;  // empty for a separator line
    uint16_t command = 0;
    bool disabled = false;
    uint16_t keyCode = 0;
    uint16_t helpCtx = 0;
    std::string param;         // the key text shown at the right
    TMenu* subMenu = nullptr;  // set for a submenu caption (command 0)
};

struct TMenu {
    TMenuItem* items = nullptr;
    // The item highlighted when the menu opens: at first the first item,
    // afterwards the item last highlighted.
    TMenuItem* deflt = nullptr;
};

TMenuItem* NewItem(std::string_view name, std::string_view param, uint16_t keyCode,
                   uint16_t command, uint16_t helpCtx, TMenuItem* next = nullptr);
TMenuItem* NewSubMenu(std::string_view name, uint16_t helpCtx, TMenu* subMenu,
                      TMenuItem* next = nullptr);
TMenuItem* NewLine(TMenuItem* next = nullptr);
TMenu* NewMenu(TMenuItem* items);
// Frees a menu with every item and submenu in it.
void DisposeMenu(TMenu* menu);

// The hot letter of a text (the character after the first tilde), upper
// case; 0 when it has none.
char HotChar(std::string_view text);
