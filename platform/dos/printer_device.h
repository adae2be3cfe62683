// LPT1: the printer that tips are printed on. TSVIEW_PRINTER names a device,
// a file, or "|command" for a spooler; the default is the first parallel
// printer, /dev/lp0.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "shell_command.h"

class TPrinterDevice {
  public:
    // How long the printer may hold up the reader: a write that makes no
    // progress for writeStall fails (a printer that is off line, a command
    // that never reads); a command still running commandExit after its input
    // was closed is ended and the run fails.
    struct Timeouts {
        std::chrono::milliseconds writeStall{10000};
        std::chrono::milliseconds commandExit{30000};
    };

    static constexpr const char* defaultDevice = "/dev/lp0";
    // TSVIEW_PRINTER when set and not empty, else defaultDevice.
    static std::string ConfiguredTarget();

    TPrinterDevice() = default;
    ~TPrinterDevice();
    TPrinterDevice(const TPrinterDevice&) = delete;
    TPrinterDevice& operator=(const TPrinterDevice&) = delete;

    // Opens the configured printer once, at start-up. A failure is not
    // reported here: each print run tries again.
    void Open() { Open(ConfiguredTarget()); }
    // target: a device, opened as it is; a regular file, appended to and
    // created when missing (nothing is ever created under /dev/); or
    // "|command", started through /bin/sh -c for every run. A terminal
    // device is switched to raw mode so every byte reaches it unchanged.
    void Open(const std::string& target);
    // True when a device or file is open, or a command is configured.
    bool IsOpen() const { return fd_ >= 0 || !command_.empty(); }
    void SetTimeouts(Timeouts timeouts) { timeouts_ = timeouts; }

    // Starts a print run: opens the printer if it is not open, or starts the
    // command. False when that fails; the run is then failed.
    bool BeginRun();
    // Hands bytes to the system at once. False when the write failed, was
    // short, or an earlier write of this run failed; false outside a run.
    bool Write(std::string_view bytes);
    // Ends the run: for a command, closes its input and waits for it. True
    // only when the run started, every write succeeded and the command
    // ended with status 0. After a failed run a device is closed, so the
    // next run opens it afresh.
    bool EndRun();

  private:
    bool OpenDevice();
    void SwitchToRawMode();
    void CloseDevice();
    // Where the bytes of the current run go.
    int Output() const { return command_.empty() ? fd_ : spooler_.Input(); }

    std::string device_;
    std::string command_;
    int fd_ = -1;
    TShellCommand spooler_;
    bool inRun_ = false;
    bool runFailed_ = false;
    Timeouts timeouts_;
};
