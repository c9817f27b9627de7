#pragma once
// Scripts come from resource packs and servers, so a file or folder name they
// give must stay below the folder it is meant for.

#include <string_view>

// A relative path of 1 to 259 bytes whose components, separated by '\' or
// '/', are neither empty, "." nor "..", with no ':' and no control byte; a
// GBK character's trail byte is part of its character.
bool IsPathBelowFolder(std::string_view path);
