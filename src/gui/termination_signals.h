// SIGINT and SIGTERM, turned into an ordinary event of the UI thread: the handler only writes a
// byte into a pipe, and a socket notifier on the pipe's other end runs the reaction in the event
// loop, where Qt may be called.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace murvane {

class TerminationSignals : public QObject {
    Q_OBJECT

  public:
    // Installs the handlers; `onSignal` runs on the UI thread once per signal received.
    explicit TerminationSignals(std::function<void()> onSignal);
    // Restores the default handling, so that a signal after this ends the process as usual.
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

  private:
    void Drain();

    std::function<void()> onSignal_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace murvane
