#pragma once
// A scratch folder per test that also stands in as the program folder, so
// that the log and program-relative files land in it.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/path.h"
#include "tests/platform/scratch_dir.h"

class ProgramScratch {
 public:
  ProgramScratch() : program_(platform::NativePath(dir_.path())) {}

  std::filesystem::path operator/(const std::string& name) const {
    return std::filesystem::path(dir_.path()) / name;
  }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::filesystem::create_directories((*this / name).parent_path());
    std::ofstream out(*this / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(*this / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  platform_test::ScratchDir dir_;
  platform::ScopedProgramDir program_;
};
