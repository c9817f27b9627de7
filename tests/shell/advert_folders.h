#pragma once
// The advert page's files as the program finds them: a program folder whose
// game ini holds the domain list's key, and a lobby, named by the machine-wide
// ini of a scratch system folder, whose shared folder holds the domain list.

#include <optional>
#include <string>
#include <vector>

#include "client/domain_list.h"
#include "client/lobby_paths.h"
#include "tests/platform/scratch_dir.h"

class AdvertFolders {
 public:
  static constexpr char kKeyHex[] = "0102030405060708090a0b0c0d0e0f10";

  explicit AdvertFolders(const std::vector<std::string>& domains) {
    program.Write("mkvt.ini", std::string("[CLIENT]\r\nDomainListKey=") + kKeyHex + "\r\n");
    program.Write("sys/kbnr.ini", "[SYSTEM]\r\nExePath=" + program.path() + "/lobby/lobby.exe\r\n");
    program.Write("lobby/Share/advert/domain.dat", EncipherDomainList(domains, *DomainListKeyFromSetting(kKeyHex)));
    OverrideSystemDir(program.path() + "/sys");
  }
  ~AdvertFolders() { OverrideSystemDir(std::nullopt); }
  AdvertFolders(const AdvertFolders&) = delete;
  AdvertFolders& operator=(const AdvertFolders&) = delete;

  platform_test::ScratchProgramDir program;
};
