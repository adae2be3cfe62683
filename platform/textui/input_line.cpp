/*
 * Edits one line of text held as bytes, with a cursor, a selection and a scroll offset that are
 * all indexes into that text. Key and mouse handlers may set these loosely; Adjust then brings
 * them into range, scrolls the cursor into view and places the screen cursor. It has to run after
 * each such change, because drawing relies on the offset. The insert mode lives in the view's
 * state flags, not in a field.
 */
#include "input_line.h"

#include <algorithm>

#include "term/keys.h"

namespace {
// Passive, active, selected text, arrows: entries of the dialog palette.
TPalette inputLinePalette("\x16\x16\x17\x18", 4);
constexpr uint8_t leftArrow = 0x11;   // ◄
constexpr uint8_t rightArrow = 0x10;  // ►

bool IsWordBreak(char c) {
    return c == ' ' || c == '/';
}
}  // namespace

TInputLine::TInputLine(const TRect& bounds, int maxLen)
    : TView(bounds), maxLen_(std::max(0, maxLen)) {
    state |= sfCursorVis;
    options |= ofSelectable | ofFirstClick;
    // Text starts in column 1; column 0 is kept for the left arrow.
    SetCursor(1, 0);
}

TPalette* TInputLine::GetPalette() const {
    return &inputLinePalette;
}

void TInputLine::Draw() {
    uint8_t color = static_cast<uint8_t>(GetColor(GetState(sfFocused) ? 2 : 1));
    int width = TextWidth();
    TDrawBuffer b;
    b.MoveChar(0, ' ', color, size.x);
    // The offset test keeps substr from being called with a start beyond the text.
    if (width > 0 && firstPos_ < Length())
        b.MoveStr(1,
                  std::string_view(data_).substr(static_cast<size_t>(firstPos_),
                                                 static_cast<size_t>(width)),
                  color);
    if (GetState(sfFocused) && HasSelection()) {
        // Clips the selection to the visible part: offset 5, selection 3 to 9 and width 10 give l
        // = 0 and r = 4, so columns 1 to 4 are coloured.
        int l = std::max(selStart_ - firstPos_, 0);
        int r = std::min(selEnd_ - firstPos_, width);
        if (l < r) b.PutAttribute(1 + l, static_cast<uint8_t>(GetColor(3)), r - l);
    }
    uint8_t arrows = static_cast<uint8_t>(GetColor(4));
    if (firstPos_ > 0) b.MoveChar(0, leftArrow, arrows, 1);
    if (Length() - firstPos_ > width && size.x > 1) b.MoveChar(size.x - 1, rightArrow, arrows, 1);
    WriteLine(0, 0, size.x, size.y, b);
}

// Scrolls just far enough to show the cursor, and lets it stand one past the last character. With
// width 8, 20 characters and the cursor at 20, the offset becomes 13 and the cursor lands in
// column 8, a blank cell after the text.
void TInputLine::Adjust() {
    int width = std::max(1, TextWidth());
    int len = Length();
    curPos_ = std::clamp(curPos_, 0, len);
    if (curPos_ < firstPos_)
        firstPos_ = curPos_;
    else if (curPos_ - firstPos_ >= width)
        firstPos_ = curPos_ - width + 1;
    // No blank room at the right while the text is scrolled.
    firstPos_ = std::max(0, std::min(firstPos_, len - width + 1));
    selStart_ = std::clamp(selStart_, 0, len);
    // Bounded below by the start already clamped above, so the selection can't have a negative
    // length.
    selEnd_ = std::clamp(selEnd_, selStart_, len);
    SetCursor(1 + curPos_ - firstPos_, 0);
}

void TInputLine::SelectAll(bool enable) {
    selStart_ = 0;
    selEnd_ = enable ? Length() : 0;
    curPos_ = selEnd_;
    firstPos_ = 0;
    Adjust();
}

void TInputLine::SetData(std::string_view text) {
    data_ = std::string(text.substr(0, static_cast<size_t>(maxLen_)));
    SelectAll(true);
}

void TInputLine::SetState(uint16_t aState, bool enable) {
    TView::SetState(aState, enable);
    // Gaining the selected state marks the whole text; losing it drops the marking and returns the
    // cursor and the scroll offset to the start.
    if (aState == sfSelected || (aState == sfActive && GetState(sfSelected))) SelectAll(enable);
}

// Callers check HasSelection first: with an empty selection this would still move the cursor to
// selStart_.
void TInputLine::DeleteSelection() {
    data_.erase(static_cast<size_t>(selStart_), static_cast<size_t>(selEnd_ - selStart_));
    curPos_ = selStart_;
    selStart_ = selEnd_ = 0;
}

