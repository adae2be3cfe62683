// The base of everything on the screen: a rectangle that draws itself,
// handles events and lives in a group.
#pragma once

#include <cstdint>
#include <string_view>

#include "command_set.h"
#include "draw_buffer.h"
#include "event.h"
#include "objects.h"
#include "palette.h"

class TGroup;

// State flags.
constexpr uint16_t sfVisible = 0x0001;
constexpr uint16_t sfCursorVis = 0x0002;
constexpr uint16_t sfCursorIns = 0x0004;
constexpr uint16_t sfShadow = 0x0008;
constexpr uint16_t sfActive = 0x0010;
constexpr uint16_t sfSelected = 0x0020;
constexpr uint16_t sfFocused = 0x0040;
constexpr uint16_t sfDragging = 0x0080;
constexpr uint16_t sfDisabled = 0x0100;
constexpr uint16_t sfModal = 0x0200;
constexpr uint16_t sfDefault = 0x0400;
constexpr uint16_t sfExposed = 0x0800;

// Options.
constexpr uint16_t ofSelectable = 0x0001;
constexpr uint16_t ofTopSelect = 0x0002;
constexpr uint16_t ofFirstClick = 0x0004;
constexpr uint16_t ofFramed = 0x0008;
constexpr uint16_t ofPreProcess = 0x0010;
constexpr uint16_t ofPostProcess = 0x0020;
constexpr uint16_t ofBuffered = 0x0040;
constexpr uint16_t ofTileable = 0x0080;
constexpr uint16_t ofCenterX = 0x0100;
constexpr uint16_t ofCenterY = 0x0200;
constexpr uint16_t ofCentered = 0x0300;
constexpr uint16_t ofValidate = 0x0400;

// Grow modes: which edges follow the owner when it changes size.
constexpr uint8_t gfGrowLoX = 0x01;
constexpr uint8_t gfGrowLoY = 0x02;
constexpr uint8_t gfGrowHiX = 0x04;
constexpr uint8_t gfGrowHiY = 0x08;
constexpr uint8_t gfGrowAll = 0x0F;
constexpr uint8_t gfGrowRel = 0x10;

// Drag modes.
constexpr uint8_t dmDragMove = 0x01;
constexpr uint8_t dmDragGrow = 0x02;
constexpr uint8_t dmLimitLoX = 0x10;
constexpr uint8_t dmLimitLoY = 0x20;
constexpr uint8_t dmLimitHiX = 0x40;
constexpr uint8_t dmLimitHiY = 0x80;
constexpr uint8_t dmLimitAll = 0xF0;

class TView {
  public:
    explicit TView(const TRect& bounds);
    virtual ~TView();
    TView(const TView&) = delete;
    TView& operator=(const TView&) = delete;

    TGroup* owner = nullptr;
    TPoint origin;
    TPoint size;
    TPoint cursor;
    uint8_t growMode = 0;
    uint8_t dragMode = dmLimitLoY;
    uint16_t helpCtx = 0;
    uint16_t state = sfVisible;
    uint16_t options = 0;
    uint16_t eventMask = evMouseDown | evKeyDown | evCommand;

    // Drawing. Draw paints the whole view; DrawView asks for a repaint of
    // the view's area.
    virtual void Draw();
    // True when Draw writes every cell of the view: what lies behind it is
    // not drawn where it covers all that is painted.
    virtual bool PaintsEveryCell() const { return false; }
    void DrawView();
    // Where the view lies on the screen, its shadow included.
    TRect ScreenArea() const;
    void WriteLine(int x, int y, int w, int h, const TDrawBuffer& buffer);
    void WriteBuf(int x, int y, int w, int h, const TScreenCell* cells);
    void WriteChar(int x, int y, uint8_t c, uint8_t attr, int count);
    void WriteStr(int x, int y, std::string_view text, uint8_t attr);

    // Colours: an index into this view's palette, mapped up the owners.
    virtual TPalette* GetPalette() const { return nullptr; }
    // Both bytes of color are mapped (low: normal, high: hot).
    uint16_t GetColor(uint16_t color) const;
    uint8_t MapColor(uint8_t index) const;

