// How long the event loop lets the driver wait: never without limit while
// a timer of its own is due, and without limit once nothing is.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "term/keys.h"
#include "textui/application.h"
#include "textui/commands.h"
#include "textui/desktop.h"
#include "textui/dialog.h"

namespace {

struct TLoopEnded {};

// Serves its events one per wait and logs every wait's timeout and every
// idle pass; a wait without limit with nothing left ends the run, as the
// program would sleep there.
class TWaitLog final : public TScreenDriver {
  public:
    int Columns() const override { return 80; }
    int Rows() const override { return 25; }
    uint16_t ScreenMode() const override { return smCO80; }
    void Show(const TScreenCell*, int, int) override {}
    void SetCursor(int, int, bool) override {}
    bool InputClosed() const override { return closed; }
    bool WaitEvent(int timeoutMs, TDriverEvent& event) override {
        log.push_back("wait " + std::to_string(timeoutMs));
        if (timeoutMs != 0 && !events.empty()) {
            event = events.front();
            events.pop_front();
            return true;
        }
        if (timeoutMs < 0) throw TLoopEnded();
        if (timeoutMs > 0 && ++timedWaits > 3) throw TLoopEnded();
        return false;
    }
    std::deque<TDriverEvent> events;
    bool closed = false;
    std::vector<std::string> log;
    int timedWaits = 0;
};

class TLoggingApp : public TApplication {
  public:
    TLoggingApp(TWaitLog& driver) : TApplication(driver), driver_(driver) { InitProgram(); }
    void Idle() override {
        TApplication::Idle();
        driver_.log.push_back("idle");
    }

  private:
    TWaitLog& driver_;
};

TDriverEvent Event(TDriverEventKind kind, uint8_t buttons = 0) {
    TDriverEvent e;
    e.kind = kind;
    e.keyCode = kind == TDriverEventKind::Key ? KeyCodeOfChar('a') : 0;
    e.button = buttons;
    e.buttons = buttons;
    e.x = e.y = 5;
    return e;
}

std::vector<std::string> RunUntilItSleeps(TWaitLog& driver) {
    TLoggingApp app(driver);
    EXPECT_THROW(app.Run(), TLoopEnded);
    return driver.log;
}

}  // namespace

// The first wait without limit is the one that brings the scripted event.
TEST(EventLoop, IdleRunsThenTheWaitHasNoLimit) {
    TWaitLog driver;
    driver.events.push_back(Event(TDriverEventKind::Key));
    auto log = RunUntilItSleeps(driver);
    // Before and after the key: a look for input, the idle pass, then a wait
    // without limit; no wake-up of its own anywhere.
    const std::vector<std::string> expected = {"wait 0", "idle", "wait -1",
                                               "wait 0", "idle", "wait -1"};
    EXPECT_EQ(log, expected);
}

TEST(EventLoop, AHeldButtonWaitsForItsRepeatNotForever) {
    TWaitLog driver;
    driver.events.push_back(Event(TDriverEventKind::MouseDown, mbLeftButton));
    auto log = RunUntilItSleeps(driver);
    auto pressed = std::find(log.begin(), log.end(), "wait -1");
    ASSERT_NE(pressed, log.end());
    // While the button is down, every wait that blocks has a limit.
    int limited = 0;
    for (auto entry = pressed + 1; entry != log.end(); ++entry) {
        EXPECT_NE(*entry, "wait -1");
        if (entry->rfind("wait ", 0) == 0 && *entry != "wait 0") ++limited;
    }
    EXPECT_GE(limited, 2);
}

// Once the input has ended, a dialog is cancelled and then the program
// ends by itself, without a wait that blocks for good.
TEST(EventLoop, WithoutInputADialogAndThenTheProgramEnd) {
    TWaitLog driver;
    driver.closed = true;
    TLoggingApp app(driver);
    auto* dialog = new TDialog(TRect(10, 5, 40, 15), "Dialog");
    EXPECT_EQ(TProgram::deskTop->ExecView(dialog), cmCancel);
    delete dialog;
    EXPECT_NO_THROW(app.Run());
    EXPECT_EQ(std::find(driver.log.begin(), driver.log.end(), "wait -1"), driver.log.end());
}
