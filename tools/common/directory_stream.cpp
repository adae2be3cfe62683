#include "common/directory_stream.h"

#include <utility>

DirectoryStream::DirectoryStream(UniqueFd directory) {
    dir_ = fdopendir(directory.Get());
    if (dir_ != nullptr) directory.Release();
}

DirectoryStream::DirectoryStream(DirectoryStream&& other) noexcept
    : dir_(std::exchange(other.dir_, nullptr)) {}

DirectoryStream& DirectoryStream::operator=(DirectoryStream&& other) noexcept {
    if (this != &other) {
        Close();
        dir_ = std::exchange(other.dir_, nullptr);
    }
    return *this;
}

DirectoryStream::~DirectoryStream() {
    Close();
}

int DirectoryStream::Fd() const {
    return dir_ != nullptr ? dirfd(dir_) : -1;
}

bool DirectoryStream::Next(DirectoryEntry& entry) {
    if (dir_ == nullptr) return false;
    const dirent* found = readdir(dir_);
    if (found == nullptr) return false;
    entry = {found->d_name, found->d_type, found->d_ino};
    return true;
}

void DirectoryStream::Rewind() {
    if (dir_ != nullptr) rewinddir(dir_);
}

void DirectoryStream::Close() {
    if (dir_ != nullptr) closedir(std::exchange(dir_, nullptr));
}
