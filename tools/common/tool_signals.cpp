#include "common/tool_signals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace {
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the handler may only touch lock-free atomics");

CtrlCLastWords lastWords = nullptr;
std::atomic<int> deferrals{0};
std::atomic<bool> interrupted{false};

[[noreturn]] void EndAfterLastWords() {
    // Whatever the tool wrote before this point is seen by the last words.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (lastWords != nullptr) lastWords();
    _exit(kCtrlCExitCode);
}

void EndAtCtrlC(int) {
    if (deferrals.load() == 0) EndAfterLastWords();
    if (interrupted.exchange(true)) _exit(kCtrlCExitCode);
}
}  // namespace

CtrlCDeferral::CtrlCDeferral() {
    deferrals.fetch_add(1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

CtrlCDeferral::~CtrlCDeferral() {
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (deferrals.fetch_sub(1) == 1 && interrupted.load()) EndAfterLastWords();
}

void InstallToolSignalHandlers(CtrlCLastWords words) {
    lastWords = words;
    struct sigaction ctrlC {};
    ctrlC.sa_handler = EndAtCtrlC;
    sigemptyset(&ctrlC.sa_mask);
    sigaction(SIGINT, &ctrlC, nullptr);

    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}
