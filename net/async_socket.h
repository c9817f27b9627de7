#pragma once
// A non-blocking IPv4 stream socket that reports its progress through
// notifications, for code that runs a protocol step by step on one thread.
// PumpEvents waits for the socket with poll and delivers what happened:
// OnConnect when a started connect ends, then one OnSend as the socket
// becomes writable, OnReceive whenever data (or the peer's close) waits, and
// OnAccept while a listening socket has a connection to take.
// Failures leave their number in the thread's last socket error.

#include <netinet/in.h>

class AsyncSocket {
 public:
  AsyncSocket() = default;
  virtual ~AsyncSocket();
  AsyncSocket(const AsyncSocket&) = delete;
  AsyncSocket& operator=(const AsyncSocket&) = delete;

  // A fresh socket (any port); an open one is closed first.
  bool Create();
  // Starts the connect; true when it is under way or done.
  bool Connect(const sockaddr_in& address);
  // Listens with a backlog of 5 on the socket's (any) port.
  bool Listen();
  // The local address the socket is bound to (network byte order).
  bool GetSockName(sockaddr_in& address) const;
  // The peer of a connected socket (network byte order).
  bool GetPeerName(sockaddr_in& address) const;
  // Takes a waiting connection of a listening socket into `socket`, which
  // closes what it held first; false (10035) when none waits.
  bool Accept(AsyncSocket& socket);
  // Takes over a connected descriptor; an open one is closed first.
  void Attach(int fd);
  // -1 on failure (10035 when it would block).
  virtual int Send(const void* data, int size);
  // 0 when the peer has closed, -1 on failure (10035 when nothing waits).
  virtual int Receive(void* data, int size);
  virtual void Close();
  // Hands the descriptor over (still non-blocking); this object is closed
  // without closing it.
  int Detach();

  int Handle() const { return fd_; }

  // Waits up to `timeoutMs` for the socket and delivers its notifications.
  void PumpEvents(int timeoutMs);

 protected:
  virtual void OnConnect(int error) { (void)error; }
  virtual void OnSend(int error) { (void)error; }
  virtual void OnReceive(int error) { (void)error; }
  virtual void OnAccept(int error) { (void)error; }

 private:
  int fd_ = -1;
  bool connecting_ = false;
  bool connected_ = false;
  bool listening_ = false;
};
