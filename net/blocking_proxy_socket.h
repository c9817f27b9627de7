#pragma once
// Opens a connection, directly or through a proxy, and waits for it with a
// time-out. The wait ends as soon as the tunnel is complete or has failed.
// Only this socket is polled, so the calling thread's queue is left as it was
// (a quit posted meanwhile still ends the thread's loop afterwards). When it
// returns true, Detach() hands the connected descriptor to its next owner.

#include <string>

#include "net/proxy_socket.h"

class BlockingProxySocket : public ProxySocket {
 public:
  // Proxy types 3 and 4 send credentials whenever `user` is given, even
  // empty; null means none. True when connected within `timeoutSeconds`.
  bool ConnectBlocking(const std::string& host, int port, int32_t proxyType,
                       const std::string& proxyHost, int32_t proxyPort, const char* user,
                       const char* password, int timeoutSeconds);

 protected:
  void OnConnect(int error) override;
  void OnSend(int error) override;
  void ProxyOperationFailed(int32_t operation) override;
  // Nothing waits for a BIND here.
  void ListenFinished(uint32_t /*address*/, uint16_t /*port*/) override {}

 private:
  enum class State { Waiting, Connected, Failed };
  State state_ = State::Waiting;
};
