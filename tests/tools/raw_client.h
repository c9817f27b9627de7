#pragma once
// A client that speaks raw bytes to the server, for what a real client never
// sends: a bad greeting, broken frames, hostile lengths, a socket that is
// never read.

#include <cstdint>
#include <optional>
#include <vector>

#include "net/frame_receiver.h"
#include "net/net_buffer.h"
#include "net/wire_format.h"

namespace tabletest {

class RawClient {
 public:
  // Connects to 127.0.0.1; with `receiveBuffer` the socket's receive buffer
  // is set that small first.
  explicit RawClient(uint16_t port, int receiveBuffer = 0);
  ~RawClient();

  bool IsConnected() const { return fd_ >= 0; }
  // The local port: the server's log names the connection by it.
  uint16_t LocalPort() const;
  void SendGreeting();
  void Send(const std::vector<uint8_t>& bytes);
  // The frames of one request with the game's codec; ids count from 1.
  std::vector<uint8_t> RequestFrames(int32_t code, const std::vector<uint8_t>& data, bool wantsResponse);
  void SendRequest(int32_t code, const std::vector<uint8_t>& data, bool wantsResponse = false) {
    Send(RequestFrames(code, data, wantsResponse));
  }
  // The answer to the request just sent with wantsResponse.
  std::optional<MessageRecord> ReadAnswer(int timeoutMs = 3000);
  // True when the server closed the connection within the time.
  bool WaitClosedByServer(int timeoutMs = 3000);

 private:
  struct Sink : FrameReceiver::Sink {
    std::optional<MessageRecord> answer;
    void OnMessage(const SourceRecord&, MessageRecord&&) override {}
    void OnAnswer(int32_t, MessageRecord&& m) override { answer = std::move(m); }
  };

  int fd_ = -1;
  int32_t lastId_ = 0;
  NetBuffer received_;
  FrameReceiver receiver_;
};

}  // namespace tabletest
