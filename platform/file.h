#pragma once
// Whole-file and folder operations. Each comes in two forms: one takes a
// program path (GBK, '\', any case; resolved with ToNativePath, the caller's
// text is never changed) and one takes a NativePath, used as it is.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/path.h"

namespace platform {

// The file's bytes, or nothing when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const NativePath& path);
std::optional<std::string> ReadWholeFile(std::string_view programPath);

// Creates or truncates the file and writes `data`; true when all of it was
// written and the file closed.
bool WriteWholeFile(const NativePath& path, std::string_view data);
bool WriteWholeFile(std::string_view programPath, std::string_view data);

// Appends `data` to the file, creating it when missing (a log line).
bool AppendToFile(const NativePath& path, std::string_view data);
bool AppendToFile(std::string_view programPath, std::string_view data);

// Whether a file or folder of that name exists.
bool FileExists(const NativePath& path);
bool FileExists(std::string_view programPath);

// Creates the folder and any missing parents; true when it exists afterwards.
bool MakeDirectories(const NativePath& path);
bool MakeDirectories(std::string_view programPath);

// Deletes a file (not a folder); true when it was there and is gone.
bool DeleteFile(const NativePath& path);
bool DeleteFile(std::string_view programPath);

// Names of the folder's sub-folders ("." and ".." left out), ordered by name
// with ASCII case ignored (ties by bytes). The native form gives UTF-8 names;
// the program form gives GBK names and leaves out those GBK cannot spell.
std::vector<std::string> ListSubfolders(const NativePath& path);
std::vector<std::string> ListSubfolders(std::string_view programPath);

}  // namespace platform
