/*
 * Draws a menu tree as a bar with drop-down boxes and runs it modally. HandleEvent either turns a
 * key straight into a command or calls Run, which leaves the starting state in members and enters
 * Execute through the owner. Execute feeds events to Step until one returns false; result_ then
 * holds the chosen command, or 0, and Run posts it as an event. The open boxes form a stack in
 * boxes_, outermost first, each showing the submenu of an item in the level before it. The boxes
 * are views of the bar's owner, but the bar opens, places and deletes them.
 */
#include "menu_view.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "commands.h"
#include "group.h"
#include "term/keys.h"

namespace {
// Normal, disabled, shortcut, selected, selected disabled, selected shortcut.
TPalette menuPalette("\x02\x03\x04\x05\x06\x07", 6);

// The items of a menu in their order, along their links: a menu is looked
// through on every key and idle pass, and nothing is allocated for it.
class TItems {
  public:
    class iterator {
      public:
        explicit iterator(TMenuItem* item) : item_(item) {}
        TMenuItem* operator*() const { return item_; }
        iterator& operator++() {
            item_ = item_->next;
            return *this;
        }
        bool operator!=(const iterator& other) const { return item_ != other.item_; }

      private:
        TMenuItem* item_;
    };
    // A null menu gives an empty range, so loops over ItemsOf need no check of their own.
    explicit TItems(const TMenu* menu) : first_(menu ? menu->items : nullptr) {}
    iterator begin() const { return iterator(first_); }
    iterator end() const { return iterator(nullptr); }

  private:
    TMenuItem* first_;
};

TItems ItemsOf(const TMenu* menu) {
    return TItems(menu);
}

// The items where they are counted and found by position.
std::vector<TMenuItem*> ItemList(const TMenu* menu) {
    std::vector<TMenuItem*> items;
    for (TMenuItem* i : ItemsOf(menu)) items.push_back(i);
    return items;
}
}  // namespace

TMenuView::TMenuView(const TRect& bounds, TMenu* aMenu) : TView(bounds), menu(aMenu) {
    // The change of the command set arrives as a broadcast, and the enabled state of the items is
    // refreshed on it.
    eventMask |= evBroadcast;
    if (menu) UpdateMenu();
}

TPalette* TMenuView::GetPalette() const {
    return &menuPalette;
}

TMenuItem* TMenuView::ItemAt(TPoint local) const {
    for (TMenuItem* i : ItemsOf(menu))
        if (!i->name.empty() && GetItemRect(i).Contains(local)) return i;
    return nullptr;
}

TMenuItem* TMenuView::FindItem(char c) const {
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // HotChar gives 0 for a name without a hot letter, so a search for 0 would match the first
    // such item.
    if (upper == 0) return nullptr;
    for (TMenuItem* i : ItemsOf(menu))
        if (!i->name.empty() && HotChar(i->name) == upper) return i;
    return nullptr;
}

// Finds the item through a flat list built on the first call for this menu. The menu's own items
// come first; submenus wait on a stack, so those of the last submenu come before those of the
// first. When two items carry the same key code, the earlier one in that order wins. Disabled
// items are returned too: the caller has to check the command.
TMenuItem* TMenuView::HotKey(uint16_t keyCode) const {
    if (hotKeysOf_ != menu) {
        hotKeys_.clear();
        std::vector<const TMenu*> pending(1, menu);
        while (!pending.empty()) {
            const TMenu* m = pending.back();
            pending.pop_back();
            for (TMenuItem* i : ItemsOf(m)) {
                if (i->subMenu)
                    pending.push_back(i->subMenu);
                else if (i->keyCode != kbNoKey)
                    hotKeys_.push_back({i->keyCode, i});
            }
        }
        hotKeysOf_ = menu;
    }
    if (keyCode == kbNoKey) return nullptr;
    for (const THotKey& k : hotKeys_)
        if (k.keyCode == keyCode) return k.item;
    return nullptr;
}

