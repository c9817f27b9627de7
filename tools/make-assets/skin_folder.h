#pragma once
// A skin folder: skin.ini with the keys the client and the skin module read,
// the bitmaps the panes ask for by name, the window pictures and the icon.

#include <filesystem>
#include <string>

#include "tools/make-assets/catalogue.h"

// "skin:<name>:<colour scheme>"; false with the reason when a file cannot be written.
bool WriteSkin(const CatalogueEntry& entry, const std::filesystem::path& folder, std::string* error);
