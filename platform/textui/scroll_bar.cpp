/*
 * Draws a scroll bar and turns mouse, wheel and key input into a new value. HandleEvent finds the
 * part or key concerned, and every change goes through SetValue to SetParams, which clamps it,
 * redraws the bar and tells the owner through ScrollDraw. ThumbPos maps the value to a cell for
 * both drawing and hit testing, and DragThumb maps a cell back to a value. A bar one column wide
 * is vertical, and its parts, keys and arrows follow from that.
 */
#include "scroll_bar.h"

#include <algorithm>
#include <optional>

#include "commands.h"
#include "group.h"
#include "term/keys.h"

namespace {
// Page area, arrows, thumb: entries of the window palette.
TPalette scrollBarPalette("\x04\x05\x05", 3);
// Draw takes these by index: first arrow, last arrow, page area, thumb.
constexpr uint8_t vChars[4] = {0x1E, 0x1F, 0xB1, 0xFE};  // ▲ ▼ ▒ ■
constexpr uint8_t hChars[4] = {0x11, 0x10, 0xB1, 0xFE};  // ◄ ► ▒ ■
}  // namespace

TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds) {
    growMode = Vertical() ? static_cast<uint8_t>(gfGrowLoX | gfGrowHiX | gfGrowHiY)
                          : static_cast<uint8_t>(gfGrowLoY | gfGrowHiX | gfGrowHiY);
    eventMask |= evMouseWheel;
}

TPalette* TScrollBar::GetPalette() const {
    return &scrollBarPalette;
}

// The thumb moves over cells 1 to length - 2, rounded to the nearest. With length 10, range 0 to
// 100 and value 50, track is 7 and (350 + 50) / 100 = 4 gives cell 5.
int TScrollBar::ThumbPos() const {
    int track = Length() - 3;
    if (track <= 0 || maxVal <= minVal) return 1;
    long v = static_cast<long>(value - minVal) * track;
    return 1 + static_cast<int>((v + (maxVal - minVal) / 2) / (maxVal - minVal));
}

void TScrollBar::Draw() {
    const uint8_t* chars = Vertical() ? vChars : hChars;
    int len = Length();
    if (len <= 0) return;
    uint8_t page = static_cast<uint8_t>(GetColor(1));
    uint8_t arrows = static_cast<uint8_t>(GetColor(2));
    uint8_t thumb = static_cast<uint8_t>(GetColor(3));
    cells_.resize(static_cast<size_t>(len));
    FillCells(cells_.data(), cells_.size(), TScreenCell{chars[2], page});
    cells_.front() = TScreenCell{chars[0], arrows};
    if (len > 1) cells_.back() = TScreenCell{chars[1], arrows};
    // Below three cells there is no room for a thumb, and the clamp would get an upper bound under
    // its lower one.
    if (len > 2)
        cells_[static_cast<size_t>(std::clamp(ThumbPos(), 1, len - 2))] =
            TScreenCell{chars[3], thumb};
    if (Vertical())
        WriteBuf(0, 0, 1, len, cells_.data());  // a row a cell
    else
        WriteBuf(0, 0, len, 1, cells_.data());
}

void TScrollBar::ScrollDraw() {
    Message(owner, evBroadcast, cmScrollBarChanged, this);
}

void TScrollBar::SetParams(int aValue, int aMin, int aMax, int aPgStep, int aArStep) {
    // The maximum is raised first, since std::clamp needs ordered bounds. Narrowing 0 to 100 down
    // to 0 to 50 takes a value of 80 to 50, which counts as a change.
    aMax = std::max(aMax, aMin);
    aValue = std::clamp(aValue, aMin, aMax);
    bool changed = aValue != value;
    if (aValue != value || aMin != minVal || aMax != maxVal) {
        value = aValue;
        minVal = aMin;
        maxVal = aMax;
        DrawView();
    }
    pgStep = aPgStep;
    arStep = aArStep;
    // Comes last, so that an owner reading the bar in its handler finds the new range and steps
    // too.
    if (changed) ScrollDraw();
}

