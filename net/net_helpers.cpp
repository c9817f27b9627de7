/*
 * Stateless helpers for small sums, text copies, program paths, hexadecimal text and random ids.
 */
#include "net/net_helpers.h"

#include <sys/random.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/path.h"

int FloorLog2(int64_t n) {
  int count = 0;
  // 10 goes to 5, 2 and 1, which gives 3.
  while (n > 1) {
    n /= 2;
    ++count;
  }
  return count;
}

int32_t PowerOfTwo(int n) {
  if (n <= 0) return 1;
  if (n >= 31) return INT32_MAX;
  return int32_t{1} << n;
}

void CopyStringN(char* target, const char* source, int n) {
  if (target == nullptr || source == nullptr) return;
  if (n == -1) {
    std::memcpy(target, source, std::strlen(source) + 1);
  } else if (n > 0) {
    // No NUL is written when the source has n or more characters: "abcd" with n = 3 leaves just
    // "abc".
    std::strncpy(target, source, static_cast<size_t>(n));
  }
}

std::string SplitPathParts(const std::string& path, int parts) {
  // For "C:\dir\a.b.txt" the drive ends at 2, the name starts at 7 and the extension at 10, giving
  // "C:", "\dir\", "a.b" and ".txt". All four parts together give the path back.
  size_t drive = path.size() >= 2 && path[1] == ':' ? 2 : 0;
  size_t slash = path.find_last_of("\\/");
  size_t nameStart = slash == std::string::npos || slash < drive ? drive : slash + 1;
  size_t dot = path.rfind('.');
  // A dot before the name belongs to a folder: "C:\v1.2\file" has no extension.
  size_t extStart = dot == std::string::npos || dot < nameStart ? path.size() : dot;
  std::string out;
  if (parts & kPathDrive) out += path.substr(0, drive);
  if (parts & kPathFolder) out += path.substr(drive, nameStart - drive);
  if (parts & kPathName) out += path.substr(nameStart, extStart - nameStart);
  if (parts & kPathExtension) out += path.substr(extStart);
  return out;
}

bool PathExists(const std::string& path, bool wantDirectory) {
  struct stat st;
  // A missing path gives false whichever kind is asked for, so false does not mean the other kind
  // exists.
  if (stat(platform::ToNativePath(path).c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) == wantDirectory;
}

void BytesToHex(const uint8_t* bytes, size_t count, std::string& text) {
  static const char kDigits[] = "0123456789abcdef";
  for (size_t i = 0; i < count; ++i) {
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0xF];
  }
}

bool GetWindowsVersionFlags(uint32_t* flags) {
  if (flags == nullptr) return false;
  *flags = kVersionNtAbove6 | kVersionWorkstation;
  return true;
}

bool FillRandomBytes(uint8_t* buffer, size_t count) {
  while (count != 0) {
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop goes
    // on until the count is used up.
    ssize_t n = getrandom(buffer, count, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    buffer += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

bool MakeUniqueId(std::string& text) {
  // BytesToHex appends, so only an empty text ends up holding nothing but the new digits.
  if (!text.empty()) return false;
  uint8_t random[16];
  if (!FillRandomBytes(random, sizeof random)) return false;
  BytesToHex(random, sizeof random, text);
  // 16 bytes make 32 digits; the last one is cut off.
  text.resize(31);
  return true;
}
