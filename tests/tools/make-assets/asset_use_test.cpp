// Every resource that the program asks for by name is made: the game scene
// sets itself up on the made assets while every lookup that misses is
// recorded.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/engine_clock.h"
#include "engine/render/text_renderer.h"
#include "engine/resource/resource_manager.h"
#include "engine/sound/sound_library.h"
#include "engine/sound/sound_player.h"
#include "game/scene/game_scene.h"
#include "game/scene/scene_pictures.h"
#include "game/table_state.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "tests/engine/resource/recording_app_hooks.h"
#include "tests/tools/make-assets/made_assets.h"
#include "tests/tools/make-assets/missed_lookups.h"

namespace {

std::vector<std::string> MissedInUtf8() {
  std::vector<std::string> names;
  for (const std::string& gbk : MissedLookups()) names.push_back(platform::GbkToUtf8(gbk));
  return names;
}

TEST(AssetUse, TheGameSceneFindsEveryResourceItSetsItselfUpWith) {
  const MadeAssets& made = Made();
  ResetEngineClock();
  RecordingAppHooks hooks;
  hooks.visible = true;
  platform::ScopedFakeClock clock{100000};
  SharedTextRenderer();
  TableStateRecord state{};
  GameScene scene{state};
  ClearMissedLookups();
  scene.SetScreenSize(1920, 1080);
  scene.SetOwnChair(0);
  scene.InitDefaults();
  scene.OnInit();
  scene.Init();
  scene.SetSoundPlayer(&AttachSoundPlayer(scene.World(), GetSoundLibrary()));
  scene.InitScreen(1024, 768);
  scene.OnScreenInit();
  scene.OnScreenReady();
  scene.OnLoopStart();
  scene.OnAutoStart();
  EXPECT_THAT(MissedInUtf8(), testing::IsEmpty());
  for (const CatalogueEntry* cursor : made.OfType("cursor")) {
    const std::string title = cursor->name.substr(0, cursor->name.rfind('.'));
    EXPECT_NE(GetResourceManager().FindCursor(MadeAssets::Gbk(title)), nullptr) << title;
  }
  EXPECT_THAT(hooks.boxes, testing::IsEmpty());
  EXPECT_THAT(hooks.exits, testing::IsEmpty());
  scene.Cleanup();
  ResetEngineClock();
}

TEST(AssetUse, AMissInTheGameCodeIsRecorded) {
  Made();
  ClearMissedLookups();
  EXPECT_EQ(RegisteredPicture("NoSuchPicture").pictureId, 0u);
  EXPECT_THAT(MissedLookups(), testing::ElementsAre("NoSuchPicture.imge"));
}

}  // namespace
