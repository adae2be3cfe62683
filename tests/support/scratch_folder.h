// A scratch folder of a test's own: made fresh under $TMPDIR (default /tmp),
// filled with checked writes, and removed afterwards however deep or locked
// its tree has become. Also the small file helpers that go with it.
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
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

// Runs a command to its end and gives its exit code (-1 when it did not run).
inline int RunCommand(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const auto& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

class ScratchFolder {
  public:
    // The label names the folder, so that a left-over one tells whose it was.
    explicit ScratchFolder(std::string_view label = "tipstream") {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/" +
                              std::string(label) + "-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a scratch folder from " + pattern);
        }
        // Absolute and free of links, as the programs under test show paths.
        path_ = std::filesystem::canonical(pattern).string();
    }
    ~ScratchFolder() {
        // rm copes with trees deeper than a path can name; chmod first so
        // that locked folders inside can be emptied.
        RunCommand({"chmod", "-R", "u+rwX", "--", path_});
        RunCommand({"rm", "-rf", "--", path_});
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string Path(std::string_view relative) const {
        return path_ + "/" + std::string(relative);
    }
    std::string operator/(std::string_view relative) const { return Path(relative); }

    // Makes the folder with any missing parents and gives it the mode.
    std::string Dir(std::string_view relative, mode_t mode = 0755) const {
        const std::string path = *this / relative;
        std::error_code error;
        std::filesystem::create_directories(path, error);
        if (error || chmod(path.c_str(), mode) != 0) {
            throw std::runtime_error("cannot make folder " + path);
        }
        return path;
    }

    // Writes the bytes to a file (its folder must exist) and gives it the mode.
    std::string File(std::string_view relative, std::string_view content = "x",
                     mode_t mode = 0644) const {
        const std::string path = *this / relative;
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) throw std::runtime_error("cannot create " + path);
        const bool written =
            write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
        const bool closed = close(fd) == 0;
        if (!written || !closed || chmod(path.c_str(), mode) != 0) {
            throw std::runtime_error("cannot write " + path);
        }
        return path;
    }

    std::string Read(std::string_view relative) const;

  private:
    std::string path_;
};

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string ScratchFolder::Read(std::string_view relative) const {
    return ReadWholeFile(*this / relative);
}

inline bool Exists(const std::string& path) {
    struct stat details {};
    return lstat(path.c_str(), &details) == 0;
}

// The entries of a folder in directory order, "." and ".." left out.
inline std::vector<std::string> EntriesInOrder(const std::string& path) {
    std::vector<std::string> names;
    if (DIR* dir = opendir(path.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(dir);
    }
    return names;
}

// The process's current directory.
inline std::string WorkingDirectory() {
    char* here = getcwd(nullptr, 0);
    std::string path = here != nullptr ? here : "";
    free(here);
    return path;
}

// Changes the process's current directory for a scope.
class CurrentDirectoryChange {
  public:
    explicit CurrentDirectoryChange(const std::string& dir)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~CurrentDirectoryChange() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
    }
    CurrentDirectoryChange(const CurrentDirectoryChange&) = delete;
    CurrentDirectoryChange& operator=(const CurrentDirectoryChange&) = delete;

  private:
    std::filesystem::path previous_;
};
