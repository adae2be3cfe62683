// Namespaces of a child process's own, for tests that need a root, a mount
// or a folder made the root: the child maps itself to root of a new user
// namespace, so an ordinary user gets them too, and its mounts stay private.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <string>

namespace own_namespaces_detail {
inline bool WriteProcFile(const char* path, const std::string& text) {
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    return written;
}
}  // namespace own_namespaces_detail

// In a child process only: enters a new user and mount namespace (and the
// extra ones asked for, e.g. CLONE_NEWPID), as their root, with mount
// events kept from the parent. False when the system does not allow it.
inline bool EnterOwnNamespaces(int extraFlags = 0) {
    using own_namespaces_detail::WriteProcFile;
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    return unshare(CLONE_NEWUSER | CLONE_NEWNS | extraFlags) == 0 &&
           WriteProcFile("/proc/self/setgroups", "deny") &&
           WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
           WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1") &&
           mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}
