/*
 * Derives the machine identifier from the first source that yields one: Ethernet addresses, the
 * stored ini value, or a random id that is then written to the ini file. The address source is a
 * parameter, so a caller can supply its own.
 */
#include "client/machine_id.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if_arp.h>

#include <cstring>
#include <filesystem>

#include "client/lobby_paths.h"
#include "client/text_helpers.h"
#include "net/net_helpers.h"
#include "platform/ini_file.h"
#include "platform/path.h"

namespace {

constexpr size_t kIdLength = 31;

}  // namespace

int GetEthernetMacs(uint8_t (&out)[kEthernetMacBytes]) {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return -1;
  int count = 0;
  for (const ifaddrs* entry = list; entry && count < kMaxEthernetMacs; entry = entry->ifa_next) {
    // An interface may have no address, so the null test must come before the family is read.
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET) continue;
    sockaddr_ll link;
    std::memcpy(&link, entry->ifa_addr, sizeof(link));
    if (link.sll_hatype != ARPHRD_ETHER || link.sll_halen != 6) continue;
    std::memcpy(out + 6 * count, link.sll_addr, 6);
    ++count;
  }
  freeifaddrs(list);
  return count;
}

std::string GetMachineUniqueId(EthernetMacSource macs) {
  const std::string ini = GetLobbyIniPath();
  uint8_t addresses[kEthernetMacBytes] = {};
  std::string id;
  if (macs(addresses) > 0) {
    // The whole zero-filled buffer is converted, then cut to 31 digits: one adapter gives its 12
    // digits and 19 zeros, while a third address counts with its first seven digits.
    BytesToHex(addresses, sizeof(addresses), id);
    id.resize(kIdLength);
  } else {
    id = platform::GetPrivateProfileString("SYSTEM", "UniqueID", "", kIdLength + 1, ini);
  }
  TrimSpaces(id);
  if (MakeUniqueId(id)) {
    // The lobby may not have made its folder on this machine yet.
    std::error_code ignored;
    // A failure here does not throw; the id is still returned, though it may not get stored.
    std::filesystem::create_directories(platform::ToNativePath(GetSystemDir()).str(), ignored);
    platform::WritePrivateProfileString("SYSTEM", "UniqueID", id.c_str(), ini);
  }
  return id;
}
