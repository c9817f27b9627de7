/*
 * Carries the client's side of the game server protocol, from connecting to one call per platform
 * request. An operation packs its record with Body and passes it to Request, which sends it, waits
 * if asked, and turns local failures and reply codes into user texts. Calls that need no reply go
 * through SendWithoutWaiting, whose result says only whether the request was sent. Waited replies
 * also feed the latency counters, which SendLatencyStats reports and clears. SetupCodec and
 * LoadProxySettings supply what a later connection uses, since ConnectToServer calls neither of
 * them.
 */
#include "client/game_connection.h"

#include <algorithm>
#include <cstring>

#include "client/answer_texts.h"
#include "client/game_client_app.h"
#include "client/machine_id.h"
#include "game/game_log.h"
#include "net/byte_order.h"
#include "net/codec_flags.h"
#include "platform/clock.h"
#include "platform/ini_file.h"
#include "platform/text.h"

namespace {

constexpr char kServerBusyText[] = "服务器繁忙，请稍候再试。";
constexpr char kServiceUpdatingText[] = "服务正在更新中，请稍候再试。";
// Comes to 32, the limit of 31 characters plus one; host, user and password are all read with it.
constexpr size_t kProxyTextBuffer = ConnectionProxySettings::kMaxTextLength + 1;

// Copies the record's bytes into a vector of its own, so the body stays valid after a temporary
// record, such as the SeatRequest in SendReady, is gone.
template <class R>
std::vector<uint8_t> Body(const R& record) {
  const auto bytes = RecordBytes(record);
  return {bytes.begin(), bytes.end()};
}

}  // namespace

// The base starts with default codec settings; the AES stage and its key arrive only when
// SetupCodec is run.
GameConnection::GameConnection(GameClientApp& app)
    : NetSocket(CodecSettings(), true, kMaxChunkSize), app_(app) {}

GameConnection::~GameConnection() = default;

void GameConnection::SetupCodec() {
  const std::string setting =
      platform::GetPrivateProfileString("CLIENT", "CodecKey", "", 64, app_.GetGameIniPath());
  const SharedKey key = KeyFromSetting(setting, kDefaultCodecKey, "codec key");
  // The 128 is the key length in bits and has to agree with SharedKey, whose default here lists 16
  // bytes.
  SetCodec(CodecSettings(key.data(), 128, kStageAes, 0));
}

void GameConnection::Disconnect() {
  proxySocket_.Close();
  NetSocket::Close();
}

// The values are only stored here and are used by the next ConnectToServer; a connection already
// open is not affected. The fallback numbers repeat those in ConnectionProxySettings, so change
// both together.
void GameConnection::LoadProxySettings(const std::string& iniPath) {
  const platform::IniFile ini = platform::IniFile::Load(std::string_view(iniPath));
  proxy_.need = ini.GetInt("PROXY", "Need", 0);
  proxy_.port = ini.GetInt("PROXY", "Port", 1080);
  proxy_.type = ini.GetInt("PROXY", "Sock", 3);
  proxy_.host = ini.GetString("PROXY", "Host", "", kProxyTextBuffer);
  proxy_.user = ini.GetString("PROXY", "User", "", kProxyTextBuffer);
  proxy_.password = ini.GetString("PROXY", "pwd", "", kProxyTextBuffer);
}

bool GameConnection::ConnectToServer(const std::string& name, const std::string& host, int32_t port,
                                     bool& proxyFailed) {
  // The earlier connection ends before anything is checked, so even a call refused for its port
  // leaves the client disconnected.
  NetSocket::Close();
  proxyFailed = false;
  StartOptions options;
  options.ownerThread = notifyThread_;
  options.startMode = kSendGreeting;
  options.greeting = kGreetingText;
  options.firstDataWaitMs = kFirstDataWaitMs;
  // Checked before the narrowing below, because 65536 would otherwise become port 0. A refused
  // port is not a proxy failure, so proxyFailed stays false.
  if (port <= 0 || port > 0xFFFF) return false;
  const auto port16 = static_cast<uint16_t>(port);

  bool connected = false;
  if (proxy_.need != 0) {
    // The target host and port go to the proxy, and this thread waits for the tunnel. Only a
    // failure here sets proxyFailed; if Attach fails afterwards, the caller gets a plain false.
    if (!proxySocket_.ConnectBlocking(host, port, proxy_.type, proxy_.host, proxy_.port,
                                      proxy_.user.c_str(), proxy_.password.c_str(),
                                      kProxyConnectTimeoutS)) {
      proxyFailed = true;
      return false;
    }
    // From here the socket is the connection's, closed once by its Close.
    connected = Attach(proxySocket_.Detach(), options, host, port16);
  } else {
    connected = Connect(host, port16, kConnectTimeoutS, options);
  }
  // Name, host and port describe the last server that was reached; a failed attempt leaves them as
  // they were.
  if (connected) {
    serverPort_ = port;
    serverName_ = name;
    serverHost_ = host;
  }
  return connected;
}

