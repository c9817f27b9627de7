#pragma once
// The bytes a proxy tunnel sends. Ports and addresses are given, and written,
// in network byte order; a zero address with a name means the proxy resolves
// the name.

#include <cstdint>
#include <string>
#include <vector>

constexpr uint8_t kProxyCommandConnect = 1;
constexpr uint8_t kProxyCommandBind = 2;

// SOCKS4 (address) or SOCKS4A (name), with an empty user id.
std::vector<uint8_t> Socks4Request(uint8_t command, uint16_t port, uint32_t address,
                                   const std::string& name);

std::vector<uint8_t> Socks5Greeting(bool withCredentials);
// Empty when the user or the password does not fit its length byte.
std::vector<uint8_t> Socks5Credentials(const std::string& user, const std::string& password);
// Empty when the name does not fit its length byte.
std::vector<uint8_t> Socks5Request(uint8_t command, uint16_t port, uint32_t address,
                                   const std::string& name);
// The whole length of a SOCKS5 request reply from its first five bytes; 0 for
// an address type the reply cannot carry.
size_t Socks5ReplyLength(const uint8_t* head);

// "CONNECT host:port", with "Proxy-Authorization: Basic" when credentials are given.
std::string HttpConnectRequest(const std::string& host, int port, bool withCredentials,
                               const std::string& user, const std::string& password);

// A field that fits a one-byte length.
inline bool FitsLengthByte(const std::string& s) { return s.size() <= 255; }
