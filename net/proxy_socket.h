#pragma once
// A socket that opens its connection through a proxy: SOCKS4, SOCKS4A, SOCKS5
// (optionally with user name and password) or HTTP CONNECT (optionally with
// Basic credentials). The handshake runs as a step machine on the socket's
// notifications and stays hidden from the user: Send and Receive fail as if
// they would block until it is over. Completion calls the socket's own OnSend
// with 0 while no operation runs any more; failure sets the error code, closes
// the socket and calls ProxyOperationFailed.
//
// A SOCKS proxy can also listen for one connection on the user's behalf
// (BIND): ListenThroughProxy asks for it, ListenFinished names the address
// the proxy listens on, and OnAccept(0) says that the expected peer has
// connected; AcceptConnection then hands the tunnel to the socket that serves
// the peer.

#include <netinet/in.h>

#include <cstdint>
#include <string>
#include <vector>

#include "net/async_socket.h"

enum ProxyType : int32_t {
  kProxyNone = 0,
  kProxySocks4 = 1,
  kProxySocks4A = 2,
  kProxySocks5 = 3,
  kProxyHttp = 4,
};

enum ProxyError : int32_t {
  kProxyOk = 0,
  kProxyConnectFailed = 1,     // the connection to the proxy could not be made
  kProxyHandshakeFailed = 2,   // refused or malformed reply, short send, receive error
  kProxySocks5Version = 3,     // the method reply is not version 5
  kProxySocks5Method = 4,      // neither "no authentication" nor "user and password"
  kProxySocks5AuthFailed = 5,  // credentials refused, unreadable, or too long to send
  kProxySocks5NeedsAuth = 6,   // the proxy wants credentials and none were given
  kProxySocks4Name = 7,        // SOCKS4 cannot carry a name that does not resolve
};

struct ProxySettings {
  int32_t type = kProxyNone;
  std::string host;
  int32_t port = 0;
  std::string user;
  std::string password;
  int32_t withCredentials = 0;
};

class ProxySocket : public AsyncSocket {
 public:
  enum Operation : int32_t { kIdle = 0, kConnecting = 1, kListening = 2 };

  void SetProxy(int32_t type, const std::string& host, int32_t port);
  void SetProxyWithCredentials(int32_t type, const std::string& host, int32_t port,
                               const std::string& user, const std::string& password);
  // True when the connect is started (or done). A target name that does not
  // resolve here is passed to the proxy to resolve (SOCKS4A, SOCKS5, HTTP).
  virtual bool ConnectHost(const std::string& host, int port);
  virtual bool ConnectAddr(const sockaddr_in& address);
  // Asks a SOCKS proxy to listen for one connection from `address` (network
  // byte order; 0 for any). Without a SOCKS proxy there is nothing to ask:
  // false with error 1.
  virtual bool ListenThroughProxy(uint32_t address);
  // A plain listen, backlog 5.
  virtual bool Listen();
  // The connection of a finished BIND (the tunnel itself, handed over) or,
  // without a proxy, one that waits on the listening socket.
  virtual bool AcceptConnection(AsyncSocket& socket);

  int Send(const void* data, int size) override;
  int Receive(void* data, int size) override;
  void Close() override;

  int32_t ErrorCode() const { return error_; }
  int32_t CurrentOperation() const { return operation_; }

 protected:
  void OnConnect(int error) override;
  void OnReceive(int error) override;
  virtual void ProxyOperationFailed(int32_t operation) = 0;
  // Where the proxy listens for a BIND (network byte order).
  virtual void ListenFinished(uint32_t address, uint16_t port) = 0;

 private:
  enum class Read { Complete, Pending, Failed };

  bool StartProxyConnect(int32_t operation);
  uint8_t Command() const;
  // A SOCKS5 request reply: five bytes, then the rest by its address type.
  Read ReadSocks5Reply();
  void SendFirstRequest();
  // Sends the whole request or fails with `failCode`; false after a failure.
  bool SendRequest(const std::vector<uint8_t>& bytes, int32_t failCode);
  void SendSocks5Request();
  // Reads towards the expected reply length.
  Read ReadReply();
  void ExpectReply(size_t length);
  void ResetReceive();
  void Fail(int32_t code);
  void Complete();
  void Accepted();

  void OnSocks4Reply();
  void OnSocks5Reply();
  void OnHttpReply();

  std::string targetHost_;
  std::vector<uint8_t> reply_;
  size_t expected_ = 0;
  size_t received_ = 0;
  std::string httpReply_;
  int32_t step_ = 0;
  int32_t operation_ = kIdle;
  uint16_t targetPort_ = 0;     // network byte order
  uint32_t targetAddress_ = 0;  // network byte order; 0: the proxy resolves the name
  int32_t error_ = kProxyOk;
  ProxySettings settings_;
};