int TScrollBar::PartAt(TPoint p) const {
    if (!GetExtent().Contains(p)) return -1;
    int pos = Vertical() ? p.y : p.x;
    int len = Length();
    int base = Vertical() ? sbUpArrow : sbLeftArrow;
    if (pos == 0) return base;
    // Adding to base relies on the order of Part: first arrow, last arrow, page before, page
    // after, alike for both directions.
    if (pos == len - 1) return base + 1;
    int thumb = ThumbPos();
    if (pos == thumb) return sbIndicator;
    return pos < thumb ? base + 2 : base + 3;
}

int TScrollBar::StepOf(int part) const {
    switch (part) {
        case sbUpArrow:
        case sbLeftArrow:
            return -arStep;
        case sbDownArrow:
        case sbRightArrow:
            return arStep;
        case sbPageUp:
        case sbPageLeft:
            return -pgStep;
        case sbPageDown:
        case sbPageRight:
            return pgStep;
        default:
            return 0;
    }
}

// Drag the thumb: the value follows the mouse along the track.
void TScrollBar::DragThumb(TEvent& event) {
    do {
        TPoint p = MakeLocal(event.mouse.where);
        int track = Length() - 3;
        int pos = std::clamp((Vertical() ? p.y : p.x) - 1, 0, std::max(0, track));
        // A track of 0 or less leaves the value alone. Otherwise this reverses ThumbPos: at cell 5
        // of the bar above, pos is 4 and (400 + 3) / 7 gives 57.
        if (track > 0)
            SetValue(
                minVal +
                static_cast<int>((static_cast<long>(pos) * (maxVal - minVal) + track / 2) / track));
    } while (MouseEvent(event, evMouseMove));
}

// Arrows and page areas repeat while the button is held there.
void TScrollBar::RepeatPart(TEvent& event, int part) {
    do {
        // Tested anew each time, because paging brings the thumb under the mouse; the part there
        // is then sbIndicator and the value stops.
        if (PartAt(MakeLocal(event.mouse.where)) == part) SetValue(value + StepOf(part));
    } while (MouseEvent(event, evMouseAuto));
}

// The value a key gives the bar; nullopt when the key is not the bar's.
std::optional<int> TScrollBar::ValueForKey(uint16_t keyCode) const {
    // Results may lie outside the range, as SetParams clamps them.
    if (Vertical()) {
        switch (keyCode) {
            case kbUp:
                return value - arStep;
            case kbDown:
                return value + arStep;
            case kbPgUp:
                return value - pgStep;
            case kbPgDn:
                return value + pgStep;
            case kbCtrlPgUp:
                return minVal;
            case kbCtrlPgDn:
                return maxVal;
            default:
                return std::nullopt;
        }
    }
    switch (keyCode) {
        case kbLeft:
            return value - arStep;
        case kbRight:
            return value + arStep;
        case kbCtrlLeft:
            return value - pgStep;
        case kbCtrlRight:
            return value + pgStep;
        case kbHome:
            return minVal;
        case kbEnd:
            return maxVal;
        default:
            return std::nullopt;
    }
}

void TScrollBar::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    switch (event.what) {
        case evMouseDown: {
            Message(owner, evBroadcast, cmScrollBarClicked, this);
            const int part = PartAt(MakeLocal(event.mouse.where));
            if (part == sbIndicator)
                DragThumb(event);
            else if (part >= 0)
                RepeatPart(event, part);
            ClearEvent(event);
            break;
        }
        case evMouseWheel:
            // A vertical bar moves three units a wheel step whatever arStep is; a horizontal one
            // with arStep 4 moves 12.
            SetValue(value + event.mouse.wheel * 3 * (Vertical() ? 1 : arStep));
            ClearEvent(event);
            break;
        case evKeyDown:
            if (!GetState(sfVisible)) break;
            if (const std::optional<int> v = ValueForKey(event.keyDown.keyCode)) {
                SetValue(*v);
                // The key is used up even when the value is already at its end.
                ClearEvent(event);
            }
            break;
        default:
            break;
    }
}
