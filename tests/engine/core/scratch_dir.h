#pragma once
// A fresh folder that stands in as the program folder for one test, removed
// afterwards.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/path.h"

class ScratchProgramDir {
 public:
  ScratchProgramDir() : path_(Make()), scoped_(platform::NativePath(path_ + "/")) {}
  ~ScratchProgramDir() { std::filesystem::remove_all(path_); }
  const std::string& path() const { return path_; }

 private:
  static std::string Make() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "engine_core_XXXXXX").string();
    return mkdtemp(tmpl.data());
  }
  std::string path_;
  platform::ScopedProgramDir scoped_;
};
