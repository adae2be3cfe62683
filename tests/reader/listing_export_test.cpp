/*
 * Checks how a tip's listing blocks are written to a file: which lines are taken, when an existing
 * target is asked about, and how failed writes come back. WriteListing returns false for a failure
 * only; a declined overwrite returns true. When the target exists it runs its question modally, so
 * those tests call it from a Then callback and queue the answer behind it, while the others call
 * it directly on a fresh or unopenable path.
 */
#include "tips/listing_export.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "app_session.h"
#include "textui/commands.h"
#include "tips/tip_viewer.h"

namespace {

const std::string B = "---- BEGIN LISTING ----";
const std::string E = "---- END LISTING ----";

}  // namespace

// Outside a block only BEGIN is looked for, inside one only END, and either may stand anywhere in
// its line. So with both markers on one line, "x" + B + E opens the block, "in" is copied, the
// next B + E closes it, and "out" is dropped. Marker lines that open or close are not copied.
TEST(WriteListing, WritesEveryBlockByTheListingRule) {
    struct Case {
        const char* name;
        std::string tip;
        std::string file;
    } cases[] = {
        {"two blocks back to back",
         "intro\r\n" + B + "\r\na\r\n" + E + "\r\nmiddle\r\n" + B + "\r\nb\r\n" + E + "\r\nend\r\n",
         "a\r\nb\r\n"},
        {"END with text around it closes", B + "\r\none\r\nx " + E + " y\r\ntwo\r\n", "one\r\n"},
        {"empty lines inside only", "\r\n" + B + "\r\n\r\nx\r\n\r\n" + E + "\r\n\r\n",
         "\r\nx\r\n\r\n"},
        {"no END runs to the last line", "t\r\n" + B + "\r\nl1\r\nl2", "l1\r\nl2\r\n"},
        {"no BEGIN gives an empty file", "just text\r\n" + E + "\r\n", ""},
        {"BEGIN inside a block is text", B + "\r\n" + B + " again\r\n" + E + "\r\n",
         B + " again\r\n"},
        {"both markers open outside, close inside",
         "x" + B + E + "\r\nin\r\n" + B + E + "\r\nout\r\n", "in\r\n"},
        {"a 255-character line whole", B + "\r\n" + std::string(255, 'q') + "\r\n",
         std::string(255, 'q') + "\r\n"},
        {"bytes as they are", B + "\r\n\xC9\xCD\xBB \x01\r\n", "\xC9\xCD\xBB \x01\r\n"},
    };
    TipDirectory dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto viewer = LoadViewer(dir, c.tip);
        // The case's index names the file, out-0 for the first, so no target exists yet and no
        // question comes up without a session to answer it. The index needs c to be a reference
        // into the array.
        auto out = dir.Path() / (std::string("out-") + std::to_string(&c - cases));
        EXPECT_TRUE(WriteListing(out.string(), *viewer));
        EXPECT_EQ(ReadFile(out), c.file);
    }
}

