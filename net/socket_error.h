#pragma once
// The last socket error of the calling thread, in the WinSock numbers the
// library and its callers compare against.

constexpr int kSocketErrorInvalid = 10022;     // a bad argument or a name that does not resolve
constexpr int kSocketErrorWouldBlock = 10035;  // try again later
constexpr int kSocketErrorTimedOut = 10060;
constexpr int kSocketErrorRefused = 10061;
constexpr int kSocketErrorReset = 10054;
constexpr int kSocketErrorNotConnected = 10057;

void SetLastSocketError(int error);
int GetLastSocketError();
// The WinSock number for an errno value (10000 + errno for those it does not name).
int SocketErrorFromErrno(int err);
