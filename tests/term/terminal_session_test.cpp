// The stack of terminal modes, on a pseudo-terminal: each pop undoes the
// mode of its own push, also when a mode could not be kept.
#include "term/terminal_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <string>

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

}  // namespace
