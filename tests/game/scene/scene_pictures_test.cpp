// The program's own pictures by number: read from the program folder,
// decoded by their extension and registered under the game's name in place
// of any picture of that name.

#include "game/scene/scene_pictures.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/resource/resource_manager.h"
#include "platform/clock.h"
#include "platform/file.h"
#include "platform/path.h"
#include "tests/engine/core/log_reader.h"
#include "tests/engine/resource/pps_test_images.h"
#include "tests/game/scene/game_pictures.h"
#include "tests/platform/scratch_dir.h"

namespace {

class ProgramPictures : public ::testing::Test {
 protected:
  ~ProgramPictures() override { GetResourceManager().RemoveByName("等待系统分桌.imge"); }
  void WriteResource(const std::string& file, std::string_view bytes) {
    ASSERT_TRUE(platform::MakeDirectories(platform::ProgramDir() + "res\\"));
    ASSERT_TRUE(platform::WriteWholeFile(platform::ProgramDir() + "res\\" + file, bytes));
  }
  platform_test::ScratchProgramDir scratch;
  platform::ScopedFakeClock clock{1000};
};

TEST_F(ProgramPictures, APngOrPpsResourceReplacesThePictureOfItsName) {
  RegisterGamePicture("等待系统分桌", 20, 10);
  WriteProgramPicture(286, 295, 28);
  const uint32_t png = LoadProgramPicture(286, "等待系统分桌", ".png");
  ASSERT_NE(png, 0u);
  EXPECT_EQ(GetResourceManager().FindImageRecord("等待系统分桌"), png);
  const PictureRef shown = RegisteredPicture("等待系统分桌");
  EXPECT_EQ(shown.width, 295);
  EXPECT_EQ(shown.height, 28);

  TestImage pps;
  FillTestImage(pps.image, kImageAlpha, 3, 2, 1);
  const std::vector<uint8_t> file = EncodePps(pps.image, nullptr, 6);
  WriteResource("300.pps", std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
  ASSERT_NE(LoadProgramPicture(300, "等待系统分桌", ".pps"), 0u);
  EXPECT_EQ(RegisteredPicture("等待系统分桌").width, 3);
  EXPECT_EQ(RegisteredPicture("等待系统分桌").height, 2);
}

// A resource that is missing or no picture gives 0, and the old picture of
// the name is gone all the same.
TEST_F(ProgramPictures, AMissingOrBrokenResourceLeavesNoPicture) {
  WriteResource("287.png", "not a picture");
  for (int number : {999, 287}) {
    RegisterGamePicture("等待系统分桌", 20, 10);
    LogReader log;
    EXPECT_EQ(LoadProgramPicture(number, "等待系统分桌", ".png"), 0u) << number;
    EXPECT_EQ(GetResourceManager().FindImageRecord("等待系统分桌"), 0u) << number;
    EXPECT_NE(log.Appended().find("程序图片" + std::to_string(number)), std::string::npos) << number;
  }
}

}  // namespace