// Request multiplies the result by 1000, so entering a table may wait 30000 ms. REQ_GAME_RUNNING
// and REQ_ASK_LEAVE are both sent while the frame is closing, where a long wait would hold the
// window open; in a random-seat room the two can add up to 10 seconds.
uint32_t GameConnection::GetRequestTimeout(int32_t code) const {
  switch (code) {
    case REQ_ENTER_TABLE: return 30;
    case REQ_CHECK_VERSION: return 15;
    case REQ_ASK_LEAVE:
    case REQ_GAME_RUNNING: return 5;
    default: return 10;
  }
}

void GameConnection::GetAnswerText(std::string& text, int32_t answerCode) const {
  if (const char* known = FindAnswerText(answerCode)) text = known;
}

bool GameConnection::Request(std::string& text, int32_t code, std::span<const uint8_t> body,
                             RequestAnswer& answer, bool wait) {
  // Cleared first, so a caller that reuses its answer never sees the data of an earlier request
  // after a failure.
  answer.data.clear();
  if (!IsConnected()) {
    answer.code = ANS_DISCONNECTED;
    text = kTextDisconnected;
    return false;
  }
  // The source record names the socket and tells the server side of the exchange whether a reply
  // is expected; it has to agree with `wait`, which below decides whether the reply is read.
  SourceRecord source;
  source.socket = GetSocket();
  source.wantsResponse = wait ? 1 : 0;
  MessageRecord request;
  request.header.code = code;
  request.data.assign(body.begin(), body.end());

  const uint32_t start = platform::GetTickCount();
  MessageRecord reply;
  RequestOptions options;
  options.timeoutMs = GetRequestTimeout(code) * 1000;
  options.forceChecksum = true;
  const RequestStatus status = NetSocket::Request(source, request, &reply, options);
  if (status == RequestStatus::TimedOut) {
    answer.code = ANS_TIMEOUT;
    text = kTextTimedOut;
    return false;
  }
  if (status == RequestStatus::Failed) {
    text = kTextSendFailed;
    return false;
  }
  if (wait) {
    // A negative tick difference is raised to 0 before the cast, since -1 would become 4294967295
    // and spoil both the total and the longest time. Requests that time out or fail return earlier
    // and are not counted.
    const auto elapsed = static_cast<uint32_t>(std::max(0, platform::TickDiff(platform::GetTickCount(), start)));
    latencyTotalMs_ += elapsed;
    ++latencyCount_;
    latencyLongestMs_ = std::max(latencyLongestMs_, elapsed);
    answer.code = reply.header.code;
    answer.data = std::move(reply.data);
  } else {
    // Nothing was received, so 0 stands for "sent" and callers must not read it as the server's
    // verdict.
    answer.code = 0;
  }
  GetAnswerText(text, answer.code);
  return true;
}

SeatIds GameConnection::OwnSeat() const {
  return SeatIds{app_.GetUserId(), app_.GetRoomId(), app_.GetTableNo(), app_.GetChairNo()};
}

// The text and the answer are dropped, so a caller learns that sending failed but not why.
bool GameConnection::SendWithoutWaiting(int32_t code, std::span<const uint8_t> body) {
  std::string text;
  RequestAnswer answer;
  return Request(text, code, body, answer, false);
}

// With client 3.2, a server at 4.0 sets requiredMajor to 4 and one at 3.5 sets requiredMinor to 5.
// A server at 3.1 or 2.9 is behind the client and gives the updating text. The two outputs are
// written only in their own case, so the caller must give them starting values.
bool GameConnection::CheckVersion(std::string& text, int32_t& requiredMajor, int32_t& requiredMinor) {
  RequestAnswer answer;
  VersionAnswer version;
  // Any failure to get a readable version, including a time-out, ends in the busy text, which
  // replaces the one Request chose.
  if (!Request(text, REQ_CHECK_VERSION, {}, answer, true) || answer.data.empty() ||
      !ReadRecord(std::span<const uint8_t>(answer.data), version)) {
    text = kServerBusyText;
    return false;
  }
  const int32_t major = app_.GetClientVersionMajor();
  const int32_t minor = app_.GetClientVersionMinor();
  if (version.Major == major && version.Minor == minor) return true;
  if (version.Major > major) {
    text = "您的游戏程序太旧了,必须下载新的程序才能玩游戏。";
    requiredMajor = version.Major;
  } else if (version.Major < major) {
    text = kServiceUpdatingText;
  } else if (version.Minor > minor) {
    text = "您的游戏程序需要更新。";
    requiredMinor = version.Minor;
  } else {
    text = kServiceUpdatingText;
  }
  return false;
}

