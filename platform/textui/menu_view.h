// The menu bar and its drop-down boxes.
#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "menu.h"
#include "view.h"

// What menu bars and boxes share: a menu, its highlighted item, drawing
// colours and the search for items by letter, key and position.
class TMenuView : public TView {
  public:
    TMenuView(const TRect& bounds, TMenu* menu);

    TMenu* menu;
    TMenuItem* current = nullptr;

    TPalette* GetPalette() const override;
    // The area of an item, in this view's coordinates.
    virtual TRect GetItemRect(const TMenuItem* item) const = 0;
    TMenuItem* ItemAt(TPoint local) const;
    // The item whose hot letter is c (case-insensitive), or nullptr.
    TMenuItem* FindItem(char c) const;
    // The item anywhere in the menu tree that carries this key code.
    TMenuItem* HotKey(uint16_t keyCode) const;
    // Takes the enabled state of every item from the command set; true
    // when something changed.
    bool UpdateMenu();
    void MoveCurrent(int step);

  protected:
    // Colours for an item: normal and hot part.
    uint16_t ItemColors(const TMenuItem* item, bool selected) const;

  private:
    // The items that carry a key code, in the order HotKey looks: the tree
    // is walked once for the menu, not on every key (a menu does not change
    // once it is made).
    struct THotKey {
        uint16_t keyCode;
        TMenuItem* item;
    };
    mutable std::vector<THotKey> hotKeys_;
    mutable const TMenu* hotKeysOf_ = nullptr;
};

// A box shows as many rows as it has room for; when that is fewer than its
// items, it scrolls to keep the highlighted one shown.
class TMenuBox : public TMenuView {
  public:
    TMenuBox(const TRect& bounds, TMenu* menu);
    // The box that fits a menu, below an item at (x, y) within limits, no
    // taller than they are.
    static TRect BoundsFor(const TMenu* menu, int x, int y, const TRect& limits);
    void Draw() override;
    TRect GetItemRect(const TMenuItem* item) const override;

  private:
    int ItemRows() const { return std::max(0, size.y - 2); }
    void ScrollToCurrent();
    // The position of the first item shown.
    int top_ = 0;
};

class TMenuBar : public TMenuView {
  public:
    TMenuBar(const TRect& bounds, TMenu* menu);
    ~TMenuBar() override;

    void Draw() override;
    bool PaintsEveryCell() const override { return size.y <= 1; }
    TRect GetItemRect(const TMenuItem* item) const override;
    void HandleEvent(TEvent& event) override;
    // Places the open boxes again, for the owner's new size.
    void ChangeBounds(const TRect& bounds) override;
    // Runs the menu modally; the result is the chosen command or 0.
    uint16_t Execute() override;

  private:
    // Opens the bar at item, dropping its submenu when drop is set, then
    // leaves the chosen command behind as an event.
    void Run(TMenuItem* item, bool drop, const TEvent* firstEvent);
    void OpenBox(TMenuItem* item);
    // Where the box of item's submenu goes, next to its place in parent.
    TRect BoxBounds(const TMenuView* parent, const TMenuItem* item) const;
    void CloseBoxes(size_t keep);
    TMenuView* Top() const;
    // Handles one event inside the running menu; false when it ends.
    bool Step(TEvent& event);
    bool StepKey(TEvent& event);
    std::optional<bool> StepMovingKey(uint16_t key);
    void SwitchCaption(int step);
    bool OpenOrChoose(TMenuItem* item);
    bool StepMouse(TEvent& event);
    bool Choose(TMenuItem* item);

    std::vector<TMenuBox*> boxes_;
    TMenuItem* startItem_ = nullptr;
    bool startDrop_ = false;
    const TEvent* startEvent_ = nullptr;
    uint16_t result_ = 0;
};