void TInputLine::TypeChar(char c) {
    // Deleting first makes room, so typing over a selection works in a full line too. Without a
    // selection, a full line in insert mode drops the character.
    if (HasSelection()) DeleteSelection();
    if (Overwriting() && curPos_ < Length()) {
        data_[static_cast<size_t>(curPos_++)] = c;
    } else if (Length() < maxLen_) {
        data_.insert(static_cast<size_t>(curPos_++), 1, c);
    }
}

// Skips breaks, then the word before them: in "usr/local bin" position 13 goes to 10, then to 4.
int TInputLine::WordStartBefore(int pos) const {
    while (pos > 0 && IsWordBreak(data_[static_cast<size_t>(pos - 1)])) --pos;
    while (pos > 0 && !IsWordBreak(data_[static_cast<size_t>(pos - 1)])) --pos;
    return pos;
}

// Skips the rest of the word, then the breaks after it: in "usr/local bin" position 0 goes to 4,
// then to 10.
int TInputLine::WordStartAfter(int pos) const {
    while (pos < Length() && !IsWordBreak(data_[static_cast<size_t>(pos)])) ++pos;
    while (pos < Length() && IsWordBreak(data_[static_cast<size_t>(pos)])) ++pos;
    return pos;
}

// Returns whether the key was used. A move may leave the cursor at -1 or one past the end, which
// the caller's Adjust corrects.
bool TInputLine::EditKey(uint16_t keyCode) {
    auto moveTo = [&](int pos) {
        curPos_ = pos;
        selStart_ = selEnd_ = 0;
    };
    switch (keyCode) {
        case kbLeft:
            moveTo(curPos_ - 1);
            return true;
        case kbRight:
            moveTo(curPos_ + 1);
            return true;
        case kbHome:
            moveTo(0);
            return true;
        case kbEnd:
            moveTo(Length());
            return true;
        case kbCtrlLeft:
            moveTo(WordStartBefore(curPos_));
            return true;
        case kbCtrlRight:
            moveTo(WordStartAfter(curPos_));
            return true;
        case kbBack:
            if (HasSelection())
                DeleteSelection();
            else if (curPos_ > 0)
                data_.erase(static_cast<size_t>(--curPos_), 1);
            return true;
        case kbDel:
            if (HasSelection())
                DeleteSelection();
            else if (curPos_ < Length())
                data_.erase(static_cast<size_t>(curPos_), 1);
            return true;
        case kbIns:
            SetState(sfCursorIns, !Overwriting());
            return true;
        default:
            break;
    }
    // What is left is text if the low byte is a printable character; other keys are refused so
    // that they stay available to other views.
    uint8_t c = static_cast<uint8_t>(keyCode & 0xFF);
    if (c < 0x20 || keyCode == kbCtrlBack) return false;
    TypeChar(static_cast<char>(c));
    return true;
}

// With offset 5 and width 8, column 0 gives 4, column 3 gives 7 and column 9 gives 13. Repeated
// while the button is held, the outer results scroll the text.
int TInputLine::PositionAt(TPoint local) const {
    // Left of the text scrolls one back, right of it one on.
    if (local.x < 1) return std::max(0, firstPos_ - 1);
    if (local.x > TextWidth()) return std::min(Length(), firstPos_ + TextWidth());
    return std::min(Length(), firstPos_ + local.x - 1);
}

void TInputLine::TrackMouse(TEvent& event) {
    if (event.mouse.doubleClick) {
        SelectAll(true);
        return;
    }
    // Kept as a text index, so it stays on the same character while the drag scrolls.
    int anchor = PositionAt(MakeLocal(event.mouse.where));
    // The first pass handles the press itself: a plain click sets the cursor and leaves an empty
    // selection.
    do {
        int pos = PositionAt(MakeLocal(event.mouse.where));
        curPos_ = pos;
        selStart_ = std::min(anchor, pos);
        selEnd_ = std::max(anchor, pos);
        Adjust();
    } while (MouseEvent(event, evMouseMove | evMouseAuto));
}

void TInputLine::HandleEvent(TEvent& event) {
    TView::HandleEvent(event);
    if (!GetState(sfSelected)) return;
    if (event.what == evMouseDown) {
        TrackMouse(event);
        ClearEvent(event);
    } else if (event.what == evKeyDown && EditKey(event.keyDown.keyCode)) {
        Adjust();
        ClearEvent(event);
    }
}
