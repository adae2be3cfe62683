#include "common/tool_signals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace {
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the handler may only touch lock-free atomics");

CtrlCLastWords lastWords = nullptr;
// Only the tool's own code changes the count and the handler only reads it,
// so plain loads and stores do, kept in order by signal fences: holding
// Ctrl-C back costs no locked instruction.
std::atomic<int> deferrals{0};
std::atomic<bool> interrupted{false};

[[noreturn]] void EndAfterLastWords() {
    // Whatever the tool wrote before this point is seen by the last words.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (lastWords != nullptr) lastWords();
    _exit(kCtrlCExitCode);
}

void EndAtCtrlC(int) {
    if (deferrals.load(std::memory_order_relaxed) == 0) EndAfterLastWords();
    if (interrupted.exchange(true, std::memory_order_relaxed)) _exit(kCtrlCExitCode);
}
}  // namespace

CtrlCDeferral::CtrlCDeferral() {
    deferrals.store(deferrals.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

CtrlCDeferral::~CtrlCDeferral() {
    std::atomic_signal_fence(std::memory_order_seq_cst);
    const int left = deferrals.load(std::memory_order_relaxed) - 1;
    deferrals.store(left, std::memory_order_relaxed);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (left == 0 && interrupted.load(std::memory_order_relaxed)) EndAfterLastWords();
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
