#pragma once
// The program folder and files below it, in the program's path form (GBK,
// '\' separators, see platform/path.h).

#include <optional>
#include <string>
#include <string_view>

// Longest path the engine accepts, in bytes with the terminating zero: longer
// names (which may come from scripts or markup) are refused.
constexpr size_t kMaxEnginePath = 260;

// The program folder followed by `name`; empty when the result would not fit
// in kMaxEnginePath.
std::string GetProgramPath(std::string_view name);
// Whether the file or folder exists (names resolved without regard to case).
bool FileExists(std::string_view path);
bool ProgramFileExists(std::string_view name);
// The program's own resource of that number and file extension (".png",
// ".wav", ...): the bytes of "res\<number><extension>" in the program folder;
// nothing when it cannot be read.
std::optional<std::string> ReadProgramResource(int number, std::string_view extension);
