// Real directories for the tools' tests, made under a fresh temporary
// directory that is removed afterwards, however deep or locked its tree.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

// Spawn passes this on, so chmod and rm run with the test's own environment.
extern char** environ;

// The process's current directory.
inline std::string WorkingDirectory() {
    // Given a null buffer, getcwd allocates the result itself, which is why it is freed below. On
    // failure the path comes back empty.
    char* here = getcwd(nullptr, 0);
    std::string path = here != nullptr ? here : "";
    free(here);
    return path;
}

class TempTree {
  public:
    TempTree() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                              "/tipstream-tools-XXXXXX";
        // The X's are replaced in place, so the pattern holds the real path only after this call.
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
        root_ = pattern;
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;
    ~TempTree() {
        // A directory without owner permissions could not be listed or emptied by rm, so the
        // owner's access is restored first.
        Spawn({"chmod", "-R", "u+rwX", "--", root_});
        Spawn({"rm", "-rf", "--", root_});
    }

    const std::string& Root() const { return root_; }
    std::string Path(const std::string& relative) const { return root_ + "/" + relative; }

    // Makes the directory with any missing parents.
    std::string Dir(const std::string& relative, mode_t mode = 0755) const {
        std::string path = root_;
        size_t start = 0;
        while (start <= relative.size()) {
            // For "a/b" the ends are 1 and then 3, the size standing in for npos; start then
            // becomes 4 and the loop stops.
            const size_t end = std::min(relative.find('/', start), relative.size());
            path += "/" + relative.substr(start, end - start);
            if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) throw std::runtime_error(path);
            start = end + 1;
        }
        // The mode given to mkdir is reduced by the umask; chmod sets it exactly.
        chmod(path.c_str(), mode);
        return path;
    }

    std::string File(const std::string& relative, const std::string& content = "x",
                     mode_t mode = 0644) const {
        const std::string path = Path(relative);
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) throw std::runtime_error(path);
        const bool written =
            write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
        close(fd);
        if (!written) throw std::runtime_error(path);
        chmod(path.c_str(), mode);
        return path;
    }

    // Waits for the command to end, so the destructor's chmod is done before its rm starts. The
    // exit status is not reported.
    static void Spawn(const std::vector<std::string>& command) {
        std::vector<char*> argv;
        for (const auto& word : command) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
        }
    }

  private:
    std::string root_;
};

inline bool Exists(const std::string& path) {
    struct stat details {};
    // With lstat a dangling symbolic link still counts as existing.
    return lstat(path.c_str(), &details) == 0;
}

// The entries of a directory in directory order, "." and ".." left out.
inline std::vector<std::string> EntriesInOrder(const std::string& path) {
    std::vector<std::string> names;
    // A directory that cannot be opened gives an empty list, just like an empty one.
    if (DIR* dir = opendir(path.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
    }
    return names;
}