// Fails when the application holds no record for its own user id; `out` is then left in its
// default state, not half filled.
bool GameConnection::FillEnterRequest(EnterRequest& out) {
  out = EnterRequest{};
  const PlayerRecord* own = app_.FindUserRecord(app_.GetUserId());
  if (own == nullptr) return false;
  out.UserId = own->UserId;
  out.Flags = own->Flags;
  out.GameId = app_.GetGameId();
  out.RoomId = app_.GetRoomId();
  out.TableNo = app_.GetTableNo();
  out.Chair = app_.GetChairNo();
  SetRecordText(out.MachineId, GetMachineUniqueId());
  out.LookerOn = app_.IsLookerOn() ? 1 : 0;
  out.EnterOption = app_.GetEnterOption();
  out.EnterParam = app_.GetEnterParam();
  return true;
}

bool GameConnection::FillOwnWireRecord(PlayerWireRecord& out) {
  out = PlayerWireRecord{};
  const PlayerRecord* own = app_.FindUserRecord(app_.GetUserId());
  if (own == nullptr) return false;
  PlayerRecordToWire(out, *own);
  return true;
}

void GameConnection::CopyToEnterAnswerBuffer(std::span<const uint8_t> data) {
  const std::span<uint8_t> buffer = app_.GetEnterAnswerBuffer();
  const size_t n = std::min(buffer.size(), data.size());
  // An answer of 300 bytes for a 200-byte buffer is logged and its first 200 bytes are kept. A
  // shorter answer overwrites only the front, and the rest of the buffer keeps its earlier bytes.
  if (n < data.size()) GameLog("Enter answer of %zu bytes cut to the %zu the client keeps", data.size(), n);
  // The test keeps memcpy from being called with the null pointer an empty span may hold.
  if (n > 0) std::memcpy(buffer.data(), data.data(), n);
}

void GameConnection::StoreEnterAnswer(std::span<const uint8_t> data) {
  if (!data.empty()) CopyToEnterAnswerBuffer(data);
}

// Both records are built before anything is sent, so a missing own record ends here with the text
// for ANS_NO_OBJECT. A reply with any code but ANS_ENTER_OK also fails, and the text is then the
// one Request found for it.
bool GameConnection::EnterTable(std::string& text) {
  EnterRequest request;
  PlayerWireRecord wire;
  if (!FillEnterRequest(request) || !FillOwnWireRecord(wire)) {
    text = FindAnswerText(ANS_NO_OBJECT);
    return false;
  }
  std::vector<uint8_t> body = Body(request);
  // A random-seat room expects the player's wire record directly behind the enter request in the
  // same body.
  if (app_.IsRandomSeatRoom()) {
    const std::vector<uint8_t> own = Body(wire);
    body.insert(body.end(), own.begin(), own.end());
  }
  RequestAnswer answer;
  if (!Request(text, REQ_ENTER_TABLE, body, answer, true) || answer.code != ANS_ENTER_OK) return false;
  // Data in a successful answer marks a game already under way. A player then resumes it, while a
  // looker-on gets the data but is not flagged as resuming.
  if (!answer.data.empty()) {
    app_.SetResumedGame(!app_.IsLookerOn());
    StoreEnterAnswer(answer.data);
  } else {
    app_.SetResumedGame(false);
  }
  return true;
}

bool GameConnection::SendReady(std::string& text) {
  text.clear();
  RequestAnswer answer;
  return Request(text, REQ_PLAYER_READY, Body(SeatRequest{OwnSeat(), {}}), answer, false);
}

// Target fields name who leaves and Own fields name who asks, both at this client's table. NotSelf
// becomes 1 when the two differ, as when GameFrame reports another player's departure.
LeaveRequest GameConnection::MakeLeaveRequest(int32_t userId, int32_t chair) const {
  LeaveRequest request;
  request.TargetUserId = userId;
  request.RoomId = app_.GetRoomId();
  request.TableNo = app_.GetTableNo();
  request.TargetChair = chair;
  request.NotSelf = userId != app_.GetUserId() ? 1 : 0;
  request.OwnTableNo = app_.GetTableNo();
  request.OwnChair = app_.GetChairNo();
  request.OwnUserId = app_.GetUserId();
  SetRecordText(request.MachineId, GetMachineUniqueId());
  return request;
}

