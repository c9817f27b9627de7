/*
 * Checks the script functions that choose the resource folder and load picture files from it while
 * the program runs. The folder is kept in the process-wide resource manager, so it lasts from one
 * Run to the next, and the fixture puts the old one back at the end.
 */
#include <gmock/gmock.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "builtin_fixture.h"
#include "engine/base/program_path.h"
#include "engine/resource/resource_manager.h"
#include "platform/path.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A 2 x 2 picture file of 24 bits a pixel.
std::vector<uint8_t> TinyBmp() {
  // 54 bytes of headers and two rows of 8: two pixels take 6 bytes, and BMP rows are padded to a
  // multiple of 4.
  std::vector<uint8_t> bmp(70, 0);
  auto put = [&bmp](size_t at, uint32_t v, int bytes) {
    // BMP numbers are stored with the low byte first.
    for (int i = 0; i < bytes; ++i) bmp[at + i] = uint8_t(v >> (8 * i));
  };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put(2, 70, 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, 2, 4);
  put(22, 2, 4);
  put(26, 1, 2);
  put(28, 24, 2);
  put(34, 16, 4);
  // Only the first pixel of each row is set to white; the second and the padding stay 0.
  for (size_t row = 0; row < 2; ++row) put(54 + row * 8, 0x00FFFFFF, 3);
  return bmp;
}

class ResourceBuiltinTest : public BuiltinTest {
 protected:
  ResourceBuiltinTest() : savedFolder_(GetResourceManager().GetResourceDir()) {}
  ~ResourceBuiltinTest() override { GetResourceManager().SetResourceDir(savedFolder_); }

  // `relative` is GBK, as the program's names are; the disk's are UTF-8.
  void WriteFile(const std::string& relative, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path path = std::filesystem::path(programDir.path()) / platform::GbkToUtf8(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

 private:
  std::string savedFolder_;
};

TEST_F(ResourceBuiltinTest, TheResourceFolderIsBelowTheProgramFolder) {
  ASSERT_EQ(Run("设置资源目录(\"skins\\甲\");"), SCRIPT_DONE);
  EXPECT_EQ(GetResourceManager().GetResourceDir(), platform::ProgramDir() + "skins\\甲\\");

  // The path may not climb out even after going down a folder, and 300 letters are too long.
  for (const std::string& name :
       std::vector<std::string>{"..", "..\\up", "\\abs", "c:\\x", "skins\\..\\..", std::string(300, 'a')}) {
    EXPECT_EQ(Run("设置资源目录(\"" + name + "\");"), SCRIPT_ERROR) << name;
    EXPECT_THAT(in->errors, ElementsAre(CallError(20, "设置资源目录"))) << name;
  }
  // A refused name leaves the folder chosen before in place.
  EXPECT_EQ(GetResourceManager().GetResourceDir(), platform::ProgramDir() + "skins\\甲\\");
  EXPECT_EQ(Run("设置资源目录();"), SCRIPT_ERROR);
  EXPECT_THAT(in->errors, ElementsAre(CallError(1, "设置资源目录")));
}

TEST_F(ResourceBuiltinTest, DynamicLoadingRegistersPictureFilesOfTheResourceFolder) {
  WriteFile("res/pic/点图.bmp", TinyBmp());
  WriteFile("res/pic/说明.txt", {'h', 'i'});
  // No such file is written to the disk; a picture already registered under the name is enough for
  // the load below to succeed.
  MakePicture("脚本三帧", 8, 4, 3);
  ASSERT_EQ(Run("设置资源目录(\"res\");\r\n动态加载(\"pic\\点图.bmp\", \"脚本三帧.png\");"), SCRIPT_DONE);
  EXPECT_THAT(in->errors, IsEmpty());
  // The record's name has neither folder nor extension.
  const EngineImage* image = GetResourceManager().GetImageByName("点图");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->width, 2);

  // These runs still use the folder `res` set above.
  const struct {
    const char* names;
    int code;
  } errors[] = {
      {"", 1},
      {"\"..\\game.bmp\"", 20},
      {"\"pic\\无图.bmp\"", 10},
      {"\"pic\\说明.txt\"", 10},
  };
  for (const auto& c : errors) {
    EXPECT_EQ(Run(std::string("动态加载(") + c.names + ");"), SCRIPT_ERROR) << c.names;
    EXPECT_THAT(in->errors, ElementsAre(CallError(c.code, "动态加载"))) << c.names;
  }
  // A failed load must not leave a record under the name.
  EXPECT_EQ(GetResourceManager().FindImageRecord("无图"), 0u);
  EXPECT_EQ(GetResourceManager().FindImageRecord("说明"), 0u);
}

}  // namespace
