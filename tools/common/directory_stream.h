// Reads the entries of an open directory in directory order, "." and ".."
// included, through the descriptor it was given. Entries come straight
// from the kernel a bufferful at a time (getdents64): no set-up calls for
// each directory, and no buffer held once the directory has been read to
// its end.
#pragma once

#include <dirent.h>

#include <cstddef>
#include <memory>
#include <string_view>

#include "common/unique_fd.h"

struct DirectoryEntry {
    const char* name;    // valid until the stream moves on
    unsigned char type;  // DT_DIR, DT_REG, DT_LNK, ... or DT_UNKNOWN
    ino_t inode;
};

class DirectoryStream {
  public:
    // Room for several hundred entries of usual names, and for one entry
    // of the longest name many times over.
    static constexpr size_t kBufferSize = 32 * 1024;

    DirectoryStream() = default;
    // Takes over the descriptor; Open() is false when it is not valid.
    explicit DirectoryStream(UniqueFd directory);

    bool Open() const { return directory_.Valid(); }
    int Fd() const { return directory_.Get(); }
    // False at the end of the directory or on a read error; as with
    // readdir, errno is set on an error and left alone at the end. Once it
    // is false it stays so until Rewind().
    bool Next(DirectoryEntry& entry);
    // Reads from the first entry again.
    void Rewind();
    void Close();

  private:
    bool Refill();

    UniqueFd directory_;
    std::unique_ptr<char[]> buffer_;
    size_t filled_ = 0;
    size_t at_ = 0;
    bool ended_ = false;
};

// "." and "..", which name no entry of their own.
inline bool IsDotOrDotDot(std::string_view name) {
    return name == "." || name == "..";
}
