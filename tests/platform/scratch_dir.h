#pragma once
// The tests' scratch folders: a fresh folder under the temp dir for one test,
// removed with everything in it when the test ends, and one that also stands
// in as the program folder.

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/path.h"

namespace platform_test {

class ScratchDir {
 public:
  ScratchDir() {
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/hg-platform-XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern + "/";
    EXPECT_FALSE(path_.empty()) << "mkdtemp failed";
  }
  ~ScratchDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  // Native (UTF-8) path of the folder, with a trailing '/'.
  const std::string& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return std::filesystem::path(path_) / name; }
  // Writes the file (its folders made first); its path.
  std::filesystem::path Write(const std::string& name, std::string_view bytes) const {
    const std::filesystem::path file = *this / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
  }
  std::filesystem::path Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    return Write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(*this / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::string path_;
};

// A scratch folder that also stands in as the program folder, so that the log
// and program-relative files land in it.
class ScratchProgramDir {
 public:
  ScratchProgramDir() : program_(platform::NativePath(dir_.path())) {}

  // Native path of the folder, without a trailing '/'.
  std::string path() const { return dir_.path().substr(0, dir_.path().size() - 1); }
  std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }
  void Write(const std::string& name, std::string_view bytes) const { dir_.Write(name, bytes); }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const { dir_.Write(name, bytes); }
  std::string Read(const std::string& name) const { return dir_.Read(name); }

 private:
  ScratchDir dir_;
  platform::ScopedProgramDir program_;
};

}  // namespace platform_test
