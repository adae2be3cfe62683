// Test helper: a real temporary directory with files and subdirectories,
// removed afterwards.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

class ScratchTree {
  public:
    ScratchTree() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tipstream-fdlg-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        // The path as the dialog will show it: absolute and without links.
        path_ = std::filesystem::canonical(pattern).string();
    }
    ~ScratchTree() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchTree(const ScratchTree&) = delete;
    ScratchTree& operator=(const ScratchTree&) = delete;

    const std::string& Path() const { return path_; }
    std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }
    void File(std::string_view name, std::string_view bytes = "x") const {
        std::ofstream(*this / name, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    void Dir(std::string_view name) const { std::filesystem::create_directories(*this / name); }

  private:
    std::string path_;
};

// Changes the process's current directory for a scope.
class InDirectory {
  public:
    explicit InDirectory(const std::string& dir) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~InDirectory() { std::filesystem::current_path(previous_); }
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;

  private:
    std::filesystem::path previous_;
};