// Walks the whole tree with a stack in place of recursion and goes on after the first difference,
// so that every item is up to date on return. It draws nothing; a caller that gets true redraws.
// Captions of submenus and separators keep their disabled flag as it is.
bool TMenuView::UpdateMenu() {
    bool changed = false;
    // Looked through on every idle pass, as HotKey on every key.
    static std::vector<const TMenu*> pending;
    pending.assign(1, menu);
    while (!pending.empty()) {
        const TMenu* m = pending.back();
        pending.pop_back();
        for (TMenuItem* i : ItemsOf(m)) {
            if (i->subMenu) {
                pending.push_back(i->subMenu);
            } else if (!i->name.empty()) {
                bool disabled = !CommandEnabled(i->command);
                if (disabled != i->disabled) {
                    i->disabled = disabled;
                    changed = true;
                }
            }
        }
    }
    return changed;
}

// Moves the highlight by step among the named items, round the ends, and records it as the menu's
// default. Separators are left out of the count, so they are stepped over.
void TMenuView::MoveCurrent(int step) {
    std::vector<TMenuItem*> items;
    for (TMenuItem* i : ItemsOf(menu))
        if (!i->name.empty()) items.push_back(i);
    if (items.empty()) return;
    auto it = std::find(items.begin(), items.end(), current);
    int n = static_cast<int>(items.size());
    int index = it == items.end() ? 0 : static_cast<int>(it - items.begin());
    // The remainder of a negative number is negative in C++, hence the added n: with 5 items, from
    // index 0 and step -1, (-1 + 5) % 5 gives 4, the last item.
    index = ((index + step) % n + n) % n;
    current = items[static_cast<size_t>(index)];
    if (menu) menu->deflt = current;
    DrawView();
}

uint16_t TMenuView::ItemColors(const TMenuItem* item, bool selected) const {
    // A disabled item has the same index in both bytes, so its hot letter does not stand out.
    // Otherwise the low byte is for the text and the high byte for the hot letter.
    if (item->disabled) return GetColor(selected ? 0x0505 : 0x0202);
    return GetColor(selected ? 0x0604 : 0x0301);
}

// ---- boxes ----

TMenuBox::TMenuBox(const TRect& bounds, TMenu* aMenu) : TMenuView(bounds, aMenu) {
    state |= sfShadow;
    // A box opens on the item last highlighted in its menu, since the menu outlives the box.
    current = menu ? menu->deflt : nullptr;
}

TRect TMenuBox::BoundsFor(const TMenu* menu, int x, int y, const TRect& limits) {
    // The width starts at a minimum of 10 and the height at the two frame rows. A name of 4 cells
    // with a key text of 2 needs 4 + 6 + 2 + 2 = 14 columns.
    int w = 10;
    int h = 2;
    for (TMenuItem* i : ItemsOf(menu)) {
        int l = CStrLen(i->name) + 6;
        if (i->subMenu)
            l += 3;
        else if (!i->param.empty())
            l += static_cast<int>(i->param.size()) + 2;
        w = std::max(w, l);
        ++h;
    }
    // Too tall: the room below the item when that holds a frame and an
    // item, else the whole height of the limits.
    int below = limits.b.y - y;
    // With limits ending at row 25 and 10 items (h = 12), y = 20 leaves 5 rows, so the box shows 3
    // items and scrolls. At y = 23 only 2 rows are left, so the box keeps its 12 rows and the
    // moves below lift it to row 13.
    if (h > below) h = below >= 3 ? below : std::min(h, std::max(0, limits.Height()));
    TRect r(x, y, x + w, y + h);
    // The right and bottom edges are corrected before the left and top ones, so a box larger than
    // the limits keeps its top left corner inside.
    if (r.b.x > limits.b.x) r.Move(limits.b.x - r.b.x, 0);
    if (r.a.x < limits.a.x) r.Move(limits.a.x - r.a.x, 0);
    if (r.b.y > limits.b.y) r.Move(0, limits.b.y - r.b.y);
    if (r.a.y < limits.a.y) r.Move(0, limits.a.y - r.a.y);
    return r;
}

void TMenuBox::ScrollToCurrent() {
    std::vector<TMenuItem*> items = ItemList(menu);
    int rows = ItemRows();
    int count = static_cast<int>(items.size());
    // Clamped first, since a changed box height may leave top_ too far down; the inner max keeps
    // the upper bound from falling below 0, which std::clamp does not allow.
    top_ = std::clamp(top_, 0, std::max(0, count - rows));
    auto it = std::find(items.begin(), items.end(), current);
    // With no item rows the last test below would push top_ past the current item.
    if (it == items.end() || rows == 0) return;
    int index = static_cast<int>(it - items.begin());
    if (index < top_) top_ = index;
    // With 5 rows and top_ 0, item 7 gives top_ 3, so rows 3 to 7 show and the item is the lowest
    // one.
    if (index >= top_ + rows) top_ = index - rows + 1;
}

