/*
 * Connects to the table server on the loopback address and asks to watch one table. The lookers-on
 * already there come in the answer to that request, and Start passes them on itself, on its
 * caller's thread. Later arrivals and departures reach the handler on the receiver thread, so the
 * callback is called from two threads.
 */
#include "tools/lobby-standin/table_watch.h"

#include "client/game_connection.h"
#include "net/codec_flags.h"
#include "net/net_event.h"
#include "platform/thread_queue.h"

namespace {

constexpr int kConnectTimeoutS = 5;
constexpr uint32_t kWatchAnswerMs = 5000;

}  // namespace

TableWatch::TableWatch(OnLooker onLooker)
    : onLooker_(std::move(onLooker)),
      socket_(CodecSettings(kDefaultCodecKey.data(), 128, kStageAes, 0), true, kMaxChunkSize) {}

// The handler reaches onLooker_ and open_ through this, so the socket and then its owner thread
// are ended here, before the members are destroyed.
TableWatch::~TableWatch() {
  socket_.Close();
  receiver_.Stop();
}

bool TableWatch::Start(uint16_t port, int32_t roomId, int32_t tableNo) {
  // The receiver has to run before Connect, because its thread id is handed to the socket as the
  // owner of its events.
  const bool started = receiver_.Start([this](platform::ThreadQueue& queue) {
    queue.SetThreadHandler([this](platform::Message& m) -> intptr_t {
      if (m.code != WM_NETEVENT) return 0;
      const auto* event = static_cast<const NetEvent*>(m.payload.get());
      const int32_t code = event->message.header.code;
      LobbyLookerNotice notice;
      if (code == NET_EVENT_CLOSED || code == NET_EVENT_ERROR) {
        open_ = false;
      } else if ((code == NTF_LOBBY_LOOKER_JOINED || code == NTF_LOBBY_LOOKER_LEFT) &&
                 ReadRecord(std::span<const uint8_t>(event->message.data), notice)) {
        onLooker_(code == NTF_LOBBY_LOOKER_JOINED, notice);
      }
      return 0;
    });
    queue.Run();
  });
  if (!started) return false;
  NetSocket::StartOptions options;
  options.ownerThread = receiver_.id();
  if (!socket_.Connect("127.0.0.1", port, kConnectTimeoutS, options)) return false;
  open_ = true;
  SourceRecord source;
  source.socket = socket_.GetSocket();
  source.wantsResponse = 1;
  MessageRecord request;
  request.header.code = REQ_LOBBY_WATCH;
  const auto body = RecordBytes(LobbyWatchRequest{.RoomId = roomId, .TableNo = tableNo});
  request.data.assign(body.begin(), body.end());
  MessageRecord answer;
  NetSocket::RequestOptions requestOptions;
  requestOptions.timeoutMs = kWatchAnswerMs;
  requestOptions.forceChecksum = true;
  if (socket_.Request(source, request, &answer, requestOptions) != NetSocket::RequestStatus::Answered ||
      answer.header.code != 0) {
    return false;
  }
  const std::span<const uint8_t> present(answer.data);
  // The answer's body is a row of notices of one fixed size. With a size of 12, a body of 30 bytes
  // would give notices at 0 and 12, and the last 6 bytes would be ignored.
  constexpr size_t kNotice = WireSize<LobbyLookerNotice>();
  for (size_t at = 0; at + kNotice <= present.size(); at += kNotice) {
    LobbyLookerNotice notice;
    if (ReadRecord(present.subspan(at, kNotice), notice)) onLooker_(true, notice);
  }
  return true;
}
