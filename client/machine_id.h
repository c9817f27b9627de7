#pragma once
// The machine identifier the client sends with its table requests.

#include <cstdint>
#include <string>

constexpr size_t kEthernetMacBytes = 128;
// How many whole 6-byte addresses the buffer holds; further adapters are left out.
constexpr int kMaxEthernetMacs = kEthernetMacBytes / 6;

// Appends the hardware address of every Ethernet adapter, in the system's
// order, into `out` (which the caller zeroes); returns how many were written,
// or -1 when the adapter list cannot be read.
int GetEthernetMacs(uint8_t (&out)[kEthernetMacBytes]);

using EthernetMacSource = int (*)(uint8_t (&out)[kEthernetMacBytes]);

// 31 lower-case hexadecimal characters: from the Ethernet addresses when
// there are any, else the lobby's "SYSTEM"/"UniqueID" (trimmed); when that is
// empty too, a random one, which is written back there.
std::string GetMachineUniqueId(EthernetMacSource macs = GetEthernetMacs);
