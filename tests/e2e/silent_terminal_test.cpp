// A terminal that never answers the questions: the reader gives up on them
// in time and decides from terminfo and the environment, the title screen's
// four seconds count the wait, and with +n the desktop comes at once.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kSlackMs = 300;  // the sanitizers slow the start down
#else
constexpr int kSlackMs = 0;
#endif

struct SilentRun {
    std::string output;
    int desktopAfterMs = -1;  // from the start to the welcome dialog
    int status = -1;
};

// tsview in a pseudo-terminal that reads and never answers; once the
// welcome dialog is out, Enter and Alt-X end it.
SilentRun RunSilent(const std::string& argument) {
    ScratchFolder home("silent");
    std::vector<std::string> environment = {"TERM=xterm-256color", "LANG=C.UTF-8",
                                            "HOME=" + home.Path()};
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = TsviewPath();
    std::string plus = argument;
    char* argv[] = {program.data(), plus.data(), nullptr};
    winsize size{25, 80, 0, 0};
    SilentRun run;
    int master = -1;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) return run;
    if (pid == 0) {
        if (chdir(home.Path().c_str()) != 0) _exit(126);
        execve(argv[0], argv, envp.data());
        _exit(127);
    }
    const auto deadline = start + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd ready{master, POLLIN, 0};
        if (poll(&ready, 1, 50) <= 0) continue;
        char buffer[65536];
        const ssize_t got = read(master, buffer, sizeof buffer);
        if (got <= 0) break;  // every slave closed: the reader has ended
        run.output.append(buffer, static_cast<size_t>(got));
        if (run.desktopAfterMs < 0 && run.output.find("Tipstream Volume 6!") != std::string::npos) {
            run.desktopAfterMs =
                static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - start)
                                     .count());
            const std::string keys = "\r\x1bx";
            if (write(master, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) break;
        }
    }
    close(master);
    waitpid(pid, &run.status, 0);
    return run;
}

}  // namespace

TEST(SilentTerminal, TheDesktopComesWithinTheTitleScreensFourSeconds) {
    const SilentRun run = RunSilent("+e");
    EXPECT_NE(run.output.find("\x1b[c"), std::string::npos) << "the terminal was asked";
    ASSERT_GE(run.desktopAfterMs, 0) << "no desktop";
    EXPECT_GE(run.desktopAfterMs, 3900) << "the title screen shows its time";
    EXPECT_LE(run.desktopAfterMs, 4100 + kSlackMs);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
}

TEST(SilentTerminal, WithPlusNTheDesktopComesAtOnce) {
    const SilentRun run = RunSilent("+n");
    ASSERT_GE(run.desktopAfterMs, 0) << "no desktop";
    EXPECT_LE(run.desktopAfterMs, 600 + kSlackMs);
    // Decided from terminfo: xterm-256color repeats and colours as before.
    EXPECT_NE(run.output.find("48;5;19m"), std::string::npos) << "the desktop's blue";
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status;
}
