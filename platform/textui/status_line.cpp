/*
 * Shows the keys that apply to the current help context and turns key presses and clicks into
 * commands. Update picks the item list by the help context of the view in front; drawing, clicks
 * and keys then all walk that one list. The disabled flags serve drawing alone: before a command
 * is issued, CommandEnabled is asked again.
 */
#include "status_line.h"

#include "commands.h"
#include "draw_buffer.h"
#include "program.h"

namespace {
// Normal, disabled, shortcut, selected, selected disabled, selected shortcut.
TPalette statusPalette("\x02\x03\x04\x05\x06\x07", 6);
}  // namespace

// Definitions and items are chained through next, so a list is built from its last element
// forwards. The status line that gets the list deletes all of it, so no element may be shared with
// another list.
TStatusDef* NewStatusDef(uint16_t min, uint16_t max, TStatusItem* items, TStatusDef* next) {
    auto* d = new TStatusDef;
    d->min = min;
    d->max = max;
    d->items = items;
    d->next = next;
    return d;
}

TStatusItem* NewStatusKey(std::string_view text, uint16_t keyCode, uint16_t command,
                          TStatusItem* next) {
    auto* item = new TStatusItem;
    item->text = text;
    item->keyCode = keyCode;
    item->command = command;
    item->next = next;
    return item;
}

TStatusLine::TStatusLine(const TRect& bounds, TStatusDef* aDefs) : TView(bounds), defs(aDefs) {
    options |= ofPreProcess;
    eventMask |= evBroadcast;
    growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    // UpdateDisabled walks items, so the list has to be chosen first.
    FindItems(hcNoContext);
    UpdateDisabled();
}

TStatusLine::~TStatusLine() {
    while (defs) {
        TStatusDef* d = defs;
        defs = d->next;
        for (TStatusItem* i = d->items; i;) {
            TStatusItem* next = i->next;
            delete i;
            i = next;
        }
        delete d;
    }
}

TPalette* TStatusLine::GetPalette() const {
    return &statusPalette;
}

// Both ends of a range count, and the first definition that matches wins, so a narrow range has to
// stand before a wide one that covers it. Without a match there are no items and the line is
// blank.
void TStatusLine::FindItems(uint16_t helpCtx) {
    TStatusDef* d = defs;
    while (d && (helpCtx < d->min || helpCtx > d->max)) d = d->next;
    items = d ? d->items : nullptr;
}

// Brings the flags of the list in force up to date, no others, and tells whether a redraw is
// needed.
bool TStatusLine::UpdateDisabled() {
    bool changed = false;
    for (TStatusItem* i = items; i; i = i->next) {
        bool disabled = !CommandEnabled(i->command);
        if (disabled != i->disabled) {
            i->disabled = disabled;
            changed = true;
        }
    }
    return changed;
}

TStatusItem* TStatusLine::ItemAt(int x) const {
    int pos = 0;
    for (TStatusItem* i = items; i; i = i->next) {
        if (i->text.empty()) continue;
        int l = CStrLen(i->text);
        if (x >= pos && x < pos + l) return i;
        // The same steps as in Draw, and the two must agree: after a text 6 columns long, columns
        // 6 and 7 belong to no item and the next starts at 8.
        pos += l + 2;
    }
    return nullptr;
}

void TStatusLine::Draw() {
    TDrawBuffer b;
    uint8_t normal = static_cast<uint8_t>(GetColor(1));
    b.MoveChar(0, ' ', normal, size.x);
    int x = 0;
    for (TStatusItem* i = items; i; i = i->next) {
        if (i->text.empty()) continue;
        int l = CStrLen(i->text);
        if (x + l <= size.x) {
            bool sel = i == selected_;
            // Each pair holds the shortcut's palette entry in the high byte and the text's in the
            // low one: 0x0301 is shortcut 3 over normal 1. Disabled items use one entry twice, so
            // their shortcut does not stand out.
            uint16_t colors =
                i->disabled ? GetColor(sel ? 0x0505 : 0x0202) : GetColor(sel ? 0x0604 : 0x0301);
            b.MoveCStr(x, i->text, colors);
        }
        x += l + 2;
    }
    WriteLine(0, 0, size.x, 1, b);
}

void TStatusLine::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    switch (event.what) {
        case evMouseDown: {
            TStatusItem* hit = nullptr;
            // The highlight follows the mouse while moves come in. Off the line or between items
            // hit is null, so ending there issues nothing.
            do {
                TPoint m = MakeLocal(event.mouse.where);
                hit = GetExtent().Contains(m) ? ItemAt(m.x) : nullptr;
                if (hit != selected_) {
                    selected_ = hit;
                    DrawView();
                }
            } while (MouseEvent(event, evMouseMove));
            selected_ = nullptr;
            DrawView();
            if (hit && CommandEnabled(hit->command)) {
                TEvent e;
                e.what = evCommand;
                e.message.command = hit->command;
                PutEvent(e);
            }
            ClearEvent(event);
            break;
        }
        case evKeyDown:
            for (TStatusItem* i = items; i; i = i->next) {
                if (i->keyCode == event.keyDown.keyCode && CommandEnabled(i->command)) {
                    // The key event itself becomes the command and is left uncleared, to be
                    // handled further as one. A disabled item does not end the search: a later one
                    // with the same key may still take it.
                    event.what = evCommand;
                    event.message.command = i->command;
                    event.message.infoPtr = nullptr;
                    return;
                }
            }
            break;
        case evBroadcast:
            if (event.message.command == cmCommandSetChanged && UpdateDisabled()) DrawView();
            break;
        default:
            break;
    }
}

void TStatusLine::Update() {
    TView* top = TProgram::application ? TProgram::application->TopView() : nullptr;
    uint16_t h = top ? top->GetHelpCtx() : hcNoContext;
    TStatusItem* before = items;
    FindItems(h);
    if (items != before) {
        // This list's flags may be out of date, as command changes reach only the list in force at
        // the time.
        UpdateDisabled();
        DrawView();
    }
}