TRect TMenuBox::GetItemRect(const TMenuItem* item) const {
    int index = 0;
    for (TMenuItem* i : ItemsOf(menu)) {
        if (i == item) {
            // An item scrolled out of the box has an empty area, so ItemAt can't hit it. The
            // answer depends on top_, which is brought up to date when the box is drawn.
            if (index < top_ || index >= top_ + ItemRows()) return TRect();
            int y = 1 + index - top_;
            return TRect(1, y, size.x - 1, y + 1);
        }
        ++index;
    }
    return TRect();
}

void TMenuBox::Draw() {
    // Must come first: the arrows, the rows and later hit tests all go by top_.
    ScrollToCurrent();
    std::vector<TMenuItem*> items = ItemList(menu);
    int rows = ItemRows();
    bool above = top_ > 0;
    bool below = top_ + rows < static_cast<int>(items.size());
    uint8_t normal = static_cast<uint8_t>(GetColor(1));
    TDrawBuffer b;
    auto frameRow = [&](uint8_t left, uint8_t fill, uint8_t right, int y, uint8_t marker) {
        b.MoveChar(0, fill, normal, size.x);
        b.MoveChar(0, left, normal, 1);
        b.MoveChar(size.x - 1, right, normal, 1);
        // Arrows on the frame tell that items are scrolled out of the box.
        if (marker && size.x > 4) b.MoveChar(size.x - 3, marker, normal, 1);
        WriteLine(0, y, size.x, 1, b);
    };
    frameRow(0xDA, 0xC4, 0xBF, 0, above ? 0x1E : 0);
    for (int row = 0; row < rows && top_ + row < static_cast<int>(items.size()); ++row) {
        TMenuItem* i = items[static_cast<size_t>(top_ + row)];
        int y = 1 + row;
        if (i->name.empty()) {
            frameRow(0xC3, 0xC4, 0xB4, y, 0);
            continue;
        }
        uint16_t colors = ItemColors(i, i == current);
        b.MoveChar(0, ' ', normal, size.x);
        b.MoveChar(0, 0xB3, normal, 1);
        b.MoveChar(size.x - 1, 0xB3, normal, 1);
        // Only the inside of the row takes the item's colours; the frame cells at both ends stay
        // normal when the item is highlighted.
        b.MoveChar(1, ' ', static_cast<uint8_t>(colors & 0xFF), size.x - 2);
        b.MoveCStr(2, i->name, colors);
        if (i->subMenu)
            b.MoveChar(size.x - 4, 0x10, static_cast<uint8_t>(colors & 0xFF), 1);
        else if (!i->param.empty())
            b.MoveStr(size.x - 3 - static_cast<int>(i->param.size()), i->param,
                      static_cast<uint8_t>(colors & 0xFF));
        WriteLine(0, y, size.x, 1, b);
    }
    // In a box one row high the bottom frame would fall on the top one.
    if (size.y >= 2) frameRow(0xC0, 0xC4, 0xD9, size.y - 1, below ? 0x1F : 0);
}

// ---- the bar ----

TMenuBar::TMenuBar(const TRect& bounds, TMenu* aMenu) : TMenuView(bounds, aMenu) {
    growMode = gfGrowHiX;
    options |= ofPreProcess;
    current = menu ? menu->deflt : nullptr;
}

TMenuBar::~TMenuBar() {
    // The boxes show submenus of this menu, so they go before it is freed. The bar owns the whole
    // tree it was given.
    CloseBoxes(0);
    DisposeMenu(menu);
}

TRect TMenuBar::GetItemRect(const TMenuItem* item) const {
    int x = 1;
    for (TMenuItem* i : ItemsOf(menu)) {
        // Each caption has a blank on both sides and they stand edge to edge from column 1: two
        // names of 4 cells take columns 1 to 6 and 7 to 12.
        int w = CStrLen(i->name) + 2;
        if (i == item) return TRect(x, 0, x + w, 1);
        x += w;
    }
    return TRect();
}

