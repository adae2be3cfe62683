#include "common/directory_stream.h"

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace {
// The fixed part of a record as the kernel lays it out; the name follows,
// ended by a zero byte, and the record is padded to d_reclen bytes.
template <typename Field>
Field FieldAt(const char* record, size_t offset) {
    Field value;
    std::memcpy(&value, record + offset, sizeof value);
    return value;
}
}  // namespace

DirectoryStream::DirectoryStream(UniqueFd directory) : directory_(std::move(directory)) {}

bool DirectoryStream::Refill() {
    if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(kBufferSize);
    ssize_t got = 0;
    do {
        got = getdents64(directory_.Get(), buffer_.get(), kBufferSize);
    } while (got < 0 && errno == EINTR);
    at_ = 0;
    filled_ = got > 0 ? static_cast<size_t>(got) : 0;
    if (filled_ == 0) {
        // Read to the end (or failed): nothing of it is needed any more.
        const int error = errno;
        ended_ = true;
        buffer_.reset();
        errno = error;
        return false;
    }
    return true;
}

bool DirectoryStream::Next(DirectoryEntry& entry) {
    if (!directory_.Valid() || ended_) return false;
    if (at_ >= filled_ && !Refill()) return false;
    const char* record = buffer_.get() + at_;
    const auto length = FieldAt<unsigned short>(record, offsetof(dirent64, d_reclen));
    at_ += length;
    entry = {record + offsetof(dirent64, d_name),
             FieldAt<unsigned char>(record, offsetof(dirent64, d_type)),
             FieldAt<ino64_t>(record, offsetof(dirent64, d_ino))};
    return true;
}

void DirectoryStream::Rewind() {
    if (!directory_.Valid()) return;
    lseek(directory_.Get(), 0, SEEK_SET);
    at_ = filled_ = 0;
    ended_ = false;
}

void DirectoryStream::Close() {
    directory_.Reset();
    buffer_.reset();
    at_ = filled_ = 0;
    ended_ = false;
}
