/*
 * Keeps the last socket error in a thread-local variable, so threads do not overwrite each
 * other's, and maps errno values to WinSock numbers.
 */
#include "net/socket_error.h"

#include <cerrno>

namespace {

thread_local int lastError = 0;

}  // namespace

void SetLastSocketError(int error) { lastError = error; }

int GetLastSocketError() { return lastError; }

int SocketErrorFromErrno(int err) {
  switch (err) {
    case EAGAIN:
    case EINPROGRESS:
      return kSocketErrorWouldBlock;
    case EINVAL:
      return kSocketErrorInvalid;
    case ETIMEDOUT:
      return kSocketErrorTimedOut;
    case ECONNREFUSED:
      return kSocketErrorRefused;
    case ECONNRESET:
    case EPIPE:
      return kSocketErrorReset;
    case ENOTCONN:
      return kSocketErrorNotConnected;
    default:
      // EACCES, for example, is 13 on Linux and becomes 10013.
      return 10000 + err;
  }
}
