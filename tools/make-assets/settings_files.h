#pragma once
// The ini files beside the program.

#include <optional>
#include <string>
#include <vector>

#include "tools/make-assets/catalogue.h"

// "[section]key=value;key=value;[next]..." as an ini file: GBK, CRLF.
std::optional<std::string> IniText(const std::string& spec);
// The value of `key` in any ini entry of the catalogue.
std::optional<std::string> FindSetting(const std::vector<CatalogueEntry>& entries, const std::string& key);
