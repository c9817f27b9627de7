#pragma once
// The catalogue, made once per test program into a scratch program folder
// that the program-folder functions point at while the program runs.

#include <filesystem>
#include <string>
#include <vector>

#include "tools/make-assets/catalogue.h"

struct MadeAssets {
  std::vector<CatalogueEntry> entries;
  std::filesystem::path root;  // the program folder

  // The entries of one type.
  std::vector<const CatalogueEntry*> OfType(const std::string& type) const;
  // A catalogue name in the program's spelling (GBK).
  static std::string Gbk(const std::string& utf8);
  // The program path ("<program folder>\skins\...", GBK) of a pack of the catalogue.
  std::string PackPath(const std::string& pack) const;
  // The program path of a loose entry.
  std::string FilePath(const CatalogueEntry& entry) const;
};

// Fails the calling test (with the maker's error) when the assets cannot be made.
const MadeAssets& Made();
