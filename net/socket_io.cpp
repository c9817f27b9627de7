/*
 * Wraps the POSIX calls for non-blocking TCP sockets: creating or adopting one, connecting with a
 * wait, and moving bytes. Failures show in the return value, with the reason in the thread's last
 * socket error. A send or receive interrupted by a signal is repeated, but may still move fewer
 * bytes than asked.
 */
#include "net/socket_io.h"

#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "net/socket_error.h"

int CreateSocketHandle() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    SetLastSocketError(SocketErrorFromErrno(errno));
    return -1;
  }
  int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return fd;
}

bool PrepareConnectedSocket(int fd) {
  int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) {
    SetLastSocketError(SocketErrorFromErrno(errno));
    return false;
  }
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return true;
}

bool ConnectSocket(int fd, const sockaddr_in& address, int timeoutMs) {
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return true;
  // On a non-blocking socket, EINPROGRESS means the connect goes on in the background; the poll
  // below waits for its outcome.
  if (errno != EINPROGRESS) {
    SetLastSocketError(SocketErrorFromErrno(errno));
    return false;
  }
  pollfd p{fd, POLLOUT, 0};
  int ready;
  do {
    ready = poll(&p, 1, timeoutMs);
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0) {
    SetLastSocketError(kSocketErrorTimedOut);
    return false;
  }
  // A failed connect is writable too: the outcome is in SO_ERROR.
  int error = 0;
  socklen_t size = sizeof error;
  if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
    SetLastSocketError(SocketErrorFromErrno(error != 0 ? error : errno));
    return false;
  }
  return true;
}

ssize_t SendBytes(int fd, const void* data, size_t length) {
  ssize_t n;
  do {
    // MSG_NOSIGNAL makes a write to a closed connection fail with EPIPE, reported as 10054,
    // instead of raising SIGPIPE, which ends the process by default.
    n = send(fd, data, length, MSG_NOSIGNAL);
  } while (n < 0 && errno == EINTR);
  if (n < 0) SetLastSocketError(SocketErrorFromErrno(errno));
  return n;
}

ssize_t RecvBytes(int fd, void* buffer, size_t size) {
  ssize_t n;
  do {
    n = recv(fd, buffer, size, 0);
  } while (n < 0 && errno == EINTR);
  if (n < 0) SetLastSocketError(SocketErrorFromErrno(errno));
  return n;
}

void CloseSocket(int fd) {
  // A negative number is ignored, so an owner that has already closed its socket and stored -1 can
  // call this again.
  if (fd >= 0) close(fd);
}
