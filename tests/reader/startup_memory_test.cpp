// Memory that runs out while the reader starts. Every allocation of this
// test program goes through the operator new below, which can make one
// chosen allocation find memory exhausted: the new handler is asked (it
// gives back the safety pool) until it gives up with std::bad_alloc.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "app_session.h"
#include "textui/memory.h"

namespace {
long allocations = 0;
long failAt = 0;  // 0: no allocation fails
bool failed = false;

void* Allocate(std::size_t size) {
    if (failAt != 0 && ++allocations == failAt) {
        failed = true;
        for (;;) {
            std::new_handler handler = std::get_new_handler();
            if (!handler) throw std::bad_alloc();
            handler();
        }
    }
    for (;;) {
        if (void* p = std::malloc(size ? size : 1)) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}
}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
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

TEST(StartupMemory, RunningOutWhileTheWelcomeIsBuiltIsReportedAndTheReaderGoesOn) {
    TipDirectory tips;
    // Each allocation from the start of the application object on fails in
    // turn. The first ones build the framework (desktop, status line, menu
    // bar): a failure there ends the construction, for main to report. The
    // next ones build the welcome dialog: each must be reported, and the
    // reader goes on to its first menu. The sweep ends with the first
    // failure after those, which is no longer in the greeting's building.
    int reported = 0;
    for (long k = 1;; ++k) {
        SCOPED_TRACE(k);
        AppSession s;
        Driver driver{s};
        driver.Next();
        allocations = 0;
        failAt = k;
        failed = false;
        bool built = true;
        try {
            s.Start();
        } catch (const std::bad_alloc&) {
            built = false;
        }
        failAt = 0;
        RestoreSafetyPool();
        if (!failed) break;
        if (!built) {
            if (reported > 0) break;
            continue;
        }
        ASSERT_NO_THROW(s.app->Run());
        EXPECT_TRUE(driver.toldLowMemory);
        EXPECT_TRUE(driver.reachedMenu) << "the DOS menu still drops down";
        ++reported;
    }
    // The dialog, its three texts and its button, each with its insertion.
    EXPECT_GE(reported, 9);
}
