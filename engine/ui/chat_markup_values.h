#pragma once
// How tag bodies are read: keys found anywhere (at character boundaries),
// values up to the next ";", numbers as atoi reads them, comma lists.

#include <string_view>
#include <vector>

#include "engine/script/typed_value.h"

// Position of the first occurrence of `key` that starts on a character
// boundary of `body`, or npos.
size_t FindMarkupKey(std::string_view body, std::string_view key);
// The bytes behind the key up to the next ";" or the end.
std::string_view MarkupValue(std::string_view body, size_t keyPos, std::string_view key);
// The decimal number behind the key, read as atoi reads (saturating).
int MarkupNumber(std::string_view body, size_t keyPos, std::string_view key);
// The value behind the key cut at its commas.
std::vector<TypedValue> MarkupParts(std::string_view body, size_t keyPos, std::string_view key);
