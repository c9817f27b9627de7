#pragma once
// A small server on 127.0.0.1 (an ephemeral port) built from the library's own
// wire code: it reads the greeting, reassembles requests and sends answers,
// notifications or any raw bytes a test scripts.

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <vector>

#include "net/frame_receiver.h"
#include "net/message_codec.h"
#include "net/wire_format.h"

namespace nettest {

class LoopbackPeer {
 public:
  explicit LoopbackPeer(const CodecSettings& codec);
  ~LoopbackPeer();

  uint16_t port() const { return port_; }
  // A receive buffer this small makes a client that keeps sending block soon.
  void ShrinkReceiveBuffer();
  bool Accept(int timeoutMs = 3000);
  // Stops listening: connecting to the port is refused from now on.
  void StopListening();
  // Exactly n raw bytes, or fewer when the client closed or the time passed.
  std::vector<uint8_t> ReadRaw(size_t n, int timeoutMs = 3000);
  // The next whole request: its source (id, wants-response) and record.
  bool NextRequest(SourceRecord& source, MessageRecord& request, int timeoutMs = 3000);

  void SendAnswer(int32_t id, int32_t code, const std::vector<uint8_t>& data = {});
  void SendNotification(int32_t id, int32_t code, const std::vector<uint8_t>& data = {});
  // The frames a message would go out as (type 1 or 2), without sending them.
  std::vector<uint8_t> Frames(int32_t type, int32_t id, int32_t code, const std::vector<uint8_t>& data);
  void SendRaw(const std::vector<uint8_t>& bytes);
  void CloseClient();

 private:
  struct Sink : FrameReceiver::Sink {
    std::deque<std::pair<SourceRecord, MessageRecord>> requests;
    void OnMessage(const SourceRecord& s, MessageRecord&& m) override { requests.emplace_back(s, std::move(m)); }
    void OnAnswer(int32_t, MessageRecord&&) override {}
  };

  CodecSettings codec_;
  int listenFd_ = -1;
  int clientFd_ = -1;
  uint16_t port_ = 0;
  NetBuffer received_;
  FrameReceiver receiver_;
  Sink sink_;
  std::atomic<int32_t> sequence_{0};
};

}  // namespace nettest
