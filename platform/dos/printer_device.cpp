#include "printer_device.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "bounded_write.h"

namespace {
constexpr char commandMark = '|';

bool IsUnderDev(const std::string& path) {
    return path.rfind("/dev/", 0) == 0;
}

// The screen driver owns the settings of the reader's own terminal; a
// printer named as that terminal must not change them.
bool IsReadersTerminal(int fd) {
    struct stat device {};
    if (fstat(fd, &device) != 0) return false;
    for (int own = STDIN_FILENO; own <= STDERR_FILENO; ++own) {
        struct stat terminal {};
        if (isatty(own) && fstat(own, &terminal) == 0 && terminal.st_rdev == device.st_rdev) {
            return true;
        }
    }
    return false;
}
}  // namespace

std::string TPrinterDevice::ConfiguredTarget() {
    const char* value = std::getenv("TSVIEW_PRINTER");
    if (value && *value) return value;
    return defaultDevice;
}

TPrinterDevice::~TPrinterDevice() {
    if (inRun_) EndRun();
    CloseDevice();
}

void TPrinterDevice::Open(const std::string& target) {
    if (inRun_) EndRun();
    CloseDevice();
    device_.clear();
    command_.clear();
    if (!target.empty() && target[0] == commandMark) {
        command_ = target.substr(1);
        return;
    }
    device_ = target;
    OpenDevice();
}

bool TPrinterDevice::OpenDevice() {
    if (fd_ >= 0) return true;
    if (device_.empty()) return false;
    // Non-blocking: a printer that is off line, or a FIFO nobody reads,
    // must fail the run instead of freezing the reader.
    int flags = O_WRONLY | O_APPEND | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    if (!IsUnderDev(device_)) flags |= O_CREAT;
    int fd;
    do {
        fd = open(device_.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    fd_ = fd;
    SwitchToRawMode();
    return true;
}

// Files and the parallel port take bytes as they are; only a terminal (a
// serial printer) has a cooked mode that would change line ends.
void TPrinterDevice::SwitchToRawMode() {
    if (!isatty(fd_) || IsReadersTerminal(fd_)) return;
    termios settings{};
    if (tcgetattr(fd_, &settings) != 0) return;
    cfmakeraw(&settings);
    tcsetattr(fd_, TCSANOW, &settings);
}

void TPrinterDevice::CloseDevice() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

bool TPrinterDevice::BeginRun() {
    if (inRun_) EndRun();
    inRun_ = true;
    runFailed_ = false;
    if (!command_.empty()) {
        runFailed_ = !spooler_.Start(command_);
    } else {
        runFailed_ = !OpenDevice();
    }
    return !runFailed_;
}

bool TPrinterDevice::Write(std::string_view bytes) {
    if (!inRun_ || runFailed_) return false;
    if (!WriteAllWithin(Output(), bytes, timeouts_.writeStall)) runFailed_ = true;
    return !runFailed_;
}

bool TPrinterDevice::EndRun() {
    if (!inRun_) return false;
    inRun_ = false;
    if (!command_.empty()) {
        const bool commandSucceeded = spooler_.Finish(runFailed_, timeouts_.commandExit);
        if (!commandSucceeded) runFailed_ = true;
    } else if (runFailed_) {
        // A printer that failed may have gone away; open it afresh next time.
        CloseDevice();
    }
    return !runFailed_;
}