void TMenuBar::Draw() {
    TDrawBuffer b;
    // The bar shows a highlight only while it runs modally, though current stays set in between.
    bool active = GetState(sfModal);
    b.MoveChar(0, ' ', static_cast<uint8_t>(GetColor(1)), size.x);
    for (TMenuItem* i : ItemsOf(menu)) {
        TRect r = GetItemRect(i);
        // A caption that does not fit whole is not drawn, and those after it lie further right
        // still.
        if (r.b.x > size.x) break;
        uint16_t colors = ItemColors(i, active && i == current);
        b.MoveChar(r.a.x, ' ', static_cast<uint8_t>(colors & 0xFF), r.Width());
        b.MoveCStr(r.a.x + 1, i->name, colors);
    }
    WriteLine(0, 0, size.x, 1, b);
}

// Tries a key in a fixed order: Alt with the letter of a caption that has a submenu, then the key
// code of an item anywhere in the tree, then Alt with the letter of a caption that is itself a
// command. In the last two cases the event is rewritten in place as a command and not cleared. The
// key of a disabled command stays a key event.
void TMenuBar::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    switch (event.what) {
        case evKeyDown: {
            char alt = GetAltChar(event.keyDown.keyCode);
            TMenuItem* caption = alt ? FindItem(alt) : nullptr;
            if (caption && caption->subMenu) {
                ClearEvent(event);
                Run(caption, true, nullptr);
                return;
            }
            if (TMenuItem* item = HotKey(event.keyDown.keyCode);
                item && CommandEnabled(item->command)) {
                event.what = evCommand;
                event.message.command = item->command;
                event.message.infoPtr = nullptr;
                return;
            }
            if (caption && !caption->subMenu && CommandEnabled(caption->command)) {
                event.what = evCommand;
                event.message.command = caption->command;
                event.message.infoPtr = nullptr;
            }
            break;
        }
        case evCommand:
            if (event.message.command == cmMenu) {
                ClearEvent(event);
                Run(menu ? menu->deflt : nullptr, false, nullptr);
            }
            break;
        case evMouseDown:
            if (MouseInView(event.mouse.where)) {
                // Copied before the event is cleared, because the running menu still needs the
                // click. The copy lives until Run returns, which is long enough for the pointer.
                TEvent first = event;
                ClearEvent(event);
                Run(ItemAt(MakeLocal(first.mouse.where)), false, &first);
            }
            break;
        case evBroadcast:
            if (event.message.command == cmCommandSetChanged && UpdateMenu()) DrawView();
            break;
        default:
            break;
    }
}

void TMenuBar::Run(TMenuItem* item, bool drop, const TEvent* firstEvent) {
    if (!owner) return;
    // Execute takes no arguments, so the start is passed to it in these members.
    startItem_ = item;
    startDrop_ = drop;
    startEvent_ = firstEvent;
    uint16_t command = owner->ExecView(this);
    // The command is posted only after the modal run has ended, so it is not handled inside the
    // menu. It is checked once more in case it was disabled meanwhile.
    if (command != 0 && CommandEnabled(command)) {
        TEvent e;
        e.what = evCommand;
        e.message.command = command;
        PutEvent(e);
    }
}

// The deepest open level, which gets the keys: the last box, or the bar itself when none is open.
TMenuView* TMenuBar::Top() const {
    return boxes_.empty() ? static_cast<TMenuView*>(const_cast<TMenuBar*>(this)) : boxes_.back();
}

// Works in the owner's coordinates, since the boxes are inserted there and not in the bar.
TRect TMenuBar::BoxBounds(const TMenuView* parent, const TMenuItem* item) const {
    TRect r = parent->GetItemRect(item);
    TPoint local = owner->MakeLocal(parent->MakeGlobal(r.a));
    int x = local.x;
    int y = local.y + 1;
    if (parent != this) {
        // A nested box starts on the right frame column of its parent and one row higher than the
        // item, so its first item is level with it. A parent at column 10, 14 wide, has items from
        // column 11, 12 wide, so the box starts at column 23.
        x = local.x + r.Width();
        y = local.y - 1;
    }
    return TMenuBox::BoundsFor(item->subMenu, x, y, owner->GetExtent());
}

