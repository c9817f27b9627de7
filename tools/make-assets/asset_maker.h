#pragma once
// Makes every catalogue entry into a program folder: the packs of pictures
// and sounds, the loose sound, music, cursor, picture and ini files, the
// skin folders and the lobby's shared files.

#include <filesystem>
#include <string>
#include <vector>

#include "tools/make-assets/catalogue.h"

// A place of the catalogue ("sound\Common", "-") below the root.
std::filesystem::path PlacePath(const std::filesystem::path& root, const std::string& place);

// False (with the entry and the reason) when an entry cannot be made.
bool MakeAssets(const std::vector<CatalogueEntry>& entries, const std::filesystem::path& root, std::string* error);
