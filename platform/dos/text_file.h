// Text files as the reader uses them: tip files read line by line or whole,
// listing files written through a buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

constexpr size_t textFileBufferSize = 64 * 1024;

// Reads a tip file by its line rules: a line ends at CR, an LF right after
// the CR belongs to that line end, a lone LF is an ordinary character; a
// line keeps at most 255 bytes and the rest up to its end is dropped;
// Ctrl-Z ends the file. No other byte is interpreted.
class TTextFileReader {
  public:
    static constexpr size_t maxLineLength = 255;

    explicit TTextFileReader(size_t bufferSize = textFileBufferSize);
    ~TTextFileReader();
    TTextFileReader(const TTextFileReader&) = delete;
    TTextFileReader& operator=(const TTextFileReader&) = delete;

    // Opens path read-only and returns the DOS status of the open. Only a
    // regular file is opened; anything else is refused with
    // dosAccessDenied, so a FIFO named like a tip can never block the read.
    uint16_t Open(const std::string& path);
    bool IsOpen() const { return fd_ >= 0; }
    // True at the physical end, after a read error, or when the next byte is
    // a Ctrl-Z; also when no file is open.
    bool Eof();
    // The next line without its line end; empty at the end of the file.
    std::string ReadLine();
    // The same into line, reusing its storage.
    void ReadLine(std::string& line);
    // True when a read failed; the file then ended there.
    bool ReadFailed() const { return readFailed_; }
    void Close();

  private:
    // Makes sure a byte is buffered; false at the end of the file.
    bool FillBuffer();

    std::unique_ptr<char[]> buffer_;
    size_t bufferSize_;
    size_t position_ = 0;
    size_t filled_ = 0;
    int fd_ = -1;
    bool ended_ = true;
    bool readFailed_ = false;
};

// Reads a tip file whole, for a search that cuts out only the lines it
// needs: the bytes up to the first Ctrl-Z, as TTextFileReader reads them.
// One object reused from file to file keeps its storage.
class TWholeTextFile {
  public:
    TWholeTextFile() = default;
    TWholeTextFile(const TWholeTextFile&) = delete;
    TWholeTextFile& operator=(const TWholeTextFile&) = delete;

    // Opens path as TTextFileReader::Open does, reads it to its end and
    // returns the status of the open; the text is empty unless that is
    // dosOk. A read error ends the text where it happened. Throws
    // std::bad_alloc, with the text empty, when the file does not fit.
    uint16_t Read(const std::string& path);
    std::string_view Text() const { return {buffer_.get(), size_}; }
    bool ReadFailed() const { return readFailed_; }

  private:
    // Makes room for at least bytes, keeping what has been read.
    void Reserve(size_t bytes);

    std::unique_ptr<char[]> buffer_;
    size_t capacity_ = 0;
    size_t size_ = 0;
    bool readFailed_ = false;
};

// DOS's test of whether a file exists: it is opened for reading and closed
// again, and the DOS status of the open is returned. Any kind of file
// counts, a device or a FIFO too (without waiting for a writer); a
// directory is refused with dosAccessDenied, as DOS cannot open one.
uint16_t OpenForReadingStatus(const std::string& path);

// Writes a file through a buffer. The first failure sticks: later writes do
// nothing, and Close reports it.
class TTextFileWriter {
  public:
    explicit TTextFileWriter(size_t bufferSize = textFileBufferSize);
    // Closes a file still open; its status is lost, so callers Close first.
    ~TTextFileWriter();
    TTextFileWriter(const TTextFileWriter&) = delete;
    TTextFileWriter& operator=(const TTextFileWriter&) = delete;

    // Creates path, or truncates it when it exists, for writing (mode 0666
    // less the umask), and returns the DOS status of the create.
    uint16_t Create(const std::string& path);
    bool IsOpen() const { return fd_ >= 0; }
    // Buffers bytes; false when this or an earlier write failed (a failure
    // may show only when the buffer is written out, at a later write or at
    // Close).
    bool Write(std::string_view bytes);
    bool Failed() const { return status_ != 0; }
    // Writes out the buffer and closes. Returns dosOk only when every write,
    // the last flush and the close itself succeeded, else the first failure's
    // status; dosInvalidHandle when no file was open.
    uint16_t Close();

  private:
    bool Flush();
    bool WriteOut(const char* data, size_t size);

    std::unique_ptr<char[]> buffer_;
    size_t bufferSize_;
    size_t filled_ = 0;
    int fd_ = -1;
    uint16_t status_ = 0;
};