void TMenuBar::OpenBox(TMenuItem* item) {
    if (!item || !item->subMenu || !owner) return;
    // Top() is asked before the new box joins the stack, so it is still the parent level. Items
    // without a submenu were turned away above, which lets callers pass any item.
    auto* box = new TMenuBox(BoxBounds(Top(), item), item->subMenu);
    owner->Insert(box);
    boxes_.push_back(box);
}

void TMenuBar::ChangeBounds(const TRect& bounds) {
    TMenuView::ChangeBounds(bounds);
    if (!owner) return;
    const TMenuView* parent = this;
    // Goes from the outermost box inwards, because each box is placed by its parent's new
    // position. The item a box belongs to is found again by its submenu.
    for (TMenuBox* box : boxes_) {
        const TMenuItem* item = nullptr;
        for (TMenuItem* i : ItemsOf(parent->menu))
            if (i->subMenu == box->menu) item = i;
        if (item) box->ChangeBounds(BoxBounds(parent, item));
        parent = box;
    }
}

// Deletes boxes from the deepest up until keep are left; 0 closes them all.
void TMenuBar::CloseBoxes(size_t keep) {
    while (boxes_.size() > keep) {
        TMenuBox* box = boxes_.back();
        boxes_.pop_back();
        delete box;
    }
    DrawView();
}

uint16_t TMenuBar::Execute() {
    result_ = 0;
    // Item states may be out of date when the menu starts, so they are read afresh before the
    // first drawing.
    UpdateMenu();
    current = startItem_ ? startItem_ : (menu ? menu->items : nullptr);
    if (startDrop_) OpenBox(current);
    DrawView();
    bool running = true;
    if (startEvent_) {
        TEvent first = *startEvent_;
        // The pointer leads to a local of HandleEvent, so it is dropped once the event is copied.
        // That first click then runs through Step like any other and opens the caption under it.
        startEvent_ = nullptr;
        running = Step(first);
    }
    while (running) {
        TEvent e;
        GetEvent(e);
        running = Step(e);
    }
    CloseBoxes(0);
    // The next start by the menu key begins at the caption where this run ended.
    if (menu && current) menu->deflt = current;
    DrawView();
    return result_;
}

// Returns true to keep the menu running and false when a command was chosen, which is left in
// result_. A null or disabled item changes nothing, so the menu stays open.
bool TMenuBar::Choose(TMenuItem* item) {
    if (!item) return true;
    if (item->subMenu) {
        if (Top()->current != item) Top()->current = item;
        OpenBox(item);
        return true;
    }
    if (item->disabled || !CommandEnabled(item->command)) return true;
    result_ = item->command;
    return false;
}

bool TMenuBar::Step(TEvent& event) {
    switch (event.what) {
        case evKeyDown:
            return StepKey(event);
        case evMouseDown:
        case evMouseMove:
        case evMouseUp:
        case evMouseAuto:
            return StepMouse(event);
        case evCommand:
            // A command from elsewhere (the status line) ends the menu and
            // is handled after it; the menu key itself just leaves.
            if (event.message.command != cmMenu) PutEvent(event);
            return false;
        case evBroadcast:
            if (event.message.command == cmCommandSetChanged && UpdateMenu()) DrawView();
            return true;
        default:
            return true;
    }
}

namespace {

// Makes item the current one of a level, and its menu's default.
void MakeCurrent(TMenuView* level, TMenuItem* item) {
    level->current = item;
    if (level->menu) level->menu->deflt = item;
    level->DrawView();
}

TMenuItem* LastItem(TMenuItem* items) {
    while (items && items->next) items = items->next;
    return items;
}

}  // namespace

// The caption step places to the side, its box open again if one was.
void TMenuBar::SwitchCaption(int step) {
    // Noted before the boxes are closed. After a step onto a caption without a submenu no box is
    // open, so further steps open none either.
    const bool reopen = !boxes_.empty();
    CloseBoxes(0);
    MoveCurrent(step);
    if (reopen) OpenBox(current);
}

