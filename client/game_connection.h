#pragma once
// The platform's connection to the game server: the library's socket with
// the platform's settings (AES stage, a CRC on every frame, 4000-byte
// chunks), the lobby's proxy settings, and one operation per platform request
// with its record, time-out and answer handling. Local failures become
// answer codes with their user texts. All requests are made on the UI thread,
// one at a time.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "client/game_requests.h"
#include "client/key_setting.h"
#include "net/blocking_proxy_socket.h"
#include "net/net_socket.h"
#include "platform/message.h"

class GameClientApp;

// The key the server shares: the game ini's "CLIENT"/"CodecKey", by default
// this one.
constexpr SharedKey kDefaultCodecKey = {0x9d, 0x4a, 0xb7, 0xe3, 0xf0, 0x5c, 0x6a, 0x18,
                                       0xd2, 0xe7, 0xb4, 0x9f, 0x06, 0xc3, 0xa8, 0xd7};

struct ConnectionProxySettings {
  static constexpr size_t kMaxTextLength = 31;

  int32_t need = 0;
  int32_t port = 1080;
  int32_t type = 3;  // SOCKS5
  std::string host;
  std::string user;
  std::string password;  // never logged or shown
};

// What a request brought back. `code` is left as it was when the request
// could not be sent.
struct RequestAnswer {
  int32_t code = 0;
  std::vector<uint8_t> data;
};

class GameConnection : public NetSocket {
 public:
  static constexpr int kProxyConnectTimeoutS = 10;
  static constexpr int kConnectTimeoutS = 10;
  static constexpr int kAttachConnectTimeoutS = 5;
  static constexpr uint32_t kFirstDataWaitMs = 10000;

  explicit GameConnection(GameClientApp& app);
  ~GameConnection() override;

  // The AES stage with the key of the settings.
  virtual void SetupCodec();
  // Closes the proxy object, then the connection.
  virtual void Disconnect();
  // True when connected; a failed proxy tunnel sets `proxyFailed`.
  virtual bool ConnectToServer(const std::string& name, const std::string& host, int32_t port,
                               bool& proxyFailed);
  const std::string& GetProxyHost() const { return proxy_.host; }
  // The thread that receives WM_NETEVENT from every later connect.
  virtual void SetNotifyThread(platform::ThreadId thread) { notifyThread_ = thread; }
  // Section "PROXY" of the lobby's ini file.
  virtual void LoadProxySettings(const std::string& iniPath);
  const ConnectionProxySettings& GetProxySettings() const { return proxy_; }

  // The one request primitive. True when sent and, when waiting, answered;
  // `text` then holds the answer's text when it has one, else the local
  // failure's.
  virtual bool Request(std::string& text, int32_t code, std::span<const uint8_t> body,
                       RequestAnswer& answer, bool wait);
  // Seconds.
  virtual uint32_t GetRequestTimeout(int32_t code) const;
  // Any code without a text leaves `text` as it was.
  virtual void GetAnswerText(std::string& text, int32_t answerCode) const;
  GameClientApp& GetApp() const { return app_; }

  virtual bool QueryGameRunning();
  virtual bool ResyncGameData();
  // True when the server's version equals the client's.
  virtual bool CheckVersion(std::string& text, int32_t& requiredMajor, int32_t& requiredMinor);
  virtual bool EnterTable(std::string& text);
  virtual bool SendReady(std::string& text);
  virtual bool LeaveTable(int32_t userId, int32_t chair);
  // True when the server asks the user to stay.
  virtual bool AskToLeave(std::string& text, int32_t userId, int32_t chair);
  virtual bool SendChat(std::string_view text);
  virtual bool SendChatNoEcho(std::string_view text);
  virtual bool CallPlayer(int32_t userId);
  virtual bool SendTableValue(int32_t value);
  // Reports and resets the answer-time statistics.
  virtual bool SendLatencyStats();

  virtual bool FillEnterRequest(EnterRequest& out);
  virtual bool FillOwnWireRecord(PlayerWireRecord& out);
  virtual void StoreEnterAnswer(std::span<const uint8_t> data);

  uint32_t GetLatencyTotalMs() const { return latencyTotalMs_; }
  uint32_t GetLatencyCount() const { return latencyCount_; }
  uint32_t GetLatencyLongestMs() const { return latencyLongestMs_; }

 private:
  SeatIds OwnSeat() const;
  LeaveRequest MakeLeaveRequest(int32_t userId, int32_t chair) const;
  bool SendChatRequest(int32_t code, std::string_view text);
  bool SendWithoutWaiting(int32_t code, std::span<const uint8_t> body);
  // Copies an answer into the application's enter-answer buffer, cut to it.
  void CopyToEnterAnswerBuffer(std::span<const uint8_t> data);

  GameClientApp& app_;
  int32_t serverPort_ = 0;
  std::string serverName_;
  std::string serverHost_;
  ConnectionProxySettings proxy_;
  platform::ThreadId notifyThread_ = 0;
  BlockingProxySocket proxySocket_;
  uint32_t latencyTotalMs_ = 0;
  uint32_t latencyCount_ = 0;
  uint32_t latencyLongestMs_ = 0;
};
