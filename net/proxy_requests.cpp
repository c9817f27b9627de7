/*
 * Builds the handshake messages as plain byte sequences, without touching a socket, and works out
 * how long a SOCKS5 reply is. Where a length byte cannot hold a field the result is empty, which
 * the sender has to treat as a refusal.
 */
#include "net/proxy_requests.h"

#include "net/base64_coder.h"

namespace {

void PutBytes(std::vector<uint8_t>& out, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  out.insert(out.end(), p, p + size);
}

void PutText(std::vector<uint8_t>& out, const std::string& s) { PutBytes(out, s.data(), s.size()); }

}  // namespace

std::vector<uint8_t> Socks4Request(uint8_t command, uint16_t port, uint32_t address,
                                   const std::string& name) {
  std::vector<uint8_t> out{4, command};
  // Already in network order, so the two bytes go out as they lie in memory; SOCKS4 puts the port
  // before the address, SOCKS5 after it.
  PutBytes(out, &port, 2);
  if (address != 0 || name.empty()) {  // a BIND may name no peer: 0.0.0.0
    PutBytes(out, &address, 4);
    out.push_back(0);
    return out;
  }
  // 0.0.0.1 tells the proxy that the name follows the user id.
  const uint8_t marker[] = {0, 0, 0, 1, 0};
  PutBytes(out, marker, sizeof marker);
  PutText(out, name);
  out.push_back(0);
  return out;
}

std::vector<uint8_t> Socks5Greeting(bool withCredentials) {
  // Version 5, the count of methods, then the methods: 2 is user and password, 0 is none, so the
  // proxy may still skip the login.
  if (withCredentials) return {5, 2, 2, 0};
  return {5, 1, 0};
}

std::vector<uint8_t> Socks5Credentials(const std::string& user, const std::string& password) {
  if (!FitsLengthByte(user) || !FitsLengthByte(password)) return {};
  std::vector<uint8_t> out{1, static_cast<uint8_t>(user.size())};
  PutText(out, user);
  out.push_back(static_cast<uint8_t>(password.size()));
  PutText(out, password);
  return out;
}

std::vector<uint8_t> Socks5Request(uint8_t command, uint16_t port, uint32_t address,
                                   const std::string& name) {
  std::vector<uint8_t> out{5, command, 0};
  // An address wins over a name; a zero address with a name sends type 3 and leaves the lookup to
  // the proxy.
  if (address != 0 || name.empty()) {
    out.push_back(1);
    PutBytes(out, &address, 4);
  } else {
    if (!FitsLengthByte(name)) return {};
    out.push_back(3);
    out.push_back(static_cast<uint8_t>(name.size()));
    PutText(out, name);
  }
  PutBytes(out, &port, 2);
  return out;
}

size_t Socks5ReplyLength(const uint8_t* head) {
  switch (head[3]) {
    case 1: return 10;             // IPv4
    // Four head bytes, the length byte and two port bytes make 7: an 11-byte name gives 18.
    case 3: return head[4] + 7u;   // name: length byte, name, port
    case 4: return 22;             // IPv6
    default: return 0;
  }
}

std::string HttpConnectRequest(const std::string& host, int port, bool withCredentials,
                               const std::string& user, const std::string& password) {
  std::string target = host + ":" + std::to_string(port);
  std::string out = "CONNECT " + target + " HTTP/1.1\r\nHost: " + target + "\r\n";
  if (withCredentials) {
    std::string pair = user + ":" + password;
    std::vector<uint8_t> b64 =
        Base64Coder::EncodeBytes(reinterpret_cast<const uint8_t*>(pair.data()), pair.size());
    out += "Proxy-Authorization: Basic ";
    out.append(b64.begin(), b64.end());
    out += "\r\n";
  }
  out += "\r\n";
  return out;
}