    // Events.
    virtual void HandleEvent(TEvent& event);
    virtual void GetEvent(TEvent& event);
    virtual void PutEvent(const TEvent& event);
    void ClearEvent(TEvent& event);
    // Waits for a mouse event in mask; false once the button is released.
    bool MouseEvent(TEvent& event, uint16_t mask);
    bool MouseInView(TPoint globalPoint) const;

    // State and selection.
    virtual void SetState(uint16_t aState, bool enable);
    bool GetState(uint16_t aState) const { return (state & aState) == aState; }
    void Select();
    void Show();
    void Hide();
    void MakeFirst();
    void PutInFrontOf(TView* target);
    bool Focus();
    // The deepest view that has the focus, starting here.
    virtual TView* FocusedView() { return GetState(sfFocused) || !owner ? this : nullptr; }
    bool Exposed() const;

    // Geometry.
    TRect GetBounds() const { return TRect(origin, origin + size); }
    TRect GetExtent() const { return TRect({0, 0}, size); }
    // The part of the screen where this view may paint.
    TRect GetClipRect() const;
    void SetBounds(const TRect& bounds);
    virtual void ChangeBounds(const TRect& bounds);
    virtual void CalcBounds(TRect& bounds, TPoint delta);
    virtual void SizeLimits(TPoint& min, TPoint& max);
    // Moves and sizes the view, within its size limits.
    virtual void Locate(TRect bounds);
    // Shows the view within its owner again, after it was inserted or the
    // owner changed size: for views with bounds of their own.
    virtual void FitInOwner() {}
    void MoveTo(int x, int y);
    void GrowTo(int x, int y);
    TPoint MakeGlobal(TPoint p) const;
    TPoint MakeLocal(TPoint p) const;
    // Moves or resizes the view with the mouse (a mouse-down event) or the
    // keyboard (any other event) within limits; false when the keyboard
    // drag was given up with Esc.
    bool DragView(TEvent& event, uint8_t mode, TRect limits, TPoint minSize, TPoint maxSize);

    // Cursor.
    void SetCursor(int x, int y);
    void ShowCursor() { SetState(sfCursorVis, true); }
    void HideCursor() { SetState(sfCursorVis, false); }

    // Modal execution.
    virtual uint16_t Execute() { return 0; }
    virtual void EndModal(uint16_t command);
    TView* TopView();
    virtual bool Valid(uint16_t command);
    virtual uint16_t GetHelpCtx();

    // The framework's current command set.
    static bool CommandEnabled(uint16_t command);
    static void EnableCommands(const TCommandSet& commands);
    static void DisableCommands(const TCommandSet& commands);
    static void EnableCommand(uint16_t command);
    static void DisableCommand(uint16_t command);
    static void GetCommands(TCommandSet& commands) { commands = curCommandSet; }
    // Every command but the window commands, which a selected window enables.
    static TCommandSet StartingCommandSet();
    static void SetCommands(const TCommandSet& commands);
    // Set when the command set changed since the last idle pass.
    static bool commandSetChanged;
    static TPoint shadowSize;
    static bool showMarkers;

    TView* NextView() const;  // the view behind this one in the owner
    TView* PrevView() const;  // the view in front of this one

  private:
    static TCommandSet curCommandSet;
    void DragWithMouse(TEvent& event, uint8_t mode, const TRect& limits, TPoint minSize,
                       TPoint maxSize);
    bool DragWithKeyboard(uint8_t mode, const TRect& limits, TPoint minSize, TPoint maxSize);
    void MoveGrow(TPoint p, TPoint s, const TRect& limits, TPoint minSize, TPoint maxSize,
                  uint8_t mode);
};

// Sends an event straight to a view. When the view cleared it, the result is
// the event's info pointer (the view that handled it), else nullptr.
void* Message(TView* receiver, uint16_t what, uint16_t command, void* infoPtr);
