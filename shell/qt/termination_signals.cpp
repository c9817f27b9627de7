/*
 * Turns a signal into an ordinary callback on the Qt loop through a non-blocking pipe. OnSignal
 * writes to the descriptor in g_writeFd, the notifier watches the read end, and OnReadable calls
 * onSignal_. The descriptor is published before the handlers are installed and withdrawn after the
 * old ones are restored.
 */
#include "shell/qt/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>

#include <cerrno>
#include <utility>

#include "game/game_log.h"

namespace {

// The write end for the handler; -1 while nobody listens.
volatile sig_atomic_t g_writeFd = -1;

void OnSignal(int signal) {
  // write may change errno, which the interrupted code might be about to read.
  const int savedErrno = errno;
  const int fd = g_writeFd;
  if (fd >= 0) {
    const char byte = static_cast<char>(signal);
    // A full pipe already holds a wake-up; nothing more to do.
    [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
  }
  errno = savedErrno;
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal) : onSignal_(std::move(onSignal)) {
  // Without O_NONBLOCK a full pipe would block the handler, and the draining loop in OnReadable
  // would hang once empty.
  if (pipe2(pipe_, O_NONBLOCK | O_CLOEXEC) != 0) {
    GameLog("Termination signals: no pipe (errno %d); SIGTERM and SIGINT keep their handlers", errno);
    pipe_[0] = pipe_[1] = -1;
    return;
  }
  notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { OnReadable(); });
  g_writeFd = pipe_[1];
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (auto [signal, previous] : {std::pair{SIGTERM, &previousTerm_}, std::pair{SIGINT, &previousInt_}}) {
    sigaction(signal, &action, previous);
    // A signal ignored when the program started (a background job's SIGINT,
    // nohup's) stays ignored.
    if (previous->sa_handler == SIG_IGN) sigaction(signal, previous, nullptr);
  }
}

TerminationSignals::~TerminationSignals() {
  // Without a notifier no handler was installed, so there is nothing to restore.
  if (notifier_ == nullptr) return;
  sigaction(SIGTERM, &previousTerm_, nullptr);
  sigaction(SIGINT, &previousInt_, nullptr);
  g_writeFd = -1;
  close(pipe_[0]);
  close(pipe_[1]);
}

void TerminationSignals::OnReadable() {
  char bytes[16];
  bool signalled = false;
  while (read(pipe_[0], bytes, sizeof(bytes)) > 0) signalled = true;
  // Signals that pile up before the loop runs give a single call.
  if (signalled && onSignal_) onSignal_();
}
