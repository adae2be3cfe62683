#include "program.h"

#include <new>

#include "commands.h"
#include "desktop.h"
#include "memory.h"
#include "menu_view.h"
#include "status_line.h"
#include "term/keys.h"

TProgram* TProgram::application = nullptr;
TDeskTop* TProgram::deskTop = nullptr;
TStatusLine* TProgram::statusLine = nullptr;
TMenuBar* TProgram::menuBar = nullptr;
int TProgram::appPalette = apColor;

namespace {
constexpr int64_t doubleClickMs = 400;
constexpr int autoRepeatPollMs = 50;
constexpr auto autoRepeatDelay = std::chrono::milliseconds(400);
constexpr auto autoRepeatRate = std::chrono::milliseconds(100);
}  // namespace

TProgram::TProgram(TScreenDriver& driver)
    : TGroup(TRect(0, 0, driver.Columns(), driver.Rows())), display_(driver) {
    application = this;
    // A program starts with the framework's starting commands, whatever an
    // earlier one in the same process left.
    SetCommands(StartingCommandSet());
    commandSetChanged = false;
    ResetApplicationPalettes();
    state = sfVisible | sfSelected | sfFocused | sfModal | sfExposed;
    options = 0;
}

TProgram::~TProgram() {
    // The desktop with its windows first, then the menu bar, then the
    // status line.
    delete deskTop;
    deskTop = nullptr;
    delete menuBar;
    menuBar = nullptr;
    delete statusLine;
    statusLine = nullptr;
    while (First()) delete First();
    if (application == this) application = nullptr;
}

void TProgram::InitProgram() {
    InitScreen();
    TRect r = GetExtent();
    r.a.y = 1;
    r.b.y = std::max(r.a.y, r.b.y - 1);
    deskTop = InitDeskTop(r);
    InitStatusLine();
    InitMenuBar();
    if (deskTop) Insert(deskTop);
    if (statusLine) Insert(statusLine);
    if (menuBar) Insert(menuBar);
}

void TProgram::InitScreen() {
    uint16_t mode = display_.Driver().ScreenMode();
    if ((mode & 0xFF) != smMono) {
        shadowSize = {(mode & smFont8x8) ? 1 : 2, 1};
        showMarkers = false;
        appPalette = (mode & 0xFF) == smBW80 ? apBlackWhite : apColor;
    } else {
        shadowSize = {0, 0};
        showMarkers = true;
        appPalette = apMonochrome;
    }
}

TDeskTop* TProgram::InitDeskTop(const TRect& bounds) {
    return new TDeskTop(bounds);
}

void TProgram::InitStatusLine() {}

void TProgram::InitMenuBar() {}

TPalette* TProgram::GetPalette() const {
    return &ApplicationPalette(appPalette);
}

void TProgram::PutEvent(const TEvent& event) {
    pending_.push_back(event);
}

// When the driver had nothing: the end of the input cancels every modal
// view and then ends the program as by cmQuit; a held button repeats, for
// scroll bar arrows and the like.
bool TProgram::EventWithoutInput(TEvent& event) {
    if (display_.Driver().InputClosed()) {
        event = TEvent{};
        event.what = evCommand;
        event.message.command = InnermostModal() == this ? cmQuit : cmCancel;
        return true;
    }
    if (!buttons_) return false;
    const auto now = std::chrono::steady_clock::now();
    const auto wait = autoStarted_ ? autoRepeatRate : autoRepeatDelay;
    if (now - lastMouseEvent_ < wait) return false;
    autoStarted_ = true;
    lastMouseEvent_ = now;
    event = TEvent{};
    event.what = evMouseAuto;
    event.mouse.where = lastMouse_;
    event.mouse.buttons = buttons_;
    return true;
}

// A mouse event of the driver's, with the double click told and the held
// buttons and their place kept for repeats.
void TProgram::TakeMouseEvent(const TDriverEvent& d, TEvent& event) {
    event.mouse.where = {d.x, d.y};
    event.mouse.buttons = d.buttons;
    event.keyDown.shiftState = d.shiftState;
    lastMouse_ = event.mouse.where;
    lastMouseEvent_ = std::chrono::steady_clock::now();
    autoStarted_ = false;
    switch (d.kind) {
        case TDriverEventKind::MouseDown: {
            event.what = evMouseDown;
            const int64_t clickMs = display_.Driver().ClockMs();
            event.mouse.doubleClick = lastClickMs_ && clickMs - *lastClickMs_ < doubleClickMs &&
                                      lastClickWhere_ == event.mouse.where;
            // A third click starts anew.
            lastClickMs_ = event.mouse.doubleClick ? std::nullopt : std::optional(clickMs);
            lastClickWhere_ = event.mouse.where;
            break;
        }
        case TDriverEventKind::MouseUp:
            event.what = evMouseUp;
            break;
        case TDriverEventKind::MouseMove:
            event.what = evMouseMove;
            break;
        default:
            event.what = evMouseWheel;
            event.mouse.wheel = d.wheel;
            break;
    }
    buttons_ = d.kind == TDriverEventKind::MouseWheel ? buttons_ : d.buttons;
}