bool GameConnection::LeaveTable(int32_t userId, int32_t chair) {
  const LeaveRequest request = MakeLeaveRequest(userId, chair);
  return SendWithoutWaiting(REQ_LEAVE_TABLE, Body(request));
}

// False means the user may go, and it also covers a request that failed or timed out, so a silent
// server cannot keep the user at the table.
bool GameConnection::AskToLeave(std::string& text, int32_t userId, int32_t chair) {
  text.clear();
  const LeaveRequest request = MakeLeaveRequest(userId, chair);
  RequestAnswer answer;
  if (!Request(text, REQ_ASK_LEAVE, Body(request), answer, true)) return false;
  if (answer.code == ANS_KEEP_PLAYING) {
    text = "生命不息，战斗不止，请继续游戏。\r\n(如果有玩家长时间不活动，请您等待2分钟后再退出)";
    return true;
  }
  if (answer.code == ANS_MUST_WAIT) {
    // A reply without its seconds word reads as 0 rather than past its end.
    const int32_t seconds = answer.data.size() >= 4 ? LoadLEInt32(answer.data.data()) : 0;
    text = platform::Format("系统已经为您分配了随机桌位，\r\n\r\n必须再等 %d 秒钟才能离开。", seconds);
    return true;
  }
  return false;
}

// False also stands for no reply, in which case GameFrame::Close goes on without asking the user.
// The room options are taken from the first four bytes whatever the answer code is.
bool GameConnection::QueryGameRunning() {
  std::string text;
  RequestAnswer answer;
  if (!Request(text, REQ_GAME_RUNNING, Body(SeatRequest{OwnSeat(), {}}), answer, true)) return false;
  if (answer.data.size() >= 4) app_.SetRoomOptions(LoadLEInt32(answer.data.data()));
  return answer.code == ANS_GAME_RUNNING;
}

bool GameConnection::ResyncGameData() {
  std::string text;
  RequestAnswer answer;
  if (!Request(text, REQ_RESYNC_GAME, Body(SeatRequest{OwnSeat(), {}}), answer, true)) return false;
  if (answer.code != ANS_RESYNC_OK || answer.data.empty()) return false;
  // Reuses the buffer of the enter answer, so the resynced state overwrites what EnterTable stored
  // there.
  CopyToEnterAnswerBuffer(answer.data);
  return true;
}

bool GameConnection::SendChatRequest(int32_t code, std::string_view text) {
  ChatRequest request;
  request.Seat = OwnSeat();
  SetRecordText(request.MachineId, GetMachineUniqueId());
  SetRecordText(request.Text, text);
  return SendWithoutWaiting(code, Body(request));
}

bool GameConnection::SendChat(std::string_view text) { return SendChatRequest(REQ_CHAT, text); }

bool GameConnection::SendChatNoEcho(std::string_view text) {
  return SendChatRequest(REQ_CHAT_NO_ECHO, text);
}

bool GameConnection::CallPlayer(int32_t userId) {
  CallPlayerRequest request;
  request.Seat = OwnSeat();
  request.CalledUserId = userId;
  request.CalledChair = app_.GetUserChair(userId);
  return SendWithoutWaiting(REQ_CALL_PLAYER, Body(request));
}

bool GameConnection::SendTableValue(int32_t value) {
  TableValueRequest request;
  request.Seat = OwnSeat();
  request.Value = value;
  return SendWithoutWaiting(REQ_TABLE_VALUE, Body(request));
}

// A total of 250 ms over 3 answers gives 83, as the division drops the remainder; no answers give
// 0 instead of a division by zero. Both figures are capped while still unsigned, before the cast
// to a signed field.
bool GameConnection::SendLatencyStats() {
  const uint32_t average = latencyCount_ > 0 ? latencyTotalMs_ / latencyCount_ : 0;
  LatencyReport report;
  report.UserId = app_.GetUserId();
  report.AverageMs = static_cast<int32_t>(std::min(average, LatencyReport::kMaxReportedMs));
  report.LongestMs = static_cast<int32_t>(std::min(latencyLongestMs_, LatencyReport::kMaxReportedMs));
  // The counters restart before sending, so each report covers only the time since the previous
  // call, even if this one cannot be sent.
  latencyTotalMs_ = 0;
  latencyCount_ = 0;
  latencyLongestMs_ = 0;
  return SendWithoutWaiting(REQ_LATENCY_STATS, Body(report));
}
