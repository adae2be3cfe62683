// Reading a tip when memory runs out: whatever allocation fails, the lines
// kept are the file's first lines exactly, the reading stops, and nothing
// is lost (the sanitizer build checks for leaks at the end).
//
// Every allocation of this program goes through TestAllocate, so that the
// test can make the k-th allocation from a point on fail, as malloc does
// when memory is gone; the framework's own failure handler (its safety
// pool) then runs as it would in the reader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "app_session.h"
#include "replaced_allocation.h"
#include "textui/memory.h"
#include "tips/line_collection.h"
#include "tips/tip_text.h"

namespace {
enum class FailMode { Once, FromThenOn };

// -1: no failure is due. Otherwise the number of allocations that still
// succeed before the failing one.
long allocationsBeforeFailure = -1;
FailMode failMode = FailMode::Once;
bool failed = false;

bool AllocationFails() {
    if (allocationsBeforeFailure < 0) return false;
    if (allocationsBeforeFailure > 0) {
        --allocationsBeforeFailure;
        return false;
    }
    failed = true;
    if (failMode == FailMode::Once) allocationsBeforeFailure = -1;
    return true;
}
}  // namespace

void* TestAllocate(std::size_t size) {
    for (;;) {
        if (!AllocationFails())
            if (void* p = std::malloc(size ? size : 1)) return p;
        AskTheNewHandler();
    }
}
void TestRelease(void* block) noexcept {
    std::free(block);
}

namespace {
// Enough lines for the arena to take several blocks and for the pointer
// table to grow many times; empty lines among them.
std::vector<std::string> TipText() {
    std::vector<std::string> lines;
    for (int i = 0; i < 3000; ++i)
        lines.push_back(i % 5 == 4 ? "" : "line " + std::to_string(i) + std::string(30, '.'));
    return lines;
}
}  // namespace

TEST(TipLinesLowMemory, AnyFailedAllocationKeepsAPrefixAndLosesNothing) {
    const std::vector<std::string> expected = TipText();
    TipDirectory tips;
    std::string file;
    for (const std::string& line : expected) file += line + "\r\n";
    tips.Write("TSDOS000.TIP", file);
    InitMemory();

    for (FailMode mode : {FailMode::Once, FailMode::FromThenOn}) {
        const char* name = mode == FailMode::Once ? "once" : "from then on";
        bool stoppedMidFile = false;
        for (long k = 0;; ++k) {
            ASSERT_TRUE(RestoreSafetyPool());
            TLineCollection lines(5, 5);
            bool threw = false;
            failed = false;
            failMode = mode;
            allocationsBeforeFailure = k;
            try {
                LoadTipLines("TSDOS000", lines);
            } catch (const std::bad_alloc&) {
                threw = true;
            }
            allocationsBeforeFailure = -1;
            if (!failed) {
                // k is past the last allocation: the whole tip was read.
                EXPECT_FALSE(LowMemory());
                EXPECT_EQ(lines.Count(), static_cast<int>(expected.size()));
                break;
            }
            EXPECT_TRUE(LowMemory()) << name << ", allocation " << k;
            // Only a failure before the file is read escapes, with no line.
            if (threw) {
                EXPECT_EQ(lines.Count(), 0) << name << ", allocation " << k;
            }
            ASSERT_LT(lines.Count(), static_cast<int>(expected.size()))
                << name << ", allocation " << k;
            if (lines.Count() > 0) stoppedMidFile = true;
            for (int i = 0; i < lines.Count(); ++i)
                ASSERT_EQ(lines.Line(i), expected[static_cast<size_t>(i)])
                    << name << ", allocation " << k << ", line " << i;
        }
        EXPECT_TRUE(stoppedMidFile) << name << ": no failure came while lines were read";
    }
}

TEST(TipLinesLowMemory, LowMemoryBeforeTheFirstLineReadsNone) {
    TipDirectory tips;
    tips.Write("TSDOS000.TIP", "one\r\ntwo\r\n");
    SetLowMemoryForTesting(true);
    TLineCollection lines(5, 5);
    TTipText text = LoadTipLines("TSDOS000", lines);
    SetLowMemoryForTesting(false);
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(lines.Count(), 0);
}