// The keys that move within the menu; nullopt for any other key.
std::optional<bool> TMenuBar::StepMovingKey(uint16_t key) {
    TMenuView* top = Top();
    const bool inBox = top != this;
    switch (key) {
        case kbEsc:
            // Esc goes back one level at a time and ends the menu only from the bare bar.
            if (boxes_.empty()) return false;
            CloseBoxes(boxes_.size() - 1);
            return true;
        case kbF10:
            return false;
        case kbUp:
            if (inBox) top->MoveCurrent(-1);
            return true;
        case kbDown:
            if (inBox)
                top->MoveCurrent(1);
            else
                OpenBox(current);
            return true;
        case kbLeft:
            // In a nested box Left returns to the parent; in the first box, or on the bar, it goes
            // to the caption before.
            if (boxes_.size() > 1)
                CloseBoxes(boxes_.size() - 1);
            else
                SwitchCaption(-1);
            return true;
        case kbRight:
            // Right opens the submenu of the highlighted item; on a plain item, even in a nested
            // box, it closes all boxes and goes to the next caption.
            if (inBox && top->current && top->current->subMenu)
                OpenBox(top->current);
            else
                SwitchCaption(1);
            return true;
        case kbHome:
            if (inBox) MakeCurrent(top, top->menu->items);
            return true;
        case kbEnd:
            if (inBox) MakeCurrent(top, LastItem(top->menu->items));
            return true;
        case kbEnter:
            return Choose(top->current);
        default:
            return std::nullopt;
    }
}

// An item of the bar or of a box opens its submenu, or is chosen.
bool TMenuBar::OpenOrChoose(TMenuItem* item) {
    // The item must not be null here, unlike in Choose.
    if (!item->subMenu) return Choose(item);
    OpenBox(item);
    return true;
}

bool TMenuBar::StepKey(TEvent& event) {
    const uint16_t key = event.keyDown.keyCode;
    if (const std::optional<bool> moved = StepMovingKey(key)) return *moved;
    // Alt and a caption's letter: that menu, from anywhere in the menu.
    if (char alt = GetAltChar(key)) {
        if (TMenuItem* caption = FindItem(alt)) {
            // Closed first so that Top() is the bar again and the new box opens below the caption.
            CloseBoxes(0);
            current = caption;
            DrawView();
            return OpenOrChoose(caption);
        }
    }
    if (TMenuItem* item = HotKey(key)) return Choose(item);
    // A plain letter: the item of the open box, or the caption.
    TMenuView* top = Top();
    const uint8_t ch = event.keyDown.CharCode();
    // Leaves out space, control codes and keys that carry no character.
    if (ch > ' ') {
        if (TMenuItem* item = top->FindItem(static_cast<char>(ch))) {
            MakeCurrent(top, item);
            return top == this ? OpenOrChoose(item) : Choose(item);
        }
    }
    return true;
}

bool TMenuBar::StepMouse(TEvent& event) {
    if (event.what == evMouseAuto) return true;
    // The deepest open level under the mouse.
    TMenuView* level = nullptr;
    size_t depth = 0;
    // Searched from the deepest box up, because boxes overlap and the newest lies on top. The
    // index is unsigned, so it is tested before it is lowered.
    for (size_t i = boxes_.size(); i-- > 0;) {
        if (boxes_[i]->MouseInView(event.mouse.where)) {
            level = boxes_[i];
            depth = i + 1;
            break;
        }
    }
    if (!level && MouseInView(event.mouse.where)) level = this;

    if (!level) {
        // A click outside every menu closes it.
        return event.what != evMouseDown;
    }
    TMenuItem* item = level->ItemAt(level->MakeLocal(event.mouse.where));
    if (level == this) {
        // Moving along the bar opens each caption in turn, while the one already open is left
        // alone and does not flicker.
        if (item && (item != current || boxes_.empty())) {
            CloseBoxes(0);
            current = item;
            DrawView();
            if (item->subMenu) OpenBox(item);
        }
        if (event.what == evMouseUp && item && !item->subMenu) return Choose(item);
        return true;
    }
    // Boxes deeper than the one under the mouse belong to an item the mouse has left. depth is the
    // number to keep: on boxes_[0] it is 1.
    if (boxes_.size() > depth) CloseBoxes(depth);
    // A separator or the frame gives no item, and the highlight stays where it was.
    if (item && item != level->current) {
        level->current = item;
        level->menu->deflt = item;
        level->DrawView();
    }
    // Items are chosen when the button is released, so a press can be dragged to another item
    // first.
    if (event.what == evMouseUp && item) return Choose(item);
    return true;
}
