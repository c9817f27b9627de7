#pragma once
// One PNG with every drawn picture of the catalogue and its name, so that a
// person can look at the whole art set at once.

#include <filesystem>
#include <string>
#include <vector>

#include "tools/make-assets/catalogue.h"

bool WriteContactSheet(const std::vector<CatalogueEntry>& entries, const std::filesystem::path& png,
                       std::string* error);
