// Memory that runs out. Every allocation of this test program goes through
// TestAllocate below, which counts the blocks alive and can make one
// chosen allocation find memory exhausted: the new handler is asked (it
// gives back the safety pool) until it gives up with std::bad_alloc.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include "app_session.h"
#include "find/catalogue_tips.h"
#include "find/find_dialogs.h"
#include "replaced_allocation.h"
#include "textui/memory.h"
#include "textui/menu_view.h"
#include "textui/program.h"

namespace {
long allocations = 0;
long failAt = 0;  // 0: no allocation fails
bool failed = false;
long alive = 0;
bool onlyAfterFramework = false;

// Counting for a start-up begins once the framework is built, that is once
// the menu bar is in the application: what comes next is the greeting.
bool counting() {
    return onlyAfterFramework ? TProgram::menuBar && TProgram::menuBar->owner : true;
}

// From now on, allocation k finds memory exhausted.
void FailAllocation(long k) {
    allocations = 0;
    failAt = k;
    failed = false;
}
}  // namespace

void* TestAllocate(std::size_t size) {
    if (failAt != 0 && counting() && ++allocations == failAt) {
        failed = true;
        for (;;) AskTheNewHandler();
    }
    for (;;) {
        if (void* p = std::malloc(size ? size : 1)) {
            ++alive;
            return p;
        }
        AskTheNewHandler();
    }
}
void TestRelease(void* block) noexcept {
    if (block) --alive;
    std::free(block);
}

namespace {

// Answers whatever the reader shows until the DOS menu is open, then ends it.
struct Driver {
    AppSession& s;
    bool toldLowMemory = false;
    bool reachedMenu = false;
    void Next() {
        s.screen.Then([this] {
            if (s.screen.Contains("Not enough memory available")) {
                toldLowMemory = true;
                s.screen.Key(kbEnter);
                Next();
            } else if (s.screen.Contains("Welcome to Tipstream")) {
                s.screen.Key(kbEnter);
                Next();
            } else {
                reachedMenu = s.screen.Contains("Reduce Your Waste");
                s.screen.Key(kbEsc).Key(kbEsc).Key(kbAltX);
            }
        });
    }
};

}  // namespace

TEST(OutOfMemory, RunningOutWhileTheWelcomeIsBuiltIsReportedAndTheReaderGoesOn) {
    TipDirectory tips;
    // Each allocation after the framework is built fails in turn. The first
    // ones build the welcome dialog: each must be reported, and the reader
    // goes on to its first menu. The sweep ends with the first failure that
    // is no longer in the building (running the dialog, which is not under
    // test here), or when none is left.
    onlyAfterFramework = true;
    int reported = 0;
    for (long k = 1;; ++k) {
        SCOPED_TRACE(k);
        AppSession s;
        Driver driver{s};
        driver.Next();
        FailAllocation(k);
        bool built = true;
        try {
            s.Start();
        } catch (const std::bad_alloc&) {
            built = false;
        }
        failAt = 0;
        RestoreSafetyPool();
        if (!failed || !built) break;
        ASSERT_NO_THROW(s.app->Run());
        EXPECT_TRUE(driver.toldLowMemory);
        EXPECT_TRUE(driver.reachedMenu) << "the DOS menu still drops down";
        ++reported;
    }
    onlyAfterFramework = false;
    // The dialog, its three texts and its button, each with its insertion.
    EXPECT_GE(reported, 9);
}

TEST(OutOfMemory, ATipThatRunsOutWhileLoadingKeepsWhatItReadAndLeaksNothing) {
    TipDirectory dir;
    std::string tip;
    for (int i = 0; i < 40; ++i)
        tip += "a line long enough to need its own block " + std::to_string(i) + "\r\n";
    LoadViewer(dir, tip);  // whatever is made once, for the whole run
    // Each allocation of the load fails in turn, the line inserts among
    // them; what was made is given back in every case.
    for (long k = 1;; ++k) {
        SCOPED_TRACE(k);
        long before = alive;
        FailAllocation(k);
        try {
            auto viewer = LoadViewer(dir, tip);
            failAt = 0;
            if (failed) {
                EXPECT_LT(viewer->Lines->Count(), 40);
            }
        } catch (const std::bad_alloc&) {
            // The viewer itself could not be made.
        }
        failAt = 0;
        EXPECT_EQ(alive, before);
        if (!failed) break;
    }
}

TEST(OutOfMemory, ATipWindowThatRunsOutWhileItIsBuiltLeaksNothing) {
    TipDirectory dir;
    dir.Write("TSDOS000.TIP", "Reduce Your Waste\r\n\r\nText.\r\n");
    delete TTipWindow::New("Reduce Your Waste", "TSDOS000");  // what is made once
    // Each allocation of the window, its frame, scroll bars and viewer
    // fails in turn, the insertions among them.
    for (long k = 1;; ++k) {
        SCOPED_TRACE(k);
        long before = alive;
        FailAllocation(k);
        try {
            delete TTipWindow::New("Reduce Your Waste", "TSDOS000");
        } catch (const std::bad_alloc&) {
        }
        failAt = 0;
        EXPECT_EQ(alive, before);
        EXPECT_EQ(OpenWindows, 0);
        EXPECT_FALSE(SlotInUse[1]);
        if (!failed) break;
    }
}

namespace {

// In a reader session, runs ask once to make what is made once, then again
// with allocation k from its start failing. Esc ends what it shows then:
// the dialog, or the out-of-memory message when the dialog was not built.
struct TFailedDialog {
    bool failed = false;
    bool outsideTheBuilding = false;  // the failure escaped: the dialog ran
    long leaked = 0;
};

TFailedDialog RunOutWhileAsking(long k, const std::function<void()>& ask) {
    TipDirectory tips;
    AppSession s;
    s.PastWelcome();
    TFailedDialog result;
    s.screen.Then([&] {
        ask();
        long before = alive;
        FailAllocation(k);
        try {
            ask();
        } catch (const std::bad_alloc&) {
            result.outsideTheBuilding = true;
        }
        failAt = 0;
        RestoreSafetyPool();
        result.failed = failed;
        result.leaked = alive - before;
    });
    s.screen.Key(kbEsc).Key(kbEsc);
    s.Run();
    return result;
}

}  // namespace

TEST(OutOfMemory, TheFindDialogsThatRunOutWhileTheyAreBuiltLeakNothing) {
    std::vector<TFoundTip> found;
    for (const TCatalogueTip& tip : CatalogueTips())
        if (found.size() < 12) found.push_back({&tip, 1});  // more rows than fit: a scroll bar
    const std::function<void()> dialogs[] = {[] { AskFindText("chkdsk"); },
                                             [&] { ChooseFoundTip(found); }};
    for (const auto& ask : dialogs) {
        SCOPED_TRACE(&ask == dialogs ? "the text to find" : "the tips found");
        int built = 0;
        for (long k = 1;; ++k) {
            SCOPED_TRACE(k);
            TFailedDialog run = RunOutWhileAsking(k, ask);
            if (!run.failed || run.outsideTheBuilding) break;
            EXPECT_EQ(run.leaked, 0);
            ++built;
        }
        // The dialog, its views and their insertions.
        EXPECT_GE(built, 6);
    }
}
