#pragma once
// A file of this process's own under /tmp for targets whose code under test
// reads a path; removed when the process ends.

#include <unistd.h>

#include <cstdio>
#include <string>

struct FuzzScratchFile {
  FuzzScratchFile(const std::string& stem, const std::string& extension)
      : path("/tmp/hg-" + stem + "-" + std::to_string(getpid()) + extension) {}
  ~FuzzScratchFile() { std::remove(path.c_str()); }
  FuzzScratchFile(const FuzzScratchFile&) = delete;
  FuzzScratchFile& operator=(const FuzzScratchFile&) = delete;
  const std::string path;
};
