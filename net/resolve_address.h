#pragma once
// Host and port to an IPv4 socket address.

#include <netinet/in.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// The host (at most 127 characters) may be empty (any address), dotted, or a
// name, looked up as IPv4. A host that does not resolve sets the socket error
// 10022 and fails. The port is stored in network byte order.
bool ResolveAddress(const std::string& host, uint16_t port, sockaddr_in& address);

// Replaces the name lookup for the whole process (tests): the function gives
// the address in network byte order, or nothing for a name that does not
// resolve. Dotted and empty hosts never reach it. nullptr restores the system's.
using NameResolver = std::function<std::optional<uint32_t>(const std::string& name)>;
void SetNameResolverForTesting(NameResolver resolver);
