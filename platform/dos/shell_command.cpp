/*
 * Runs a command through the shell with a pipe as its input and its output discarded. Start spawns
 * it and keeps the pipe's write end and the pid; Finish closes the pipe, waits up to a limit and
 * judges the exit status. The command leads its own process group, so ending it also reaches the
 * children that stay in that group.
 */
#include "shell_command.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <thread>

extern char** environ;

namespace {
using Clock = std::chrono::steady_clock;

// Signals that the reader or its terminal handling may ignore or block;
// the command gets them back as a shell would give them.
constexpr int restoredSignals[] = {SIGPIPE, SIGINT, SIGQUIT, SIGTSTP, SIGTTIN,
                                   SIGTTOU, SIGHUP, SIGTERM, SIGCHLD, SIGALRM};

// Holds the spawn settings for one Start and frees them on leaving scope; it must outlive the
// posix_spawn call that reads them.
class SpawnSetup {
  public:
    SpawnSetup(int inputFd) {
        posix_spawn_file_actions_init(&actions_);
        // The copy made by dup2 does not inherit close-on-exec, so standard input survives the
        // exec while both original pipe ends close.
        posix_spawn_file_actions_adddup2(&actions_, inputFd, STDIN_FILENO);
        posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions_, STDOUT_FILENO, STDERR_FILENO);

        posix_spawnattr_init(&attributes_);
        posix_spawnattr_setflags(
            &attributes_, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        // Group 0 means a new group numbered like the child's pid, which is what lets Finish
        // signal -pid.
        posix_spawnattr_setpgroup(&attributes_, 0);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigmask(&attributes_, &none);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int signal : restoredSignals) sigaddset(&defaults, signal);
        posix_spawnattr_setsigdefault(&attributes_, &defaults);
    }
    ~SpawnSetup() {
        posix_spawnattr_destroy(&attributes_);
        posix_spawn_file_actions_destroy(&actions_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    const posix_spawn_file_actions_t* Actions() const { return &actions_; }
    const posix_spawnattr_t* Attributes() const { return &attributes_; }

  private:
    posix_spawn_file_actions_t actions_{};
    posix_spawnattr_t attributes_{};
};

// The wait status once the process has ended, nothing when it is still
// running at the deadline. A process that cannot be waited for counts as
// failed.
std::optional<int> WaitUntil(pid_t pid, Clock::time_point deadline) {
    // The pauses run 1, 2, 4, 8, 16 and then 20 ms: a quick command is noticed soon, a slow one
    // costs little polling.
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return status;
        // As a wait status, -1 does not satisfy WIFEXITED, so Finish reports failure.
        if (done < 0 && errno != EINTR) return -1;
        if (done == 0 && Clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
}

int WaitForever(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return status;
}
}  // namespace

TShellCommand::~TShellCommand() {
    if (IsRunning()) Finish(true, std::chrono::milliseconds(1000));
}

bool TShellCommand::Start(const std::string& command) {
    if (IsRunning()) Finish(true, std::chrono::milliseconds(1000));
    int pipeFds[2];
    // Without close-on-exec the command would inherit the write end of its own input and never see
    // end of file.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    pid_t pid = -1;
    int result;
    {
        SpawnSetup setup(pipeFds[0]);
        char shell[] = "/bin/sh";
        char option[] = "-c";
        std::string text = command;
        char* argv[] = {shell, option, text.data(), nullptr};
        result = posix_spawn(&pid, shell, setup.Actions(), setup.Attributes(), argv, environ);
    }
    // Once the parent's read end is gone, writing after the command has closed its input fails
    // instead of filling the pipe.
    close(pipeFds[0]);
    if (result != 0) {
        close(pipeFds[1]);
        return false;
    }
    // Only the write end becomes non-blocking; the command still reads its input in the ordinary
    // blocking way.
    const int flags = fcntl(pipeFds[1], F_GETFL);
    if (flags >= 0) fcntl(pipeFds[1], F_SETFL, flags | O_NONBLOCK);
    pid_ = pid;
    input_ = pipeFds[1];
    return true;
}

void TShellCommand::CloseInput() {
    if (input_ >= 0) close(input_);
    input_ = -1;
}

bool TShellCommand::Finish(bool abandon, std::chrono::milliseconds exitLimit) {
    // Closing comes before waiting, since a command that reads to end of file would otherwise not
    // exit.
    CloseInput();
    if (!IsRunning()) return false;
    const pid_t pid = pid_;
    pid_ = -1;
    // Until it is waited for, the pid stays ours, so the group signals reach
    // nobody else.
    if (abandon) kill(-pid, SIGTERM);
    std::optional<int> status = WaitUntil(pid, Clock::now() + exitLimit);
    if (!status) {
        // SIGKILL cannot be caught, so the unlimited wait that follows can collect the process and
        // leave no zombie.
        kill(-pid, SIGKILL);
        WaitForever(pid);
        return false;
    }
    return !abandon && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
}
