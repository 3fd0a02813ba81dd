#include "gui/termination_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace murvane {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM};

// The pipe lives for the whole process: a signal may still arrive while the handlers are being
// restored.
int signalPipe[2] = {-1, -1};

void OnSignal(int /*signal*/) {
    const int savedErrno = errno;
    const char byte = 1;
    // A full pipe already holds a wake-up; the byte may be dropped.
    [[maybe_unused]] const ssize_t ignored = write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

void SetHandler(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals) sigaction(signal, &action, nullptr);
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal)
    : onSignal_(std::move(onSignal)) {
    if (signalPipe[0] < 0 && pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(signalPipe[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &TerminationSignals::Drain);
    SetHandler(OnSignal);
}

TerminationSignals::~TerminationSignals() {
    if (notifier_) SetHandler(SIG_DFL);
}

void TerminationSignals::Drain() {
    char bytes[64];
    bool received = false;
    while (read(signalPipe[0], bytes, sizeof bytes) > 0) received = true;
    if (received) onSignal_();
}

}  // namespace murvane
