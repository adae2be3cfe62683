// --help and --version of the three programs when their output cannot be
// written: a full device on standard output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tool_process.h"

namespace {

// Starts each program with --help or --version in a child whose standard output refuses every
// write, and gathers what the child says on standard error through a pipe. The test then requires
// exit code 1 and an error text that begins with the program's name and ends its line. An exit
// code of -1 stands for a run that did not start or did not exit by itself.
struct Outcome {
    int exitCode = -1;
    std::string errors;
};

// Runs the program with standard output on /dev/full.
Outcome RunOnFullDevice(const std::string& program, const std::string& option) {
    int errors[2];
    // Close-on-exec keeps both pipe descriptors out of the program, while the copy that dup2 makes
    // as standard error has no such flag and stays open.
    if (pipe2(errors, O_CLOEXEC) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        const int full = open("/dev/full", O_WRONLY);
        if (full < 0 || dup2(full, STDOUT_FILENO) < 0 || dup2(errors[1], STDERR_FILENO) < 0) {
            _exit(122);
        }
        execl(program.c_str(), program.c_str(), option.c_str(), static_cast<char*>(nullptr));
        _exit(123);
    }
    // The parent must drop its own write end, or the read loop would never see end of file.
    close(errors[1]);
    Outcome run;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(errors[0], buffer, sizeof buffer)) > 0) {
        run.errors.append(buffer, static_cast<size_t>(got));
    }
    close(errors[0]);
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        run.exitCode = WEXITSTATUS(status);
    }
    return run;
}

TEST(InformationOptionsTest, AnUnwritableOutputIsAFailureThatIsSaid) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full on this machine";
    for (const std::string program : {"tsview", "killtree", "drvready"}) {
        for (const std::string option : {"--help", "--version"}) {
            SCOPED_TRACE(program + " " + option);
            const Outcome run = RunOnFullDevice(ToolPath(program), option);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.errors.starts_with(program + ": write error: ")) << run.errors;
            EXPECT_TRUE(run.errors.ends_with("\n")) << run.errors;
        }
    }
}

}  // namespace
