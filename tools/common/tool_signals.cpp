#include "common/tool_signals.h"

#include <signal.h>
#include <unistd.h>

namespace {
void EndAtCtrlC(int) {
    _exit(kCtrlCExitCode);
}
}  // namespace

void InstallToolSignalHandlers() {
    struct sigaction ctrlC {};
    ctrlC.sa_handler = EndAtCtrlC;
    sigemptyset(&ctrlC.sa_mask);
    sigaction(SIGINT, &ctrlC, nullptr);

    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}
