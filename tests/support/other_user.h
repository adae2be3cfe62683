// Permission tests need a user whom the files do not belong to: the suite
// runs them when it runs as root, by acting as "nobody".
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

inline bool CanActAsAnotherUser() {
    return geteuid() == 0;
}

// Runs check in a child process as the user "nobody" (uid and gid 65534);
// returns what check returned (0 to 255), or -1 when the child could not run
// it.
inline int RunAsOrdinaryUser(const std::function<int()>& check) {
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(255);
        _exit(check());
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}
