#pragma once
// The skins the asset maker puts into the build's program folder.

#include <string>

// The skin.ini of that skin folder ("skin1", "skin2") as a program path.
std::string AssetSkinIni(const char* folder);
