/*
 * Writes through ConsoleWriter into pipes and a pseudo-terminal and looks at the other end for
 * what has arrived, and when. For a pipe, lines wait until a prompt, a flush or enough output
 * sends them on; a terminal gets them without a flush. The last test takes the reader away and
 * counts how often the failure is reported.
 */
#include "common/console_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <unistd.h>

#include <string>

namespace {

// Takes what is there now without waiting: O_NONBLOCK makes a read of an empty pipe fail where it
// would otherwise block. The old flags are put back for the next caller.
std::string ReadAvailable(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    std::string got;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) got.append(buffer, static_cast<size_t>(n));
    fcntl(fd, F_SETFL, flags);
    return got;
}

// Reads until `expected` has come, or the deadline has passed.
std::string ReadUntil(int fd, const std::string& expected, int timeoutMs = 5000) {
    std::string got;
    // Only the length decides when to stop; the caller compares the text.
    while (got.size() < expected.size()) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, timeoutMs) <= 0) break;
        got += ReadAvailable(fd);
    }
    return got;
}

class Pipe {
  public:
    Pipe() {
        EXPECT_EQ(pipe(fds_), 0);
        // Room for everything a test writes, so that no write waits.
        fcntl(fds_[1], F_SETPIPE_SZ, 1 << 20);
    }
    ~Pipe() {
        CloseRead();
        close(fds_[1]);
    }
    int Read() const { return fds_[0]; }
    int Write() const { return fds_[1]; }
    void CloseRead() {
        if (fds_[0] >= 0) close(fds_[0]);
        // Marks the end as closed, so that the destructor does not close the same number again,
        // which could by then belong to another file.
        fds_[0] = -1;
    }

  private:
    int fds_[2] = {-1, -1};
};

TEST(ConsoleWriterTest, AFileOrPipeGetsLinesAtFlushAndPromptsAtOnce) {
    Pipe pipe;
    ConsoleWriter out(pipe.Write());
    out.Write("Removing file: ");
    out.WriteLine("A.TXT");
    EXPECT_EQ(ReadAvailable(pipe.Read()), "");
    out.WritePrompt("Are you sure? (Y/N): ");
    EXPECT_EQ(ReadAvailable(pipe.Read()), "Removing file: A.TXT\nAre you sure? (Y/N): ");
    out.WriteLine("x");
    out.Flush();
    EXPECT_EQ(ReadAvailable(pipe.Read()), "x\n");
}

TEST(ConsoleWriterTest, ALargeOutputGoesOutBeforeTheEnd) {
    Pipe pipe;
    ConsoleWriter out(pipe.Write());
    // With its line end each line is 100 bytes, so 1000 of them make the 100,000 expected below.
    const std::string line(99, 'z');
    std::string got;
    for (int i = 0; i < 1000; ++i) {
        out.WriteLine(line);
        got += ReadAvailable(pipe.Read());
    }
    // Checked before Flush: these bytes must have gone out by themselves.
    EXPECT_GT(got.size(), 0u);
    out.Flush();
    got += ReadAvailable(pipe.Read());
    EXPECT_EQ(got.size(), 100000u);
}

TEST(ConsoleWriterTest, ATerminalGetsEveryLineAtOnce) {
    int controller = -1, terminal = -1;
    ASSERT_EQ(openpty(&controller, &terminal, nullptr, nullptr, nullptr), 0);
    ConsoleWriter out(terminal);
    out.WriteLine("Removing OLD");
    // Nothing is flushed: the line is there because a terminal gets it at
    // once. The terminal shows "\n" as CR LF.
    EXPECT_EQ(ReadUntil(controller, "Removing OLD\r\n"), "Removing OLD\r\n");
    close(terminal);
    close(controller);
}

int failures = 0;
void CountFailure() {
    ++failures;
}

TEST(ConsoleWriterTest, AClosedPipeIsOneFailureAndNoSignal) {
    // By default SIGPIPE would end the test process at the first write without a reader; when
    // ignored, that write fails with EPIPE.
    signal(SIGPIPE, SIG_IGN);
    Pipe pipe;
    pipe.CloseRead();
    ConsoleWriter out(pipe.Write());
    failures = 0;
    out.SetFailureAction(CountFailure);
    out.WritePrompt("Name of directory to remove: ");
    out.WriteLine("more");
    out.Flush();
    EXPECT_TRUE(out.Failed());
    // The prompt already fails, so the line and the flush after it must not report again.
    EXPECT_EQ(failures, 1);
}

}  // namespace
