#pragma once
// The asset catalogue (catalogue.txt beside this file): one line per resource
// the program asks for by name, with what the maker needs to make it.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct CatalogueEntry {
  std::string type;   // see the head of catalogue.txt
  std::string place;  // a pack ("game", "chat", "faces") or a folder below the program folder; "-" for none
  std::string name;   // UTF-8
  int width = 0;
  int height = 0;
  int frames = 1;
  int frameMs = 0;  // 0: no frame lengths
  bool hasHotSpot = false;
  int hotX = 0;
  int hotY = 0;
  std::string art;                // the recipe with its arguments
  std::vector<std::string> args;  // art split at ':' (the recipe first)
  std::string what;
  int line = 0;

  const std::string& Recipe() const { return args.front(); }
  // Argument i after the recipe, or `fallback`.
  std::string Arg(size_t i, const std::string& fallback = {}) const {
    return i + 1 < args.size() ? args[i + 1] : fallback;
  }
};

// The entries in file order; nothing (with the line and the reason) when a
// line is malformed.
std::optional<std::vector<CatalogueEntry>> ReadCatalogue(const std::filesystem::path& file, std::string* error);
