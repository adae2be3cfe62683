/*
 * Exercises the printer device against real targets: files, device nodes, shell commands and a
 * pseudo-terminal. Most tests open a target and send whole runs through PrintRun, then compare the
 * bytes that arrived. A run is BeginRun, writes and EndRun, and a failure at any point must show
 * in its result. Later runs must be able to succeed after an earlier one has failed.
 */
#include "dos/printer_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "scratch_folder.h"

namespace {
using namespace std::chrono_literals;

// A print run as the tip printing sends it.
bool PrintRun(TPrinterDevice& printer, std::string_view bytes) {
    // The three results are collected first and combined at the end, so EndRun is called even when
    // the start or a write has failed.
    const bool began = printer.BeginRun();
    const bool wrote = printer.Write(bytes) && printer.Write("\f");
    const bool ended = printer.EndRun();
    return began && wrote && ended;
}

const std::string tipBytes = std::string("Title\r\n\r\n\xc9\xcd\xbb \x82t\xe9\r\n\0\x1a\r\n", 19);

class Printer : public ::testing::Test {
  protected:
    ScratchFolder dir;
    TPrinterDevice printer;
};

TEST_F(Printer, FileIsAppendedToRunAfterRun) {
    const std::string path = dir.File("PRN.OUT", "earlier\f");
    printer.Open(path);
    EXPECT_TRUE(printer.IsOpen());
    EXPECT_TRUE(PrintRun(printer, tipBytes));
    EXPECT_TRUE(PrintRun(printer, "second"));
    // The earlier content survives and each run ends in its own form feed, so runs neither
    // overwrite one another nor merge.
    EXPECT_EQ(ReadWholeFile(path), "earlier\f" + tipBytes + "\fsecond\f");
}

TEST_F(Printer, MissingFileIsCreatedButNothingUnderDev) {
    printer.Open(dir / "NEW.PRN");
    EXPECT_TRUE(PrintRun(printer, "x"));
    EXPECT_EQ(ReadWholeFile(dir / "NEW.PRN"), "x\f");

    const std::string noDevice = "/dev/tipstream-test-no-printer";
    printer.Open(noDevice);
    EXPECT_FALSE(printer.IsOpen());
    EXPECT_FALSE(printer.BeginRun());
    EXPECT_FALSE(printer.Write("x"));
    EXPECT_FALSE(printer.EndRun());
    // The failed open must not have left an ordinary file under /dev, which could happen if the
    // tests run with the rights to create one.
    EXPECT_NE(access(noDevice.c_str(), F_OK), 0);
}

TEST_F(Printer, PrinterMissingAtStartUpIsTriedAgainEachRun) {
    const std::string path = dir / "later/PRN.OUT";
    printer.Open(path);
    EXPECT_FALSE(printer.IsOpen());
    EXPECT_FALSE(PrintRun(printer, "lost"));
    EXPECT_FALSE(PrintRun(printer, "lost again"));
    // Once the folder exists the next run succeeds without another Open, so the device must have
    // kept the target. The lost runs are not sent later: the file holds only the third.
    ASSERT_EQ(mkdir((dir / "later").c_str(), 0755), 0);
    EXPECT_TRUE(PrintRun(printer, "arrives"));
    EXPECT_EQ(ReadWholeFile(path), "arrives\f");
}

TEST_F(Printer, FailedWriteFailsTheRunAndTheNextRunTriesAgain) {
    // This device opens normally but fails each write as if the disk were full, which separates a
    // write failure from an open failure.
    printer.Open("/dev/full");
    ASSERT_TRUE(printer.IsOpen());
    ASSERT_TRUE(printer.BeginRun());
    EXPECT_FALSE(printer.Write("line\r\n"));
    // After one failed write the rest of the run fails too, whatever is written.
    EXPECT_FALSE(printer.Write(""));
    EXPECT_FALSE(printer.EndRun());
    // The failure ends with its run: a new one can begin, and fails only when it writes.
    EXPECT_TRUE(printer.BeginRun());
    EXPECT_FALSE(printer.Write("line\r\n"));
    EXPECT_FALSE(printer.EndRun());
}

TEST_F(Printer, WritesOutsideARunFail) {
    printer.Open(dir / "PRN.OUT");
    // An open target is not enough; a write is accepted only between BeginRun and EndRun.
    EXPECT_FALSE(printer.Write("x"));
    EXPECT_FALSE(printer.EndRun());
    EXPECT_EQ(ReadWholeFile(dir / "PRN.OUT"), "");
}

TEST_F(Printer, EachRunReachesTheCommand) {
    const std::string path = dir / "SPOOL.OUT";
    // The leading bar makes the rest a shell command. It appends, so the output of one run remains
    // visible after the next.
    printer.Open("|cat >> '" + path + "'");
    EXPECT_TRUE(printer.IsOpen());
    EXPECT_TRUE(PrintRun(printer, tipBytes));
    // Read straight after the run, so EndRun must have waited for the command to finish.
    EXPECT_EQ(ReadWholeFile(path), tipBytes + "\f");
    EXPECT_TRUE(PrintRun(printer, "again"));
    EXPECT_EQ(ReadWholeFile(path), tipBytes + "\fagain\f");

    // More than a pipe holds: the writes wait for the command to take it.
    const std::string large(1 << 20, 'L');
    EXPECT_TRUE(PrintRun(printer, large));
    // The 7 is the length of "\fagain\f" from the second run, and the final 1 is the form feed
    // after the large text.
    EXPECT_EQ(ReadWholeFile(path).size(), tipBytes.size() + 7 + large.size() + 1);
}

TEST_F(Printer, CommandThatFailsOrCannotRunFailsTheRun) {
    // A command that exits with an error, one the shell cannot find, and a bar with no command
    // after it. Only the result of the whole run is checked, since the failure may show at
    // different steps.
    for (const char* target : {"|exit 3", "|tipstream-test-no-such-command", "|"}) {
        printer.Open(target);
        EXPECT_FALSE(PrintRun(printer, "x")) << target;
    }
}

// The writes meet a closed pipe: the run fails and SIGPIPE does not end
// the test program.
TEST_F(Printer, CommandThatStopsReadingFailsTheRun) {
    // Closes its input but goes on running, so the writes fail on the closed pipe and not because
    // the command has ended.
    printer.Open("|exec 0<&-; sleep 5");
    ASSERT_TRUE(printer.BeginRun());
    const std::string large(1 << 20, 'L');
    bool wrote = true;
    // Stops at the first failure; the limit of 20 writes keeps the test finite if none fails.
    for (int i = 0; i < 20 && wrote; ++i) wrote = printer.Write(large);
    EXPECT_FALSE(wrote);
    EXPECT_FALSE(printer.EndRun());
}

// A spooler that never reads, or never ends, must not freeze the reader.
TEST_F(Printer, CommandThatHangsIsGivenUp) {
    printer.SetTimeouts({200ms, 300ms});
    const auto start = std::chrono::steady_clock::now();

    printer.Open("|sleep 30");
    ASSERT_TRUE(printer.BeginRun());
    // One MiB is more than the pipe takes, so with no reader the write itself has to run into the
    // time limit.
    EXPECT_FALSE(printer.Write(std::string(1 << 20, 'L')));
    EXPECT_FALSE(printer.EndRun());

    // Here the input is all read and the writes can succeed; it is the wait for the command's end
    // that must be given up.
    printer.Open("|cat > /dev/null; sleep 30");
    EXPECT_FALSE(PrintRun(printer, "small"));

    // Shorter than either sleep of 30 seconds, so waiting for even one command to end would fail
    // the test.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
}

// The command's own output would land on the reader's screen.
TEST_F(Printer, CommandOutputIsKeptOffTheScreen) {
    const std::string captured = dir / "stdout";
    // Copies of the real streams, needed to put them back after the capture.
    const int saved = dup(STDOUT_FILENO);
    const int savedErr = dup(STDERR_FILENO);
    const int capture = open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Checked before the streams are redirected, because a failed ASSERT leaves the test at once
    // and would skip the restoring.
    ASSERT_GE(capture, 0);
    dup2(capture, STDOUT_FILENO);
    dup2(capture, STDERR_FILENO);

    printer.Open("|echo noise; echo more noise >&2; cat > '" + dir / "SPOOL.OUT" + "'");
    const bool printed = PrintRun(printer, "x");

    // Restored before the expectations, so that their failure messages reach the real output and
    // not the captured file.
    dup2(saved, STDOUT_FILENO);
    dup2(savedErr, STDERR_FILENO);
    close(saved);
    close(savedErr);
    close(capture);
    EXPECT_TRUE(printed);
    EXPECT_EQ(ReadWholeFile(captured), "");
    EXPECT_EQ(ReadWholeFile(dir / "SPOOL.OUT"), "x\f");
}

// A serial printer is a terminal: in raw mode the line ends go out as sent
// instead of LF turning into CR LF.
TEST_F(Printer, TerminalDeviceIsSwitchedToRawMode) {
    // The test holds the master side and reads there what the printer writes to the slave.
    // O_NOCTTY keeps the terminal from becoming the test's controlling one.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string slave = ptsname(master);
    // Keeps the terminal's settings alive while the printer is closed.
    const int holder = open(slave.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(holder, 0);
    termios before{};
    ASSERT_EQ(tcgetattr(holder, &before), 0);
    // Output processing has to be on at the start, or finding it off later would prove nothing.
    ASSERT_TRUE(before.c_oflag & OPOST);

    printer.Open(slave);
    termios after{};
    // The settings belong to the terminal and not to a descriptor, so the holder sees what the
    // printer changed.
    ASSERT_EQ(tcgetattr(holder, &after), 0);
    EXPECT_FALSE(after.c_oflag & OPOST);
    EXPECT_FALSE(after.c_lflag & ICANON);

    EXPECT_TRUE(PrintRun(printer, "a\nb\r\n"));
    std::string received;
    pollfd wait{master, POLLIN, 0};
    // Five bytes of text and the form feed make 6. They may arrive in pieces, and the two-second
    // limit on each wait keeps a lost byte from hanging the test.
    while (received.size() < 6 && poll(&wait, 1, 2000) > 0) {
        char chunk[64];
        const ssize_t n = read(master, chunk, sizeof chunk);
        if (n <= 0) break;
        received.append(chunk, static_cast<size_t>(n));
    }
    EXPECT_EQ(received, "a\nb\r\n\f");
    close(holder);
    close(master);
}

TEST(PrinterTarget, ComesFromTheEnvironmentWithLp0AsDefault) {
    const char* saved = getenv("TSVIEW_PRINTER");
    // Copied because the setenv calls below may invalidate the pointer from getenv.
    const std::string previous = saved ? saved : "";
    setenv("TSVIEW_PRINTER", "|lpr -P office", 1);
    EXPECT_EQ(TPrinterDevice::ConfiguredTarget(), "|lpr -P office");
    setenv("TSVIEW_PRINTER", "", 1);
    EXPECT_EQ(TPrinterDevice::ConfiguredTarget(), "/dev/lp0");
    unsetenv("TSVIEW_PRINTER");
    EXPECT_EQ(TPrinterDevice::ConfiguredTarget(), "/dev/lp0");
    // If the variable was not set before, the unsetenv above has already restored that state.
    if (saved) setenv("TSVIEW_PRINTER", previous.c_str(), 1);
}
}  // namespace
