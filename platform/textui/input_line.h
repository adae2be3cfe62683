// A one-line text editor for dialogs. The text is code page 437 bytes, at
// most maxLen of them; when it is wider than the view it scrolls sideways
// and arrows show that there is more. Getting the focus selects the whole
// text, so that typing replaces it.
#pragma once

#include <string>
#include <string_view>

#include "view.h"

class TInputLine : public TView {
  public:
    TInputLine(const TRect& bounds, int maxLen);

    void Draw() override;
    TPalette* GetPalette() const override;
    void HandleEvent(TEvent& event) override;
    void SetState(uint16_t aState, bool enable) override;

    const std::string& GetData() const { return data_; }
    // Takes text (cut to maxLen) and selects all of it.
    void SetData(std::string_view text);
    void SelectAll(bool enable);

    int MaxLen() const { return maxLen_; }
    int CursorPos() const { return curPos_; }
    int FirstPos() const { return firstPos_; }
    int SelStart() const { return selStart_; }
    int SelEnd() const { return selEnd_; }
    // Overwrite mode, toggled by Ins; the cursor is a block then.
    bool Overwriting() const { return GetState(sfCursorIns); }

  private:
    int Length() const { return static_cast<int>(data_.size()); }
    int TextWidth() const { return size.x - 2; }
    bool HasSelection() const { return selStart_ < selEnd_; }
    void DeleteSelection();
    void TypeChar(char c);
    bool EditKey(uint16_t keyCode);
    int WordStartBefore(int pos) const;
    int WordStartAfter(int pos) const;
    int PositionAt(TPoint local) const;
    void TrackMouse(TEvent& event);
    // Keeps the cursor inside the view and shows it there.
    void Adjust();

    std::string data_;
    int maxLen_;
    int curPos_ = 0;
    int firstPos_ = 0;
    int selStart_ = 0;
    int selEnd_ = 0;
};