bool TProgram::ReadDriverEvent(TEvent& event) {
    TDriverEvent d;
    // Idle runs as soon as no input is waiting, and again at once while it
    // keeps changing the command set; only then does the wait block: until
    // the next repeat of a held button, or else until input comes (the
    // driver's own timers, like the lone Esc's, end its wait by themselves).
    int timeout = busy_ || commandSetChanged ? 0 : (buttons_ ? autoRepeatPollMs : -1);
    busy_ = false;
    // The screen goes out once all that came in and the idle passes after
    // it are done, before a wait that can last: one frame, not one a pass.
    if (timeout != 0 && display_.Dirty()) display_.Repaint(*this);
    if (!display_.Driver().WaitEvent(timeout, d)) return EventWithoutInput(event);
    event = TEvent{};
    busy_ = true;
    switch (d.kind) {
        case TDriverEventKind::Key:
            event.what = evKeyDown;
            event.keyDown.keyCode = d.keyCode;
            event.keyDown.shiftState = d.shiftState;
            return true;
        case TDriverEventKind::MouseDown:
        case TDriverEventKind::MouseUp:
        case TDriverEventKind::MouseMove:
        case TDriverEventKind::MouseWheel:
            TakeMouseEvent(d, event);
            return true;
        case TDriverEventKind::Resize:
            SetScreenSize();
            return false;
        default:
            return false;
    }
}

TView* TProgram::InnermostModal() {
    TView* modal = this;
    TView* v = this;
    while (auto* g = dynamic_cast<TGroup*>(v)) {
        v = g->current;
        if (!v) break;
        if (v->GetState(sfModal)) modal = v;
    }
    return modal;
}

void TProgram::GetEvent(TEvent& event) {
    if (!pending_.empty()) {
        event = pending_.front();
        pending_.pop_front();
    } else if (!ReadDriverEvent(event)) {
        event = TEvent{};
        Idle();
    }
    // The status line sees every key and the clicks on it first, in modal
    // loops too, and turns its keys into commands.
    if (statusLine && statusLine->GetState(sfVisible)) {
        if (event.what == evKeyDown) {
            statusLine->HandleEvent(event);
        } else if (event.what == evMouseDown) {
            TView* under = FirstThat([&](TView* v) {
                return v->GetState(sfVisible) && v->MouseInView(event.mouse.where);
            });
            if (under == statusLine) statusLine->HandleEvent(event);
        }
    }
}

void TProgram::HandleEvent(TEvent& event) {
    if (event.what == evKeyDown) {
        char c = GetAltChar(event.keyDown.keyCode);
        if (c >= '1' && c <= '9' && deskTop) {
            TEvent b;
            b.what = evBroadcast;
            b.message.command = cmSelectWindowNum;
            b.message.infoLong = c - '0';
            deskTop->HandleEvent(b);
            if (b.what == evNothing) ClearEvent(event);
        }
    }
    TGroup::HandleEvent(event);
    if (event.what == evCommand && event.message.command == cmQuit) {
        EndModal(cmQuit);
        ClearEvent(event);
    }
}

void TProgram::Idle() {
    if (statusLine) statusLine->Update();
    if (commandSetChanged) {
        commandSetChanged = false;
        Message(this, evBroadcast, cmCommandSetChanged, nullptr);
    }
}

void TProgram::Run() {
    Execute();
}

void TProgram::OutOfMemory() {}

TView* TProgram::ValidView(TView* view) {
    // A view that could not be built for lack of memory is reported too.
    if (LowMemory()) {
        delete view;
        OutOfMemory();
        RestoreSafetyPool();
        return nullptr;
    }
    if (!view) return nullptr;
    if (!view->Valid(cmValid)) {
        delete view;
        return nullptr;
    }
    return view;
}

void TProgram::SetScreenSize() {
    display_.Resize();
    int w = display_.Columns();
    int h = display_.Rows();
    SetBounds(TRect(0, 0, w, h));
    // The three rows are laid out from the new size itself, so that no
    // size, however small, is lost for the next one.
    if (menuBar) menuBar->ChangeBounds(TRect(0, 0, w, std::min(1, h)));
    if (statusLine) statusLine->ChangeBounds(TRect(0, std::max(0, h - 1), w, h));
    if (deskTop)
        deskTop->ChangeBounds(TRect(0, std::min(1, h), w, std::max(std::min(1, h), h - 1)));
    DrawView();
}
