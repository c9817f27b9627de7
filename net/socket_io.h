#pragma once
// The few POSIX socket calls the library makes, with WinSock error numbers
// recorded per thread. Sockets are non-blocking TCP over IPv4.

#include <netinet/in.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>

// A non-blocking, close-on-exec TCP socket with Nagle off, so the frames of a
// message are not held back by delayed acknowledgements; -1 on failure.
int CreateSocketHandle();
// Makes an existing connected socket (a proxy's) behave like one of ours.
bool PrepareConnectedSocket(int fd);
// Connects and waits at most `timeoutMs` for the connection to complete.
bool ConnectSocket(int fd, const sockaddr_in& address, int timeoutMs);
// One send or receive call: bytes moved, 0 for the peer's close on receive,
// -1 with the socket error set (10035 when it would block).
ssize_t SendBytes(int fd, const void* data, size_t length);
ssize_t RecvBytes(int fd, void* buffer, size_t size);
void CloseSocket(int fd);
