#pragma once
// Builds a resource pack from the files of one folder: "金块.png" becomes the
// picture "金块.imge" stored with its real extension ".png".

#include <filesystem>
#include <string>
#include <vector>

#include "engine/resource/resource_pack.h"

struct PackFolderResult {
  std::vector<PackItem> items;
  std::vector<std::string> skipped;  // file names that are no resource, with the reason
};

// The folder's regular files (not its subfolders), in name order.
PackFolderResult CollectPackItems(const std::filesystem::path& folder);
// Builds and writes the pack; false (with a reason) when it cannot.
bool WritePack(const std::vector<PackItem>& items, const std::filesystem::path& out, std::string* error);
