// The scene's numbers in picture fonts: the round clock and the scores on
// the name plates.
#include <memory>

#include "engine/core/entity.h"
#include "engine/ui/number_display.h"
#include "game/scene/game_scene.h"
#include "game/scene/scene_pictures.h"

namespace {

constexpr int kHudZ = 100000;
constexpr uint32_t kAttach = 1;


}  // namespace

NumberDisplay* GameScene::CreateNumberDisplay(const char* strip, int digits, int digitWidth, int digitHeight,
                                              int flags) {
  NumberDisplay* display = World().RegisterObject(std::make_unique<NumberDisplay>());
  if (display == nullptr) return nullptr;
  display->Create(RegisteredPicture(strip), digits, digitWidth, digitHeight, 0, flags);
  return display;
}

void GameScene::CreateRoundClock(int x, int y) {
  roundClock_ = CreateNumberDisplay("岚栖数字16", 3, 0, 0, 0);
  if (roundClock_ == nullptr) return;
  roundClock_->AddRangeStrip(10, RegisteredPicture("岚栖数字15"));
  roundClock_->AddRangeStrip(30, RegisteredPicture("岚栖数字14"));
  if (Entity* anchor = roundClock_->GetAnchor()) {
    anchor->SetLayer(kHudZ);
    MoveEntityTo(anchor, x, y);
  }
  roundClock_->SetValue(30);
}

void GameScene::CreateScoreDisplay(int chair, Entity& plate) {
  NumberDisplay* display = CreateNumberDisplay("岚栖数字24", 6, 8, 16, kDigitsHideLeadingZeros);
  if (display == nullptr) return;
  if (Entity* anchor = display->GetAnchor()) {
    anchor->SetLayer(kHudZ);
    MoveEntityTo(anchor, plate.GetTransform().centreX + 60, plate.GetTransform().centreY);
    AttachChildEntity(&plate, anchor, kAttach);
  }
  display->SetValue(0);
  scoreDisplays_[chair] = display;
}
