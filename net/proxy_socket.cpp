/*
 * Opens a TCP connection through a SOCKS or HTTP proxy, or asks a SOCKS proxy to listen for one
 * peer, by connecting to the proxy and running its handshake inside the socket's notifications.
 * operation_ says what is under way and step_ which reply is awaited; OnConnect sends the first
 * request and OnReceive reads the replies as their bytes arrive. The handshake ends in Complete,
 * Accepted or Fail, which return operation_ to idle. Until then Send and Receive refuse the
 * caller, while the handshake itself uses the AsyncSocket calls directly.
 */
#include "net/proxy_socket.h"

#include <arpa/inet.h>

#include <cstring>

#include "net/proxy_requests.h"
#include "net/resolve_address.h"
#include "net/socket_error.h"

namespace {

// A proxy that sends more than this before its empty line is not answering
// a CONNECT.
constexpr size_t kMaxHttpReply = 8192;

constexpr char kHttpPrefix[] = "HTTP/";
constexpr size_t kHttpPrefixLength = sizeof kHttpPrefix - 1;

bool EndsWith(const std::string& s, const char* tail, size_t n) {
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// The status line must read "HTTP/... 2xx": a blank, then a '2'.
bool IsSuccessStatusLine(const std::string& line) {
  size_t blank = line.find(' ');
  return blank != std::string::npos && blank + 1 < line.size() && line[blank + 1] == '2';
}

}  // namespace

void ProxySocket::SetProxy(int32_t type, const std::string& host, int32_t port) {
  // A fresh record drops the credentials of an earlier proxy, so they are not sent to this one.
  settings_ = ProxySettings{};
  settings_.type = type;
  settings_.host = host;
  settings_.port = port;
}

void ProxySocket::SetProxyWithCredentials(int32_t type, const std::string& host, int32_t port,
                                          const std::string& user, const std::string& password) {
  SetProxy(type, host, port);
  settings_.user = user;
  settings_.password = password;
  settings_.withCredentials = 1;
}

bool ProxySocket::ConnectHost(const std::string& host, int port) {
  error_ = kProxyOk;
  sockaddr_in target{};
  if (ResolveAddress(host, static_cast<uint16_t>(port), target)) {
    bool started = ConnectAddr(target);
    // ConnectAddr clears targetHost_, so the name is set after it; a SOCKS request still goes by
    // the address, which wins when it is not zero.
    targetHost_ = host;  // HTTP names the host as the user gave it
    return started;
  }
  // The name did not resolve here. A plain SOCKS4 request carries an address alone, and without a
  // proxy nobody else can look the name up; the other types pass it on with address 0.
  if (settings_.type == kProxyNone || settings_.type == kProxySocks4) {
    if (settings_.type == kProxySocks4) error_ = kProxySocks4Name;
    SetLastSocketError(kSocketErrorInvalid);
    return false;
  }
  targetHost_ = host;
  targetPort_ = htons(static_cast<uint16_t>(port));
  targetAddress_ = 0;
  return StartProxyConnect(kConnecting);
}

bool ProxySocket::ConnectAddr(const sockaddr_in& address) {
  error_ = kProxyOk;
  if (settings_.type == kProxyNone) return AsyncSocket::Connect(address);
  targetHost_.clear();
  targetPort_ = address.sin_port;
  targetAddress_ = address.sin_addr.s_addr;
  return StartProxyConnect(kConnecting);
}

bool ProxySocket::ListenThroughProxy(uint32_t address) {
  error_ = kProxyOk;
  if (settings_.type != kProxySocks4 && settings_.type != kProxySocks4A &&
      settings_.type != kProxySocks5) {
    // No proxy, or one (HTTP) that only connects.
    error_ = kProxyConnectFailed;
    SetLastSocketError(kSocketErrorInvalid);
    return false;
  }
  targetHost_.clear();
  targetPort_ = 0;
  targetAddress_ = address;
  return StartProxyConnect(kListening);
}

bool ProxySocket::Listen() {
  error_ = kProxyOk;
  return AsyncSocket::Listen();
}

bool ProxySocket::AcceptConnection(AsyncSocket& socket) {
  error_ = kProxyOk;
  if (settings_.type == kProxyNone) return AsyncSocket::Accept(socket);
  // After a BIND the connection to the proxy itself becomes the peer's, so nothing is accepted
  // separately: once idle with an open handle, the descriptor moves to the given socket and this
  // object gives it up.
  if (operation_ != kIdle || Handle() < 0) {
    SetLastSocketError(kSocketErrorWouldBlock);  // the peer has not come yet
    return false;
  }
  socket.Attach(Detach());
  return true;
}

uint8_t ProxySocket::Command() const {
  return operation_ == kListening ? kProxyCommandBind : kProxyCommandConnect;
}

bool ProxySocket::StartProxyConnect(int32_t operation) {
  if (settings_.type == kProxySocks5 && settings_.withCredentials &&
      (!FitsLengthByte(settings_.user) || !FitsLengthByte(settings_.password))) {
    // Their length bytes would wrap: refuse before anything goes out.
    error_ = kProxySocks5AuthFailed;
    SetLastSocketError(kSocketErrorInvalid);
    return false;
  }
  sockaddr_in proxy{};
  // An empty host would mean "any address" to the lookup, not a proxy.
  if (settings_.host.empty() ||
      !ResolveAddress(settings_.host, static_cast<uint16_t>(settings_.port), proxy) ||
      !AsyncSocket::Connect(proxy)) {
    error_ = kProxyConnectFailed;
    return false;
  }
  // Set only once the connect has started: OnConnect looks for an operation under way at step 0
  // before it sends the first request.
  ResetReceive();
  step_ = 0;
  operation_ = operation;
  return true;
}

int ProxySocket::Send(const void* data, int size) {
  // The handshake owns the stream until it ends; bytes from the caller would land in the middle of
  // it.
  if (operation_ != kIdle) {
    SetLastSocketError(kSocketErrorWouldBlock);
    return -1;
  }
  return AsyncSocket::Send(data, size);
}

int ProxySocket::Receive(void* data, int size) {
  if (operation_ != kIdle) {
    SetLastSocketError(kSocketErrorWouldBlock);
    return -1;
  }
  return AsyncSocket::Receive(data, size);
}

void ProxySocket::Close() {
  ResetReceive();
  operation_ = kIdle;
  step_ = 0;
  AsyncSocket::Close();
}

void ProxySocket::OnConnect(int error) {
  if (error != 0) {
    if (operation_ != kIdle) error_ = kProxyConnectFailed;
    operation_ = kIdle;
    return;
  }
  // Idle means a direct connection; a step past 0 means the first request is already out and must
  // not go twice.
  if (operation_ == kIdle || step_ != 0) return;
  SendFirstRequest();
}

void ProxySocket::SendFirstRequest() {
  ResetReceive();
  std::vector<uint8_t> request;
  size_t replyLength = 0;
  switch (settings_.type) {
    case kProxySocks4:
    case kProxySocks4A:
      request = Socks4Request(Command(), targetPort_, targetAddress_, targetHost_);
      replyLength = 8;
      break;
    case kProxySocks5:
      request = Socks5Greeting(settings_.withCredentials != 0);
      replyLength = 2;
      break;
    case kProxyHttp: {
      std::string host = targetHost_;
      if (host.empty()) {
        char dotted[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &targetAddress_, dotted, sizeof dotted);
        host = dotted;
      }
      std::string text = HttpConnectRequest(host, ntohs(targetPort_), settings_.withCredentials != 0,
                                            settings_.user, settings_.password);
      request.assign(text.begin(), text.end());
      replyLength = 1;  // the reply is read a byte at a time, never past its end
      break;
    }
    default:
      break;  // an empty request fails below
  }
  // Fail has closed the socket and put step_ back to 0, so nothing may be set after a failed send.
  if (!SendRequest(request, kProxyHandshakeFailed)) return;
  step_ = 1;
  ExpectReply(replyLength);
}

bool ProxySocket::SendRequest(const std::vector<uint8_t>& bytes, int32_t failCode) {
  int size = static_cast<int>(bytes.size());
  // An empty request is how the builders refuse a field too long for its length byte. A partial
  // send counts as failure too, as the rest is not kept for later.
  if (size == 0 || AsyncSocket::Send(bytes.data(), size) != size) {
    Fail(failCode);
    return false;
  }
  return true;
}

void ProxySocket::SendSocks5Request() {
  ResetReceive();
  if (!SendRequest(Socks5Request(Command(), targetPort_, targetAddress_, targetHost_),
                   kProxyHandshakeFailed))
    return;
  step_ = 3;
  ExpectReply(5);  // then the rest, by its address type
}

void ProxySocket::OnReceive(int error) {
  if (operation_ == kIdle) return;
  if (error != 0 || step_ == 0) {
    Fail(kProxyHandshakeFailed);
    return;
  }
  switch (settings_.type) {
    case kProxySocks4:
    case kProxySocks4A: OnSocks4Reply(); break;
    case kProxySocks5: OnSocks5Reply(); break;
    case kProxyHttp: OnHttpReply(); break;
    default: Fail(kProxyHandshakeFailed); break;
  }
}

void ProxySocket::OnSocks4Reply() {
  Read r = ReadReply();
  if (r == Read::Pending) return;
  if (r == Read::Failed || reply_[0] != 0 || reply_[1] != 90) {
    Fail(kProxyHandshakeFailed);
    return;
  }
  if (operation_ == kConnecting) return Complete();
  if (step_ == 2) return Accepted();
  // The first reply of a BIND names where the proxy listens; an address of
  // 0 means the proxy's own.
  uint32_t address = 0;
  uint16_t port = 0;
  std::memcpy(&port, &reply_[2], 2);
  std::memcpy(&address, &reply_[4], 4);
  if (address == 0) {
    sockaddr_in peer{};
    if (!GetPeerName(peer)) return Fail(kProxyHandshakeFailed);
    address = peer.sin_addr.s_addr;
  }
  // The second reply, sent when the peer arrives, is set up before ListenFinished, so whatever
  // that call does finds the state ready.
  step_ = 2;
  ExpectReply(8);
  ListenFinished(address, port);
}

void ProxySocket::OnSocks5Reply() {
  if (step_ == 1) {
    Read r = ReadReply();
    if (r == Read::Pending) return;
    if (r == Read::Failed) return Fail(kProxyHandshakeFailed);
    if (reply_[0] != 5) return Fail(kProxySocks5Version);
    uint8_t method = reply_[1];
    if (method == 0) return SendSocks5Request();
    if (method != 2) return Fail(kProxySocks5Method);
    if (!settings_.withCredentials) return Fail(kProxySocks5NeedsAuth);
    ResetReceive();
    if (!SendRequest(Socks5Credentials(settings_.user, settings_.password), kProxySocks5AuthFailed))
      return;
    step_ = 2;
    ExpectReply(2);
    return;
  }
  if (step_ == 2) {
    Read r = ReadReply();
    if (r == Read::Pending) return;
    if (r == Read::Failed || reply_[1] != 0) return Fail(kProxySocks5AuthFailed);
    return SendSocks5Request();
  }
  Read r = ReadSocks5Reply();
  if (r == Read::Pending) return;
  if (r == Read::Failed) return Fail(kProxyHandshakeFailed);
  if (operation_ == kConnecting) return Complete();
  if (step_ == 4) return Accepted();
  // The first reply of a BIND names where the proxy listens. A name or an
  // IPv6 address gives no IPv4 address: 0, with the port all the same.
  uint32_t address = 0;
  uint16_t port = 0;
  if (reply_[3] == 1) std::memcpy(&address, &reply_[4], 4);
  // The port is the last two bytes for each address type: bytes 8 and 9 of a 10-byte IPv4 reply.
  std::memcpy(&port, &reply_[reply_.size() - 2], 2);
  step_ = 4;
  ExpectReply(5);
  ListenFinished(address, port);
}

ProxySocket::Read ProxySocket::ReadSocks5Reply() {
  for (;;) {
    Read r = ReadReply();
    if (r != Read::Complete) return r;
    // expected_ tells the two phases apart, also when a pending read resumes here: 5 is the head,
    // and a full length is at least 7. An IPv4 reply raises it to 10 with received_ still 5, so
    // the loop reads the other 5 bytes.
    if (expected_ != 5) return Read::Complete;
    if (reply_[0] != 5 || reply_[1] != 0) return Read::Failed;
    size_t total = Socks5ReplyLength(reply_.data());
    if (total == 0) return Read::Failed;
    expected_ = total;  // the five bytes read stay at the front
    reply_.resize(total);
  }
}

void ProxySocket::OnHttpReply() {
  for (;;) {
    ExpectReply(1);
    Read r = ReadReply();
    if (r == Read::Pending) return;
    if (r == Read::Failed) return Fail(kProxyHandshakeFailed);
    httpReply_.push_back(static_cast<char>(reply_[0]));
    size_t n = httpReply_.size();
    if (n > kMaxHttpReply) return Fail(kProxyHandshakeFailed);
    // Checked as the bytes come: after "HTT" n is 3 and three characters are compared, so another
    // protocol is refused at its first wrong byte.
    if (n <= kHttpPrefixLength && httpReply_.compare(0, n, kHttpPrefix, n) != 0)
      return Fail(kProxyHandshakeFailed);
    // True once, when the first line break has just come in: "HTTP/1.1 200 OK" and its break make
    // n = 17, with the break found at 15. Later header lines are not judged.
    if (EndsWith(httpReply_, "\r\n", 2) && httpReply_.find("\r\n") == n - 2 &&
        !IsSuccessStatusLine(httpReply_.substr(0, n - 2)))
      return Fail(kProxyHandshakeFailed);
    if (EndsWith(httpReply_, "\r\n\r\n", 4)) return Complete();
  }
}

ProxySocket::Read ProxySocket::ReadReply() {
  // received_ outlives the call, so a reply split over notifications resumes: 3 of 8 bytes now,
  // then 5 are asked for. Asking for no more than is missing leaves the bytes behind the reply in
  // the socket for the caller.
  while (received_ < expected_) {
    int n = AsyncSocket::Receive(reply_.data() + received_, static_cast<int>(expected_ - received_));
    if (n > 0) {
      received_ += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && GetLastSocketError() == kSocketErrorWouldBlock) return Read::Pending;
    return Read::Failed;  // the proxy closed or the receive failed
  }
  return Read::Complete;
}

void ProxySocket::ExpectReply(size_t length) {
  expected_ = length;
  received_ = 0;
  reply_.assign(length, 0);
}

void ProxySocket::ResetReceive() {
  reply_.clear();
  expected_ = received_ = 0;
  httpReply_.clear();
}

void ProxySocket::Fail(int32_t code) {
  error_ = code;
  // Saved because Close sets operation_ to idle; the handler still learns what failed, and error_
  // holds the reason.
  int32_t operation = operation_;
  Close();
  ProxyOperationFailed(operation);
}

void ProxySocket::Complete() {
  // Idle comes before the signal, so that a handler may call Send and Receive at once.
  ResetReceive();
  operation_ = kIdle;
  step_ = 0;
  OnSend(0);  // the completion signal
}

void ProxySocket::Accepted() {
  ResetReceive();
  operation_ = kIdle;
  step_ = 0;
  OnAccept(0);  // the expected peer is connected through the proxy
}
