// The tools' take-over of the console's interrupting keys: Ctrl-C (SIGINT)
// ends a tool at once with exit code 255, whatever it was doing, once its
// last words (the output it has already produced) are written; a write to
// a closed pipe fails like any other write instead of killing the tool.
#pragma once

constexpr int kCtrlCExitCode = 255;

// Runs inside the signal handler, so it may only do what is safe there.
using CtrlCLastWords = void (*)();

void InstallToolSignalHandlers(CtrlCLastWords lastWords = nullptr);

// While one exists, Ctrl-C waits: what the last words read is being
// changed. The tool ends as soon as the last one goes. A second Ctrl-C
// while the first waits ends the tool at once, without last words.
class CtrlCDeferral {
  public:
    CtrlCDeferral();
    ~CtrlCDeferral();
    CtrlCDeferral(const CtrlCDeferral&) = delete;
    CtrlCDeferral& operator=(const CtrlCDeferral&) = delete;
};
