// The session on a pseudo-terminal: the stack of terminal modes, where each
// pop undoes the mode of its own push, also when a mode could not be kept;
// and the wait for the next key, which a resize or a continue ends however
// it comes.
#include "term/terminal_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <utility>

#include "term/input_pump.h"

namespace {

// Everything the terminal has received so far.
std::string Received(int controller) {
    std::string bytes;
    char buffer[4096];
    pollfd ready{controller, POLLIN, 0};
    while (poll(&ready, 1, 100) > 0) {
        const ssize_t got = read(controller, buffer, sizeof buffer);
        if (got <= 0) break;
        bytes.append(buffer, static_cast<size_t>(got));
    }
    return bytes;
}

TEST(TerminalSession, AModeThatCannotBeKeptIsNotSwitchedOnAndPopsStayPaired) {
    int controller = -1, terminal = -1;
    ASSERT_EQ(openpty(&controller, &terminal, nullptr, nullptr, nullptr), 0);
    ASSERT_TRUE(term::Begin(terminal, terminal));
    const std::string tooLong(term::kModeCapacity + 1, 'x');
    EXPECT_TRUE(term::PushMode("[A", "A]"));
    EXPECT_FALSE(term::PushMode(tooLong, "long]")) << "its undo would be cut short";
    EXPECT_FALSE(term::PushMode("[B", tooLong));
    EXPECT_TRUE(term::PushMode("[C", "C]"));
    EXPECT_TRUE(term::PushMode("[D", "D]"));
    EXPECT_TRUE(term::PushMode("[E", "E]"));  // the sixth: the stack is full
    EXPECT_FALSE(term::PushMode("[F", "F]"));
    EXPECT_FALSE(term::PushMode("[G", "G]"));
    EXPECT_EQ(Received(controller), "[A[C[D[E");
    // G, F: nothing; then E and D.
    for (int i = 0; i < 4; ++i) term::PopMode();
    EXPECT_EQ(Received(controller), "E]D]");
    // The end undoes what is left: C, then A; the refused ones add nothing.
    term::End();
    EXPECT_EQ(Received(controller), "C]A]");
    close(terminal);
    close(controller);
}

// A session on a pseudo-terminal of its own for the test's lifetime.
class SessionOnAPty {
  public:
    SessionOnAPty() {
        ok_ = openpty(&controller_, &terminal_, nullptr, nullptr, nullptr) == 0 &&
              term::Begin(terminal_, terminal_);
    }
    ~SessionOnAPty() {
        term::End();
        close(terminal_);
        close(controller_);
    }
    bool Ok() const { return ok_; }
    void Type(const std::string& keys) const {
        ASSERT_EQ(write(controller_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }
    int Terminal() const { return terminal_; }

    // Waits for the next key or a wake, as the reader does; where neither
    // comes within ten seconds (on a loaded machine) a watchdog types '!',
    // so that a wake that was lost shows as that key.
    term::InputPump::Woken WaitOrBark(const std::function<void()>& justBefore = nullptr) {
        std::mutex mutex;
        std::condition_variable endedChanged;
        bool ended = false;
        std::thread watchdog([&] {
            std::unique_lock<std::mutex> lock(mutex);
            if (!endedChanged.wait_for(lock, std::chrono::seconds(10), [&] { return ended; }))
                Type("!");
        });
        if (justBefore) justBefore();
        const term::InputPump::Woken woken = term::Input().Wait(-1);
        {
            std::lock_guard<std::mutex> lock(mutex);
            ended = true;
        }
        endedChanged.notify_one();
        watchdog.join();
        return woken;
    }
    // The key read, 0 for none.
    static int NextKey() {
        TDriverEvent event;
        return term::Input().Next(event) ? event.keyCode & 0xFF : 0;
    }

  private:
    int controller_ = -1, terminal_ = -1;
    bool ok_ = false;
};

// The wait for a key, ended by each way a wake can come, and the next key
// read as it should be afterwards.
TEST(TerminalSession, AWaitForTheNextKeyEndsAtAWakeHoweverItComes) {
    SessionOnAPty session;
    ASSERT_TRUE(session.Ok());
    const auto resizedLater = [](pthread_t to) {
        return std::thread([to] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            pthread_kill(to, SIGWINCH);
        });
    };
    // Another thread, which takes a signal sent to it while the waiting
    // one goes on waiting.
    std::atomic<bool> stop{false};
    std::thread other([&] {
        while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    const struct {
        const char* how;
        std::function<std::thread()> wake;
    } ways[] = {
        {"before the wait",
         [] {
             raise(SIGWINCH);
             return std::thread();
         }},
        {"during the wait", [&] { return resizedLater(pthread_self()); }},
        {"to another thread during the wait", [&] { return resizedLater(other.native_handle()); }},
    };
    for (const auto& way : ways) {
        std::thread waking = way.wake();
        const term::InputPump::Woken woken = session.WaitOrBark();
        if (waking.joinable()) waking.join();
        EXPECT_TRUE(woken.wake) << way.how;
        EXPECT_FALSE(woken.input) << way.how << ": the watchdog's key, " << session.NextKey();
        EXPECT_TRUE(term::TakeWake().resized) << way.how;
        session.Type("k");
        EXPECT_TRUE(session.WaitOrBark().input) << way.how;
        EXPECT_EQ(session.NextKey(), 'k') << "after a wake " << way.how;
    }
    stop = true;
    other.join();
}

// Resizes at random moments around the instant the wait begins, from a
// thread that spins for them: each ends its wait.
TEST(TerminalSession, NoWakeIsLostAroundTheStartOfAWait) {
    SessionOnAPty session;
    ASSERT_TRUE(session.Ok());
    const pthread_t self = pthread_self();
    std::atomic<int> asked{0};
    std::atomic<long> spins{0};
    std::atomic<bool> done{false};
    std::thread resizer([&] {
        for (int served = 0; !done;) {
            if (asked.load() == served) {
                std::this_thread::yield();
                continue;
            }
            served = asked.load();
            for (long spin = 0; spin < spins.load(); ++spin)
                std::atomic_signal_fence(std::memory_order_seq_cst);
            pthread_kill(self, SIGWINCH);
        }
    });
    std::mt19937 random(7);
    bool barked = false;
    for (int i = 0; i < 5000 && !barked; ++i) {
        spins = static_cast<long>(random() % 1000);
        bool resized = false, first = true;
        while (!resized && !barked) {
            const term::InputPump::Woken woken = session.WaitOrBark([&] {
                if (std::exchange(first, false)) ++asked;
            });
            if (woken.wake) resized = term::TakeWake().resized;
            if (woken.input)
                for (int key; (key = SessionOnAPty::NextKey()) != 0;) barked |= key == '!';
        }
        EXPECT_FALSE(barked) << "resize " << i << ": the wait went on until a key came";
    }
    done = true;
    resizer.join();
}

// Input that does not block (left so by another program sharing the
// terminal) is waited for in poll(), not in a read that returns at once.
TEST(TerminalSession, InputThatDoesNotBlockIsWaitedForAllTheSame) {
    SessionOnAPty session;
    ASSERT_TRUE(session.Ok());
    const int flags = fcntl(session.Terminal(), F_GETFL);
    ASSERT_EQ(fcntl(session.Terminal(), F_SETFL, flags | O_NONBLOCK), 0);
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        session.Type("k");
    });
    const auto start = std::chrono::steady_clock::now();
    const term::InputPump::Woken woken = term::Input().Wait(-1);
    const auto waited = std::chrono::steady_clock::now() - start;
    later.join();
    EXPECT_TRUE(woken.input);
    EXPECT_GE(waited, std::chrono::milliseconds(40)) << "the wait ended before the key came";
    TDriverEvent event;
    ASSERT_TRUE(term::Input().Next(event));
    EXPECT_EQ(event.keyCode & 0xFF, 'k');
    fcntl(session.Terminal(), F_SETFL, flags);
}

}  // namespace
