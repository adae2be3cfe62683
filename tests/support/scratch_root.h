// Runs test code in a child process whose "/" is a fresh tmpfs of its own,
// in a user, mount and PID namespace of its own: nothing of the machine's
// real file system is reachable from there, so a test that hands "/" to a
// program risks only the copies it put there itself.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "own_namespaces.h"

namespace scratch_root_detail {

// Copies a host file to the same path below the new root.
inline bool CopyInto(const std::string& newRoot, const std::string& hostPath) {
    std::error_code error;
    const std::filesystem::path target = newRoot + hostPath;
    std::filesystem::create_directories(target.parent_path(), error);
    std::filesystem::copy_file(hostPath, target, std::filesystem::copy_options::overwrite_existing,
                               error);
    return !error;
}

inline int WaitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace scratch_root_detail

// A program and the shared libraries it loads, as ldd lists them: what a
// scratch root must hold for the program to start there.
inline std::vector<std::string> ProgramWithLibraries(const std::string& program) {
    std::vector<std::string> files{program};
    const std::string command = "ldd '" + program + "' 2>/dev/null";
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[4096];
        while (fgets(line, sizeof line, pipe) != nullptr) {
            std::istringstream words(line);
            std::string word;
            while (words >> word) {
                if (word.front() == '/') {
                    files.push_back(word);
                    break;
                }
            }
        }
        pclose(pipe);
    }
    return files;
}

// Runs `inside` with "/" a fresh empty tmpfs that holds only `copies`
// (host files, at their own paths) and an empty /tmp, and returns its
// result (0 to 255). Returns nothing when the namespaces cannot be had
// here; the caller skips then. `scratchParent` is a folder of the test's
// own where the tmpfs is mounted (in the child's mount namespace only).
inline std::optional<int> RunInScratchRoot(const std::string& scratchParent,
                                           const std::vector<std::string>& copies,
                                           const std::function<int()>& inside) {
    using namespace scratch_root_detail;
    // The child says through this pipe that it stands in the new root, so
    // that a failure to get there is never taken for a result.
    int entered[2];
    if (pipe2(entered, O_CLOEXEC) != 0) return std::nullopt;
    const std::string newRoot = scratchParent + "/root";
    if (mkdir(newRoot.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
    const pid_t child = fork();
    if (child < 0) {
        close(entered[0]);
        close(entered[1]);
        return std::nullopt;
    }
    if (child == 0) {
        close(entered[0]);
        if (!EnterOwnNamespaces(CLONE_NEWPID) || mount("scratch-root", newRoot.c_str(), "tmpfs",
                                                       MS_NOSUID | MS_NODEV, "mode=0755") != 0) {
            _exit(1);
        }
        for (const std::string& file : copies) {
            if (!CopyInto(newRoot, file)) _exit(1);
        }
        mkdir((newRoot + "/tmp").c_str(), 01777);
        mkdir((newRoot + "/proc").c_str(), 0555);
        // The first process of the new PID namespace: it can mount a /proc
        // of its own, which the sanitizer runtimes read.
        const pid_t first = fork();
        if (first < 0) _exit(1);
        if (first == 0) {
            mount("proc", (newRoot + "/proc").c_str(), "proc",
                  MS_RDONLY | MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr);
            if (chroot(newRoot.c_str()) != 0 || chdir("/") != 0) _exit(1);
            if (write(entered[1], "R", 1) != 1) _exit(1);
            close(entered[1]);
            _exit(inside());
        }
        _exit(WaitFor(first));
    }
    close(entered[1]);
    char mark = 0;
    const bool inNewRoot = read(entered[0], &mark, 1) == 1;
    close(entered[0]);
    const int result = WaitFor(child);
    rmdir(newRoot.c_str());
    if (!inNewRoot) return std::nullopt;
    return result;
}
