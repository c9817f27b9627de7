#pragma once
// Where the lobby's installation is found: the lobby keeps a machine-wide ini
// file, "kbnr.ini", in the system folder, naming its program ("ExePath") and
// the machine identifier it keeps ("UniqueID"), both in section "SYSTEM".

#include <optional>
#include <string>

// The system folder, a program path without a trailing separator: the
// user's configuration folder for this game ("$XDG_CONFIG_HOME/hookgame",
// by default "~/.config/hookgame").
std::string GetSystemDir();
// Replaces the system folder for the whole process (tests); nullopt restores it.
void OverrideSystemDir(std::optional<std::string> programPath);

std::string GetLobbyIniPath();
// The lobby program's full path; empty when the key is absent; at most 259
// characters.
std::string GetLobbyExePath();
// Drive and folder of the lobby program, with the trailing separator.
std::string GetLobbyDir();
// The advert web view's domain list, in the lobby's folder.
std::string GetAdvertDomainFile();
