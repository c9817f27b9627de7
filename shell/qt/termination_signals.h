#pragma once
// SIGTERM and SIGINT end the program the way its own closes do. The signal
// handler only writes a byte into a pipe; the Qt loop reads it and runs the
// close there, so nothing but that write happens inside the handler. While
// one of these lives, it owns both signals; it gives back the handlers it
// found when it goes. A signal that was ignored when it came stays ignored.
// GUI thread only, one at a time.

#include <QObject>

#include <csignal>
#include <functional>

class QSocketNotifier;

class TerminationSignals : public QObject {
 public:
  explicit TerminationSignals(std::function<void()> onSignal);
  ~TerminationSignals() override;
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // False when the pipe could not be made: the signals keep their handlers.
  bool IsInstalled() const { return notifier_ != nullptr; }

 private:
  void OnReadable();

  std::function<void()> onSignal_;
  int pipe_[2] = {-1, -1};
  QSocketNotifier* notifier_ = nullptr;
  struct sigaction previousTerm_ {};
  struct sigaction previousInt_ {};
};
