// Reads the entries of an open directory in directory order, "." and ".."
// included, through the descriptor it was given.
#pragma once

#include <dirent.h>

#include <string_view>

#include "common/unique_fd.h"

struct DirectoryEntry {
    const char* name;    // valid until the stream moves on
    unsigned char type;  // DT_DIR, DT_REG, DT_LNK, ... or DT_UNKNOWN
    ino_t inode;
};

class DirectoryStream {
  public:
    DirectoryStream() = default;
    // Takes over the descriptor; Open() is false when it cannot be read.
    explicit DirectoryStream(UniqueFd directory);
    DirectoryStream(DirectoryStream&& other) noexcept;
    DirectoryStream& operator=(DirectoryStream&& other) noexcept;
    DirectoryStream(const DirectoryStream&) = delete;
    DirectoryStream& operator=(const DirectoryStream&) = delete;
    ~DirectoryStream();

    bool Open() const { return dir_ != nullptr; }
    int Fd() const;
    // False at the end of the directory or on a read error.
    bool Next(DirectoryEntry& entry);
    void Rewind();
    void Close();

  private:
    DIR* dir_ = nullptr;
};

// "." and "..", which name no entry of their own.
inline bool IsDotOrDotDot(std::string_view name) {
    return name == "." || name == "..";
}
