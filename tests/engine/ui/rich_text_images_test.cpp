// Markup finds pictures by their records in the resource manager.

#include <gtest/gtest.h>

#include "engine/resource/resource_types.h"
#include "engine/ui/rich_text_images.h"

namespace {

TEST(FindImageFrame, OnlyRegisteredPicturesAndTheirFrames) {
  ResourceManager manager;
  EngineImagePtr image(new EngineImage);
  image->width = 16;
  image->height = 14;
  image->frameCount = 3;
  // Registered with an ending but looked up without it. The image is moved into the manager, so
  // the test must not touch it afterwards.
  manager.RegisterGenerated("lq紫晶.imge", RF_LOADED, kTypeImage, kFormatPps, std::move(image));

  std::optional<FrameSize> size = FindImageFrame(manager, "lq紫晶", 2);
  ASSERT_TRUE(size);
  EXPECT_EQ(size->width, 16);
  EXPECT_EQ(size->height, 14);
  // Three frames are numbered 0 to 2, so 3 is the first one past the end.
  EXPECT_FALSE(FindImageFrame(manager, "lq紫晶", 3));
  EXPECT_FALSE(FindImageFrame(manager, "lq紫晶", -1));
  // A name has to match in full; the beginning of a registered one finds nothing.
  EXPECT_FALSE(FindImageFrame(manager, "lq", 0));
  EXPECT_FALSE(FindImageFrame(manager, "", 0));
}

}  // namespace
