// Permission tests need a user whom the files do not belong to: the suite
// runs them when it runs as root, by acting as "nobody". That user must
// reach the test's folder at its own path, whatever the folders above it
// allow (a clone below a private home, a TMPDIR in a 0700 folder): where one
// of them is closed to others, a mount namespace of the test's own lays a
// way in over it, and nothing outside that namespace changes.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace other_user_detail {

// The folders above a path free of links, from "/" down.
inline std::vector<std::string> FoldersAbove(const std::filesystem::path& path) {
    std::vector<std::string> folders;
    std::string above;
    for (auto part = path.begin(); part != path.end() && std::next(part) != path.end(); ++part) {
        if (*part == "/") continue;
        above += "/" + part->string();
        folders.push_back(above);
    }
    return folders;
}

inline bool OpenToOthers(const std::string& folder) {
    struct stat details {};
    return stat(folder.c_str(), &details) == 0 && (details.st_mode & S_IXOTH) != 0;
}

// The folder's path free of links when a folder above it keeps others out.
inline std::optional<std::string> ClosedAbove(const std::string& folder) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::canonical(folder, error);
    if (error) return folder;
    for (const std::string& above : FoldersAbove(path)) {
        if (!OpenToOthers(above)) return path.string();
    }
    return std::nullopt;
}

inline bool CanHaveOwnMountNamespace() {
    static const bool can = [] {
        const pid_t pid = fork();
        if (pid < 0) return false;
        if (pid == 0) _exit(unshare(CLONE_NEWNS) == 0 ? 0 : 1);
        int status = 0;
        return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }();
    return can;
}

// Lays a way down to the folder, open to others, over the first folder
// above it that is closed to them: a tmpfs holding only the path down, the
// folder itself (open as `folderFd`) bound at its end. `ways` holds the
// tmpfs mounts laid so far, for folders that share them.
inline bool LayAWayInto(const std::string& folder, int folderFd, std::vector<std::string>& ways) {
    const auto inAWay = [&](const std::string& path) {
        return std::any_of(ways.begin(), ways.end(),
                           [&](const std::string& way) { return path.starts_with(way + "/"); });
    };
    for (const std::string& above : FoldersAbove(folder)) {
        struct stat details {};
        if (stat(above.c_str(), &details) != 0) {
            // Only a tmpfs of a way hides what is there: the way goes on.
            if (!inAWay(above) || mkdir(above.c_str(), 0755) != 0) return false;
        } else if ((details.st_mode & S_IXOTH) == 0) {
            if (mount("way-in", above.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "mode=0755") != 0)
                return false;
            ways.push_back(above);
        }
    }
    struct stat real {};
    struct stat seen {};
    if (fstat(folderFd, &real) != 0) return false;
    if (stat(folder.c_str(), &seen) == 0 && seen.st_dev == real.st_dev &&
        seen.st_ino == real.st_ino) {
        return true;
    }
    if (!inAWay(folder) || (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)) return false;
    const std::string source = "/proc/self/fd/" + std::to_string(folderFd);
    return mount(source.c_str(), folder.c_str(), nullptr, MS_BIND | MS_REC, nullptr) == 0;
}

}  // namespace other_user_detail

// Empty when the tests can act as another user who reaches the folder at
// its path; else why they cannot.
inline std::string AnotherUserUnavailable(const std::string& folder) {
    using namespace other_user_detail;
    if (geteuid() != 0) return "needs root to act as another user";
    if (ClosedAbove(folder) && !CanHaveOwnMountNamespace()) {
        return "another user cannot pass the folders above " + folder +
               ", and no mount namespace can be had to lay a way in";
    }
    return "";
}

// In a child process only, as root, before it becomes the other user:
// gives that user a way into each folder at its own path, in a mount
// namespace of the child's own when a folder above one keeps others out.
// False when that cannot be had.
inline bool GiveAnotherUserAWayInto(const std::vector<std::string>& folders) {
    using namespace other_user_detail;
    std::vector<std::string> closed;
    for (const std::string& folder : folders) {
        if (const auto path = ClosedAbove(folder)) closed.push_back(*path);
    }
    if (closed.empty()) return true;
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return false;
    // Every folder is opened before a tmpfs may hide it.
    std::vector<int> fds;
    for (const std::string& folder : closed) {
        fds.push_back(open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (fds.back() < 0) return false;
    }
    std::vector<std::string> ways;
    for (size_t i = 0; i < closed.size(); ++i) {
        if (!LayAWayInto(closed[i], fds[i], ways)) return false;
    }
    for (const int fd : fds) close(fd);
    return true;
}

// Runs check in a child process as the user "nobody" (uid and gid 65534),
// given a way into the folder; returns what check returned (0 to 255), or
// -1 when the child could not become that user.
inline int RunAsOrdinaryUser(const std::string& folder, const std::function<int()>& check) {
    // The child says through this pipe that it is the user, so that a
    // failure to become it is never taken for a result.
    int became[2];
    if (pipe2(became, O_CLOEXEC) != 0) return -1;
    const pid_t pid = fork();
    if (pid < 0) {
        close(became[0]);
        close(became[1]);
        return -1;
    }
    if (pid == 0) {
        close(became[0]);
        if (!GiveAnotherUserAWayInto({folder}) || setgroups(0, nullptr) != 0 ||
            setgid(65534) != 0 || setuid(65534) != 0 || write(became[1], "U", 1) != 1) {
            _exit(255);
        }
        close(became[1]);
        _exit(check());
    }
    close(became[1]);
    char mark = 0;
    const bool asTheUser = read(became[0], &mark, 1) == 1;
    close(became[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || !asTheUser) return -1;
    return WEXITSTATUS(status);
}
