/*
 * Reads text through a buffer or whole, and writes it through a buffer, on plain POSIX
 * descriptors, with failed opens and writes turned into DOS status codes. Both readers open
 * through OpenRegularFile and stop at the first Ctrl-Z. In the line reader, Eof and ReadLine get
 * their bytes from FillBuffer, and position_ and filled_ bound what is still unread. The writer
 * gathers bytes until they no longer fit, and its status_ carries the first failure through to
 * Close.
 */
#include "text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "io_status.h"

namespace {
constexpr char carriageReturn = 13;
constexpr char lineFeed = 10;
constexpr char endOfFileMark = 26;

// Opened non-blocking so that no special file can hold up the open itself;
// the flag is cleared again for the reads and writes.
int OpenWithoutBlocking(const std::string& path, int flags, mode_t mode = 0) {
    int fd;
    do {
        // O_CLOEXEC keeps the descriptor out of programs started later, and O_NOCTTY keeps a
        // terminal device from becoming the controlling terminal.
        fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    const int current = fcntl(fd, F_GETFL);
    if (current >= 0) fcntl(fd, F_SETFL, current & ~O_NONBLOCK);
    return fd;
}

// Opens path read-only when it is a regular file: the DOS status of the
// open and, on success, the descriptor and the file's size.
uint16_t OpenRegularFile(const std::string& path, int& fd, off_t& size) {
    fd = -1;
    size = 0;
    if (path.empty()) return dosFileNotFound;
    const int opened = OpenWithoutBlocking(path, O_RDONLY);
    if (opened < 0) return DosStatusFromErrno(errno);
    struct stat info {};
    // Asked of the open descriptor rather than the path, so the answer holds for the very file
    // that will be read.
    if (fstat(opened, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(opened);
        return dosAccessDenied;
    }
    fd = opened;
    size = info.st_size;
    return dosOk;
}
}  // namespace

// A size of 0 becomes 1, because a read of zero bytes returns 0 and would pass for the end of the
// file.
TTextFileReader::TTextFileReader(size_t bufferSize)
    : buffer_(new char[std::max<size_t>(bufferSize, 1)]),
      bufferSize_(std::max<size_t>(bufferSize, 1)) {}

TTextFileReader::~TTextFileReader() {
    Close();
}

uint16_t TTextFileReader::Open(const std::string& path) {
    Close();
    int fd;
    off_t size;
    if (const uint16_t status = OpenRegularFile(path, fd, size); status != dosOk) return status;
    fd_ = fd;
    position_ = filled_ = 0;
    ended_ = false;
    readFailed_ = false;
    return dosOk;
}

void TTextFileReader::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    position_ = filled_ = 0;
    ended_ = true;
}

bool TTextFileReader::FillBuffer() {
    if (position_ < filled_) return true;
    // Once set, ended_ stops further reads until the next Open, which is how a Ctrl-Z or a read
    // error stays final.
    if (ended_) return false;
    ssize_t count;
    do {
        count = read(fd_, buffer_.get(), bufferSize_);
    } while (count < 0 && errno == EINTR);
    if (count <= 0) {
        readFailed_ = count < 0;
        ended_ = true;
        position_ = filled_ = 0;
        return false;
    }
    position_ = 0;
    filled_ = static_cast<size_t>(count);
    return true;
}

bool TTextFileReader::Eof() {
    if (!FillBuffer()) return true;
    // Dropping the buffered rest along with setting ended_ makes the next FillBuffer fail too; any
    // other byte is left unread for ReadLine.
    if (buffer_[position_] == endOfFileMark) {
        ended_ = true;
        position_ = filled_ = 0;
        return true;
    }
    return false;
}

std::string TTextFileReader::ReadLine() {
    std::string line;
    ReadLine(line);
    return line;
}

void TTextFileReader::ReadLine(std::string& line) {
    line.clear();
    while (FillBuffer()) {
        const char* start = buffer_.get() + position_;
        const size_t available = filled_ - position_;
        const auto* lineEnd =
            static_cast<const char*>(std::memchr(start, carriageReturn, available));
        const size_t span = lineEnd ? static_cast<size_t>(lineEnd - start) : available;
        // Searched only up to the CR, so a Ctrl-Z in a later line does not cut this one short.
        const auto* mark = static_cast<const char*>(std::memchr(start, endOfFileMark, span));
        const size_t taken = mark ? static_cast<size_t>(mark - start) : span;

        // The line never exceeds 255 bytes, so the subtraction cannot wrap. A 300-byte line read
        // through a 200-byte buffer appends 200 bytes, then 55 of the remaining 100.
        line.append(start, std::min(taken, maxLineLength - line.size()));
        if (mark) {
            // Nothing after a Ctrl-Z belongs to the file.
            ended_ = true;
            position_ = filled_ = 0;
            return;
        }
        position_ += span;
        if (lineEnd) {
            ++position_;
            // The refill finds an LF that fell into the next buffer: with 3-byte reads, "ab", CR
            // fills the first and LF starts the second.
            if (FillBuffer() && buffer_[position_] == lineFeed) ++position_;
            return;
        }
    }
}

uint16_t TWholeTextFile::Read(const std::string& path) {
    size_ = 0;
    readFailed_ = false;
    int fd;
    off_t fileSize;
    if (const uint16_t status = OpenRegularFile(path, fd, fileSize); status != dosOk) return status;
    try {
        // A byte more than the file holds, so that its end shows without
        // growing; a file that grows meanwhile is read to its new end.
        Reserve(static_cast<size_t>(fileSize) + 1);
        for (;;) {
            // Capacity is at least 1 here, so doubling always makes room, and the read below never
            // asks for zero bytes.
            if (size_ == capacity_) Reserve(capacity_ * 2);
            ssize_t count;
            do {
                count = read(fd, buffer_.get() + size_, capacity_ - size_);
            } while (count < 0 && errno == EINTR);
            if (count <= 0) {
                readFailed_ = count < 0;
                break;
            }
            size_ += static_cast<size_t>(count);
        }
    } catch (...) {
        // The descriptor is a plain local that no destructor closes, so it has to be released
        // before the exception goes on.
        close(fd);
        size_ = 0;
        throw;
    }
    close(fd);
    // Nothing after a Ctrl-Z belongs to the file.
    if (const auto* mark =
            static_cast<const char*>(std::memchr(buffer_.get(), endOfFileMark, size_)))
        size_ = static_cast<size_t>(mark - buffer_.get());
    return dosOk;
}

void TWholeTextFile::Reserve(size_t bytes) {
    if (bytes <= capacity_) return;
    // Not zero-filled: the read fills what is used.
    std::unique_ptr<char[]> larger(new char[bytes]);
    // The old buffer is replaced only after the new one exists, so a failed allocation leaves it
    // intact. On first use it is null, and nothing is copied.
    if (size_ > 0) std::memcpy(larger.get(), buffer_.get(), size_);
    buffer_ = std::move(larger);
    capacity_ = bytes;
}

uint16_t OpenForReadingStatus(const std::string& path) {
    if (path.empty()) return dosFileNotFound;
    const int fd = OpenWithoutBlocking(path, O_RDONLY);
    if (fd < 0) return DosStatusFromErrno(errno);
    struct stat info {};
    // Opening a directory read-only succeeds on POSIX systems, so the refusal has to come from
    // this check.
    const bool directory = fstat(fd, &info) == 0 && S_ISDIR(info.st_mode);
    close(fd);
    return directory ? dosAccessDenied : dosOk;
}

TTextFileWriter::TTextFileWriter(size_t bufferSize)
    : buffer_(new char[std::max<size_t>(bufferSize, 1)]),
      bufferSize_(std::max<size_t>(bufferSize, 1)) {}

TTextFileWriter::~TTextFileWriter() {
    if (fd_ >= 0) Close();
}

uint16_t TTextFileWriter::Create(const std::string& path) {
    if (fd_ >= 0) Close();
    // Reset only after the earlier file is closed, since Close still needs its buffered bytes and
    // status.
    filled_ = 0;
    status_ = 0;
    if (path.empty()) return dosPathNotFound;
    const int fd = OpenWithoutBlocking(path, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) return DosStatusFromErrno(errno);
    fd_ = fd;
    return dosOk;
}

bool TTextFileWriter::WriteOut(const char* data, size_t size) {
    while (size > 0) {
        const ssize_t count = write(fd_, data, size);
        if (count < 0 && errno == EINTR) continue;
        // A write that takes nothing is treated as a fault, as retrying it could loop forever; a
        // partial write just moves on to the rest.
        if (count <= 0) {
            status_ = count < 0 ? DosStatusFromErrno(errno) : dosWriteFault;
            return false;
        }
        data += count;
        size -= static_cast<size_t>(count);
    }
    return true;
}

bool TTextFileWriter::Flush() {
    const size_t size = filled_;
    // Emptied before writing, so bytes of a failed write are not sent again.
    filled_ = 0;
    return WriteOut(buffer_.get(), size);
}

bool TTextFileWriter::Write(std::string_view bytes) {
    if (fd_ < 0 || status_ != 0) return false;
    if (bytes.empty()) return true;
    // With an 8-byte buffer holding 6, 5 more bytes force a flush and are then buffered; 8 or more
    // go straight out after the flush, which keeps the order.
    if (bytes.size() > bufferSize_ - filled_) {
        if (!Flush()) return false;
        if (bytes.size() >= bufferSize_) return WriteOut(bytes.data(), bytes.size());
    }
    std::memcpy(buffer_.get() + filled_, bytes.data(), bytes.size());
    filled_ += bytes.size();
    return true;
}

uint16_t TTextFileWriter::Close() {
    if (fd_ < 0) return dosInvalidHandle;
    if (status_ == 0) Flush();
    // The descriptor is gone after close even when it reports EINTR.
    if (close(fd_) != 0 && status_ == 0) status_ = DosStatusFromErrno(errno);
    fd_ = -1;
    filled_ = 0;
    // The status outlives the close, so Failed still answers for this file until the next Create.
    return status_;
}