TEST(WriteListing, AsksBeforeReplacingAFile) {
    struct Case {
        const char* name;
        std::function<void(THeadlessDriver&)> answer;
        bool replaced;
    } cases[] = {
        {"Yes", [](THeadlessDriver& d) { d.Key(kbEnter); }, true},
        {"No", [](THeadlessDriver& d) { d.Key(kbTab).Key(kbEnter); }, false},
        {"Cancel", [](THeadlessDriver& d) { d.Key(kbTab).Key(kbTab).Key(kbEnter); }, false},
        {"Esc", [](THeadlessDriver& d) { d.Key(kbEsc); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TipDirectory dir;
        AppSession s;
        auto viewer = LoadViewer(dir, B + "\r\nnew\r\n");
        std::string out = (dir.Path() / "LIST.BAT").string();
        dir.Write("LIST.BAT", "old contents");
        s.PastWelcome();
        bool result = false;
        // The later steps of the script play while the question is up, so this callback returns
        // only after c.answer's keys have been handled.
        s.screen.Then([&] {
            // Runs the question modally from here.
            result = WriteListing(out, *viewer);
        });
        s.screen.Then([&] { EXPECT_TRUE(s.screen.Contains(out.substr(0, 20))); });
        c.answer(s.screen);
        // The question shows the name and the three buttons.
        s.Run();
        // Declining is no failure: the result is true in all four cases, and only the file's
        // contents tell them apart.
        EXPECT_TRUE(result);
        EXPECT_EQ(ReadFile(out), c.replaced ? "new\r\n" : "old contents");
    }
}

// Opening for reading is the test of existence: a device or a FIFO that
// opens is asked about like a file; a directory does not open.
TEST(WriteListing, ADeviceOrAFifoIsAnExistingFile) {
    // /dev/full opens but refuses each write for lack of space, so Yes gives false and No gives
    // true. The directory case never asks, so its yes value is not used.
    struct Case {
        const char* name;
        std::string path;  // relative: made in the scratch folder
        bool yes;
        bool asked;
        bool result;
    } cases[] = {
        {"a device, Yes: the write fails", "/dev/full", true, true, false},
        {"a device, No", "/dev/full", false, true, true},
        {"a FIFO without a writer, No", "fifo", false, true, true},
        {"a directory", "folder", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TipDirectory dir;
        AppSession s;
        auto viewer = LoadViewer(dir, B + "\r\nline\r\n");
        ASSERT_EQ(mkfifo((dir.Path() / "fifo").c_str(), 0600), 0);
        ASSERT_EQ(mkdir((dir.Path() / "folder").c_str(), 0700), 0);
        std::string out = c.path.starts_with('/') ? c.path : (dir.Path() / c.path).string();
        s.PastWelcome();
        // Starts empty, so a call that never ran matches neither true nor false.
        std::optional<bool> result;
        s.screen.Then([&] { result = WriteListing(out, *viewer); });
        s.screen.Then([&] { EXPECT_EQ(s.screen.Contains("exists. Overwrite?"), c.asked); });
        // Without a question the key would go to the desktop instead.
        if (c.asked) s.screen.Key(c.yes ? kbEnter : kbEsc);
        s.Run();
        EXPECT_EQ(result, c.result);
    }
}

TEST(WriteListing, FailuresAreReported) {
    TipDirectory dir;
    auto viewer = LoadViewer(dir, B + "\r\nline\r\n");
    EXPECT_FALSE(WriteListing((dir.Path() / "missing" / "x.txt").string(), *viewer));
    ::mkdir((dir.Path() / "ro").c_str(), 0555);
    // Root can create files in a read-only folder, so the check is left out for it.
    if (::geteuid() != 0) {
        EXPECT_FALSE(WriteListing((dir.Path() / "ro" / "x.txt").string(), *viewer));
    }
}

// A listing of about 200 KB: more than a pipe holds.
std::unique_ptr<TTipViewer> LongListing(const TipDirectory& dir) {
    std::string tip = B + "\r\n";
    // Each line is 48 characters plus CR LF, 50 bytes, so 4000 of them make 200,000.
    for (int i = 0; i < 4000; ++i) tip += std::string(48, 'x') + "\r\n";
    return LoadViewer(dir, tip);
}

TEST(WriteListing, TheFileSizeLimitIsAFailedWriteNotTheEnd) {
    TipDirectory dir;
    auto viewer = LongListing(dir);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit tight = saved;
    // Only the soft limit is lowered; the hard one stays, so the old value can be put back without
    // privileges. Growing a file past the limit raises SIGXFSZ, which by default ends the process.
    tight.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    bool written = WriteListing((dir.Path() / "big.txt").string(), *viewer);
    // The limit covers the whole process, so it is lifted before the checks, whose own output
    // could go to a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(written);
    sigset_t pending;
    sigpending(&pending);
    // A signal that was merely blocked during the write would still be pending here, and would end
    // the process once unblocked.
    EXPECT_EQ(sigismember(&pending, SIGXFSZ), 0) << "nothing is left to strike later";
}

TEST(WriteListing, AFifoWhoseReaderGoesIsAFailedWriteNotTheEnd) {
    TipDirectory dir;
    auto viewer = LongListing(dir);
    std::string fifo = (dir.Path() / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A blocking open would wait for a writer, and none comes until WriteListing runs; O_NONBLOCK
    // returns at once.
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // The reader takes the first bytes that come and goes away.
    std::thread goesAway([reader] {
        pollfd wait{reader, POLLIN, 0};
        char some[512];
        // Waits without a time limit for the first bytes, starting over when a signal interrupts
        // the wait.
        while (poll(&wait, 1, -1) < 0 && errno == EINTR) {
        }
        (void)!read(reader, some, sizeof some);
        // This was the only reader, so later writes fail with EPIPE and raise SIGPIPE. The listing
        // exceeds what the FIFO can buffer, so the writer cannot finish before this.
        close(reader);
    });
    // The FIFO exists: Yes to the question.
    AppSession s;
    s.PastWelcome();
    // Starts true so that the final check fails if the callback never ran.
    bool written = true;
    s.screen.Then([&] { written = WriteListing(fifo, *viewer); });
    s.screen.Key(kbEnter);
    s.Run();
    // The thread must be joined before its object is destroyed, or the program terminates.
    goesAway.join();
    EXPECT_FALSE(written);
}
