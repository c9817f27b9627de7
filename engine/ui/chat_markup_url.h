#pragma once
// What markup may point at: only plain http and https addresses are opened,
// and only plain names reach the picture folder.

#include <string_view>

// "http://" or "https://" (any case), a host of letters, digits, "." and "-"
// with an optional ":port", then an optional path, query or fragment of
// printable ASCII without quotes, spaces, "<", ">", "\" or "`"; no user
// part; at most 2048 bytes.
bool IsOpenableUrl(std::string_view url);

// A name that may become a file name inside the picture folder: 1 to 64
// bytes, no "/", "\", ":", control byte or "..", not starting with ".".
bool IsSafeImageName(std::string_view name);
