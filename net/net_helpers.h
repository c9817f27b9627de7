#pragma once
// Plain helpers of the network library that other layers use too.

#include <cstddef>
#include <cstdint>
#include <string>

// How many times n can be halved while above 1 (0 for n up to 1).
int FloorLog2(int64_t n);
// 2 to the n (1 for n up to 0); INT32_MAX from n = 31 on, where 2^n no longer fits.
int32_t PowerOfTwo(int n);

// strncpy: n characters, NUL-padded; n = -1 copies the whole text with its NUL.
// Nothing for a null target or source.
void CopyStringN(char* target, const char* source, int n);

enum PathPart { kPathDrive = 1, kPathFolder = 2, kPathName = 4, kPathExtension = 8 };
// The chosen parts of a program path, concatenated: the drive ("C:"), the
// folder with its trailing backslash, the name, the extension with its dot.
std::string SplitPathParts(const std::string& path, int parts);
// Whether a program path names something that is (or is not) a directory.
bool PathExists(const std::string& path, bool wantDirectory);
// Appends two lower-case hexadecimal digits per byte.
void BytesToHex(const uint8_t* bytes, size_t count, std::string& text);

// The Windows version bit set callers test. This program runs on Linux, so the
// answer is fixed: what a current desktop system reports, an NT platform above
// major version 6 on a workstation.
constexpr uint32_t kVersionNtAbove6 = 0x10000000;
constexpr uint32_t kVersionWorkstation = 0x20000;
bool GetWindowsVersionFlags(uint32_t* flags);

// From the system's random source; false when it cannot give them.
bool FillRandomBytes(uint8_t* buffer, size_t count);
// Fills an empty text with 31 random lower-case hexadecimal digits and
// returns true; leaves a non-empty text as it is and returns false.
bool MakeUniqueId(std::string& text);
