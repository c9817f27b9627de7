/*
 * Runs a worker thread whose queue serves both thread messages and the wait window. Start builds
 * the handler on that thread and blocks until its handle is published. From then on network events
 * pass to the frame named by WM_COMM_SETWND, status messages drive the dialog, and sign answers go
 * to the shared SignRequests. Stop posts the quit message, which ends the queue's loop and then
 * the handler.
 */
#include "client/comm_thread.h"

#include "client/lobby_link.h"
#include "client/lobby_messages.h"
#include "client/lobby_records.h"
#include "client/sign_requests.h"
#include "game/game_log.h"
#include "net/net_event.h"
#include "platform/messaging.h"
#include "platform/timers.h"

namespace {

// A thread that takes longer than this to quit is named in the log, then
// still waited for.
constexpr uint32_t kQuitGraceMs = 1000;

}  // namespace

CommThreadHandler::CommThreadHandler(platform::ThreadQueue& queue, WaitDialogSink& dialog, SignRequests& signs)
    : platform::MessageTarget(queue), queue_(queue), dialog_(dialog), signs_(signs) {}

CommThreadHandler::~CommThreadHandler() = default;

intptr_t CommThreadHandler::OnThreadMessage(platform::Message& message) {
  switch (message.code) {
    case WM_COMM_SETWND:
      frame_ = static_cast<platform::TargetHandle>(message.wparam);
      return 0;
    case WM_COMM_QUIT:
      dialog_.HideStatus();
      platform::PostQuitMessage(0);
      return 0;
    case WM_NETEVENT:
      // Before the frame is named, or after it is gone, the event is freed here.
      if (platform::IsWindow(frame_)) {
        // Moving the payload hands the event over, so this message must not use it afterwards.
        platform::PostMessage(frame_, WM_NETEVENT, 0, 0, std::move(message.payload));
      }
      return 0;
    case WM_COMM_STATUS:
      ShowStatus(message);
      return 0;
    default:
      return 0;
  }
}

void CommThreadHandler::ShowStatus(platform::Message& message) {
  // Whatever comes now replaces the last status, its time limit included.
  if (hideTimer_) {
    platform::KillTimer(handle(), kHideTimer);
    hideTimer_ = false;
  }
  // The cast gives null for a missing payload and for one of another type, so either hides the
  // dialog.
  const auto* status = dynamic_cast<const CommStatusText*>(message.payload.get());
  if (!status) {
    dialog_.HideStatus();
    return;
  }
  dialog_.ShowStatus(status->text);
  const uint32_t seconds = static_cast<uint32_t>(message.wparam);
  if (seconds > 0) {
    // A wparam of 5 gives 5000 ms; the flag keeps the result, so a timer that failed to start is
    // not killed later.
    hideTimer_ = platform::SetTimer(handle(), kHideTimer, seconds * 1000);
  }
}

intptr_t CommThreadHandler::HandleMessage(platform::Message& message) {
  if (message.code == platform::WM_TIMER && message.wparam == kHideTimer) {
    platform::KillTimer(handle(), kHideTimer);
    hideTimer_ = false;
    dialog_.HideStatus();
    return 0;
  }
  if (message.code == WM_COPYDATA) {
    const auto* data = dynamic_cast<const LobbyCopyData*>(message.payload.get());
    if (!data || data->kind != LOBBY_CD_SIGN_ANSWER) return 0;
    SignAnswer answer;
    if (!ReadLobbyRecord(data->data, answer)) {
      GameLog("Sign answer of %zu bytes refused", data->data.size());
      return 0;
    }
    signs_.Answer(answer);
  }
  return 0;
}

CommThread::CommThread(WaitDialogSink& dialog, SignRequests& signs) : dialog_(dialog), signs_(signs) {}

CommThread::~CommThread() { Stop(); }

bool CommThread::Start() {
  if (worker_.IsRunning()) return false;
  // The event is manual-reset, so after an earlier run it would still be set and the wait below
  // would return before the new handle is written.
  ready_.Reset();
  const bool started = worker_.Start([this](platform::ThreadQueue& queue) {
    CommThreadHandler handler(queue, dialog_, signs_);
    queue.SetThreadHandler([&handler](platform::Message& m) { return handler.OnThreadMessage(m); });
    waitWindow_ = handler.handle();
    ready_.Set();
    queue.Run();
    // The lambda refers to the local handler, so it is removed before that handler goes out of
    // scope.
    queue.SetThreadHandler(nullptr);
  });
  if (!started) return false;
  ready_.Wait(platform::kInfinite);
  return true;
}

void CommThread::Stop() {
  if (!worker_.IsRunning()) return;
  platform::PostThreadMessage(worker_.id(), WM_COMM_QUIT);
  if (!worker_.Join(kQuitGraceMs)) {
    GameLog("Communication thread still busy after %u ms; waiting for it", kQuitGraceMs);
    worker_.Stop();
  }
  waitWindow_ = 0;
}
