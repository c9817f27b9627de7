/*
 * Turns the notification-driven proxy connect into a single blocking call. ConnectBlocking chooses
 * the proxy, starts the connect and pumps events; the handlers run inside those pumps on the same
 * thread and move state_ out of Waiting, which ends the loop. Once Create has succeeded, each
 * failing path closes the socket.
 */
#include "net/blocking_proxy_socket.h"

#include <chrono>

bool BlockingProxySocket::ConnectBlocking(const std::string& host, int port, int32_t proxyType,
                                          const std::string& proxyHost, int32_t proxyPort,
                                          const char* user, const char* password,
                                          int timeoutSeconds) {
  switch (proxyType) {
    case kProxyNone:
      SetProxy(kProxyNone, "", 0);
      break;
    case kProxySocks4:
    case kProxySocks4A:
      // User and password are ignored for these two types.
      SetProxy(proxyType, proxyHost, proxyPort);
      break;
    case kProxySocks5:
    case kProxyHttp:
      if (user != nullptr)
        SetProxyWithCredentials(proxyType, proxyHost, proxyPort, user,
                                password != nullptr ? password : "");
      else
        SetProxy(proxyType, proxyHost, proxyPort);
      break;
    default:
      return false;
  }
  if (!Create()) return false;
  // An earlier call may have left another state here, and the loop below would then end at once.
  state_ = State::Waiting;
  if (!ConnectHost(host, port)) {
    Close();
    return false;
  }
  using Clock = std::chrono::steady_clock;
  // A steady clock keeps changes of the system time from stretching or cutting the wait.
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(timeoutSeconds);
  while (state_ == State::Waiting) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    // The cast rounds down, so 1500.7 ms left would wait 1500 and wake early; the extra
    // millisecond passes the deadline.
    PumpEvents(static_cast<int>(left.count()) + 1);
  }
  // The state decides, not the clock: a connection completed in the last pump still counts.
  if (state_ == State::Connected) return true;
  Close();
  return false;
}

void BlockingProxySocket::OnConnect(int error) {
  ProxySocket::OnConnect(error);
  if (error != 0) state_ = State::Failed;
}

void BlockingProxySocket::OnSend(int error) {
  // The base class acts first, so the test below sees the operation and handle it leaves behind.
  ProxySocket::OnSend(error);
  // Writable with no handshake left to run: the connection (direct, or the
  // tunnel's last step) is complete. Writable notifications during the
  // handshake change nothing.
  if (error == 0 && CurrentOperation() == kIdle && Handle() >= 0 && state_ == State::Waiting)
    state_ = State::Connected;
}

void BlockingProxySocket::ProxyOperationFailed(int32_t operation) {
  (void)operation;
  // Only records the failure; ConnectBlocking closes the socket after its loop ends.
  state_ = State::Failed;
}
