/*
 * Turns a host and port into an IPv4 socket address, taking the cases that need no lookup first:
 * an empty host becomes the any-address and dotted text is parsed in place. What remains goes to a
 * replacement resolver if one is set, otherwise to getaddrinfo. Both give the address in network
 * byte order, so it is stored unswapped.
 */
#include "net/resolve_address.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <cstring>
#include <mutex>

#include "net/socket_error.h"

namespace {

constexpr size_t kMaxHostLength = 127;

std::mutex resolverLock;
NameResolver testResolver;

std::optional<uint32_t> SystemLookup(const std::string& name) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return std::nullopt;
  uint32_t address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
  freeaddrinfo(found);
  return address;
}

std::optional<uint32_t> Lookup(const std::string& name) {
  NameResolver resolver;
  {
    // The resolver is copied under the lock and called after its release, so a slow lookup does
    // not hold up other threads.
    std::lock_guard<std::mutex> guard(resolverLock);
    resolver = testResolver;
  }
  return resolver ? resolver(name) : SystemLookup(name);
}

}  // namespace

bool ResolveAddress(const std::string& host, uint16_t port, sockaddr_in& address) {
  std::memset(&address, 0, sizeof address);
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  if (host.size() > kMaxHostLength) {
    SetLastSocketError(kSocketErrorInvalid);
    return false;
  }
  if (host.empty()) {
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    return true;
  }
  if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) == 1) return true;
  std::optional<uint32_t> found = Lookup(host);
  if (!found) {
    SetLastSocketError(kSocketErrorInvalid);
    return false;
  }
  address.sin_addr.s_addr = *found;
  return true;
}

void SetNameResolverForTesting(NameResolver resolver) {
  std::lock_guard<std::mutex> guard(resolverLock);
  testResolver = std::move(resolver);
}
