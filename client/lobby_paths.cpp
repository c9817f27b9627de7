/*
 * Builds the lobby's paths in a chain: the system folder locates the ini file, the ini file names
 * the lobby's program, and the program's folder leads to the advert list. Nothing is cached here,
 * so an override takes effect on the next call.
 */
#include "client/lobby_paths.h"

#include <cstdlib>
#include <mutex>

#include "net/net_helpers.h"
#include "platform/ini_file.h"
#include "platform/text.h"

namespace {

std::mutex overrideLock;
std::optional<std::string> systemDirOverride;  // guarded by overrideLock

}  // namespace

std::string GetSystemDir() {
  {
    std::lock_guard lock(overrideLock);
    if (systemDirOverride) return *systemDirOverride;
  }
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  // An empty XDG_CONFIG_HOME counts as unset; with HOME=/home/u the function then returns
  // /home/u/.config/hookgame.
  std::string base = config && *config ? config : std::string(home ? home : "") + "/.config";
  return platform::Utf8ToGbk(base) + "/hookgame";
}

void OverrideSystemDir(std::optional<std::string> programPath) {
  std::lock_guard lock(overrideLock);
  systemDirOverride = std::move(programPath);
}

std::string GetLobbyIniPath() { return platform::Format("%s\\kbnr.ini", GetSystemDir().c_str()); }

std::string GetLobbyExePath() {
  return platform::GetPrivateProfileString("SYSTEM", "ExePath", "", 260, GetLobbyIniPath());
}

std::string GetLobbyDir() { return SplitPathParts(GetLobbyExePath(), kPathDrive | kPathFolder); }

std::string GetAdvertDomainFile() {
  return platform::Format("%sShare\\advert\\domain.dat", GetLobbyDir().c_str());
}
