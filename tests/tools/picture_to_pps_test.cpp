/*
 * Round-trips a tiny picture through the converter: a PNG is written to a scratch directory,
 * converted, read back, decoded with the engine's own codec and compared byte by byte. A second
 * test feeds the converter inputs that must fail and looks for a leftover output file.
 */
#include "tools/pack/picture_to_pps.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/resource/pps_codec.h"
#include "platform/file.h"
#include "platform/path.h"
#include "tests/platform/picture_fixtures.h"
#include "tests/platform/scratch_dir.h"

namespace {

using platform_test::ScratchDir;

TEST(PictureToPps, APngBecomesTheSamePictureInTheEnginesFormat) {
  ScratchDir scratch;
  const std::filesystem::path dir(scratch.path());
  // 2 x 1, RGBA: opaque red, half-transparent blue.
  const std::string png = picture_fixtures::MakePng(2, 1, picture_fixtures::kPngRgba, {255, 0, 0, 255, 0, 0, 255, 128});
  std::ofstream(dir / "in.png", std::ios::binary) << png;
  for (int codingType : {1, 3, 4, 5, 6}) {
    SCOPED_TRACE(codingType);
    std::string error;
    // The passes share one out.pps, so from the second pass on the converter also has to replace
    // an existing file.
    ASSERT_TRUE(ConvertPictureToPps(dir / "in.png", dir / "out.pps", codingType, &error)) << error;
    std::optional<std::string> file = platform::ReadWholeFile(platform::NativePath((dir / "out.pps").string()));
    ASSERT_TRUE(file);
    EngineImage image;
    ASSERT_NE(DecodePps(reinterpret_cast<const uint8_t*>(file->data()), file->size(), image, nullptr), 0u);
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 1);
    // 2 x 1 pixels of 4 bytes make 8. This has to hold before the next check, which reads 8 bytes
    // from the pointer.
    ASSERT_EQ(image.pixelBytes, 8u);
    EXPECT_EQ(std::vector<uint8_t>(image.pixels, image.pixels + 8),
              (std::vector<uint8_t>{0, 0, 255, 255, 255, 0, 0, 128}));  // B, G, R, A
    FreePps(image);
  }
}

TEST(PictureToPps, RefusesWhatItCannotReadOrDecode) {
  ScratchDir scratch;
  const std::filesystem::path dir(scratch.path());
  std::ofstream(dir / "bad.png", std::ios::binary) << "this is no picture";
  std::string error;
  EXPECT_FALSE(ConvertPictureToPps(dir / "bad.png", dir / "out.pps", 6, &error));
  EXPECT_FALSE(ConvertPictureToPps(dir / "missing.png", dir / "out.pps", 6, &error));
  // Both failed calls named the same out.pps, so one look covers them.
  EXPECT_FALSE(std::filesystem::exists(dir / "out.pps"));
}

}  // namespace
