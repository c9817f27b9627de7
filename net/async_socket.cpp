/*
 * Wraps one descriptor and three flags (connecting, connected, listening) that tell PumpEvents
 * what to poll for and which handler to call. Create comes before Connect or Listen, while Attach
 * brings in a descriptor that is already connected, as Accept does for its target. A pump acts on
 * one poll result at most, so a caller keeps pumping to make progress. Close and Detach clear the
 * flags, after which a pump returns at once.
 */
#include "net/async_socket.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

#include "net/socket_error.h"
#include "net/socket_io.h"

// An overriding Close is not run from here; a derived class with more to release needs its own
// destructor.
AsyncSocket::~AsyncSocket() { CloseSocket(fd_); }

bool AsyncSocket::Create() {
  Close();
  fd_ = CreateSocketHandle();
  return fd_ >= 0;
}

bool AsyncSocket::Connect(const sockaddr_in& address) {
  if (fd_ < 0) {
    SetLastSocketError(kSocketErrorInvalid);
    return false;
  }
  // On a non-blocking socket EINPROGRESS means the connect has started, so it counts as success.
  if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
      errno != EINPROGRESS) {
    SetLastSocketError(SocketErrorFromErrno(errno));
    return false;
  }
  // A connect that is done at once is reported by the next pump all the same.
  connecting_ = true;
  return true;
}

bool AsyncSocket::Listen() {
  if (fd_ < 0 || ::listen(fd_, 5) != 0) {
    SetLastSocketError(fd_ < 0 ? kSocketErrorInvalid : SocketErrorFromErrno(errno));
    return false;
  }
  listening_ = true;
  return true;
}

bool AsyncSocket::GetSockName(sockaddr_in& address) const {
  socklen_t size = sizeof address;
  return fd_ >= 0 && ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) == 0 &&
         address.sin_family == AF_INET;
}

bool AsyncSocket::GetPeerName(sockaddr_in& address) const {
  socklen_t size = sizeof address;
  return fd_ >= 0 && ::getpeername(fd_, reinterpret_cast<sockaddr*>(&address), &size) == 0 &&
         address.sin_family == AF_INET;
}

bool AsyncSocket::Accept(AsyncSocket& socket) {
  // The new descriptor does not inherit non-blocking mode from the listener on Linux, so it is
  // asked for here.
  int fd = fd_ < 0 || !listening_ ? -1 : ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd < 0) {
    // The state is tested again because accept4 was not called in that case and errno would be
    // stale.
    SetLastSocketError(fd_ < 0 || !listening_ ? kSocketErrorInvalid : SocketErrorFromErrno(errno));
    return false;
  }
  if (!PrepareConnectedSocket(fd)) {
    // No object owns the descriptor yet, so it is closed here; `socket` keeps what it held.
    CloseSocket(fd);
    return false;
  }
  socket.Attach(fd);
  return true;
}

void AsyncSocket::Attach(int fd) {
  // Close also clears the flags, so connected_ has to be set after it.
  Close();
  fd_ = fd;
  connected_ = fd >= 0;
}

int AsyncSocket::Send(const void* data, int size) {
  return static_cast<int>(SendBytes(fd_, data, static_cast<size_t>(size)));
}

int AsyncSocket::Receive(void* data, int size) {
  return static_cast<int>(RecvBytes(fd_, data, static_cast<size_t>(size)));
}

void AsyncSocket::Close() {
  CloseSocket(fd_);
  fd_ = -1;
  connecting_ = connected_ = listening_ = false;
}

int AsyncSocket::Detach() {
  int fd = fd_;
  fd_ = -1;
  connecting_ = connected_ = listening_ = false;
  return fd;
}

void AsyncSocket::PumpEvents(int timeoutMs) {
  if (fd_ < 0 || (!connecting_ && !connected_ && !listening_)) return;
  pollfd p{fd_, static_cast<short>(connecting_ ? POLLOUT : POLLIN), 0};
  int n;
  do {
    n = ::poll(&p, 1, timeoutMs);
  } while (n < 0 && errno == EINTR);
  // A time-out or a failed poll delivers nothing and leaves the flags as they were.
  if (n <= 0) return;
  if (connecting_) {
    // A failed connect is writable too: the outcome is in SO_ERROR.
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
    // Both flags are settled before the handler runs, so it may close the socket and that change
    // is seen below.
    connecting_ = false;
    connected_ = error == 0;
    if (error != 0) SetLastSocketError(SocketErrorFromErrno(error));
    OnConnect(error == 0 ? 0 : SocketErrorFromErrno(error));
    if (connected_) OnSend(0);  // unless the handler closed the socket
    return;
  }
  if (listening_) {
    OnAccept(0);
    return;
  }
  OnReceive(0);
}
