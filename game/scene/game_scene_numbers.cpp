// The scene's numbers in picture fonts: the round clock and the scores on
// the name plates.
#include <memory>

#include "engine/core/entity.h"
#include "engine/ui/number_display.h"
#include "game/scene/game_scene.h"
#include "game/scene/scene_pictures.h"

namespace {

constexpr int kHudZ = 100000;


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

// The panel's three figures stand in a column on its right half, one under
// the other: tries, hits and the hit rate.
void GameScene::CreateHitRateDisplays(Entity& panel) {
  static constexpr struct {
    const char* strip;
    int places;
  } kFigures[3] = {{"岚栖数字29", 4}, {"岚栖数字29", 4}, {"岚栖数字30", 3}};
  const int rowHeight = panel.GetHeight() / 3;
  for (int i = 0; i < 3; ++i) {
    NumberDisplay* display = CreateNumberDisplay(kFigures[i].strip, kFigures[i].places, 0, 0, kDigitsHideLeadingZeros);
    if (display == nullptr) continue;
    if (Entity* anchor = display->GetAnchor()) {
      anchor->SetLayer(kHudZ + 1);
      MoveEntityTo(anchor, panel.GetX() + panel.GetWidth() / 4, panel.GetTop() + rowHeight * i + rowHeight / 2);
      AttachChildEntity(&panel, anchor, kSceneAttach);
    }
    display->SetValue(0);
    hitRateDisplays_[i] = display;
  }
}

void GameScene::CreateScoreDisplay(int chair, Entity& plate) {
  NumberDisplay* display = CreateNumberDisplay("岚栖数字24", 6, 8, 16, kDigitsHideLeadingZeros);
  if (display == nullptr) return;
  if (Entity* anchor = display->GetAnchor()) {
    anchor->SetLayer(kHudZ);
    MoveEntityTo(anchor, plate.GetTransform().centreX + 60, plate.GetTransform().centreY);
    AttachChildEntity(&plate, anchor, kSceneAttach);
  }
  display->SetValue(0);
  // The plate is shown already: its score shows with it from here on.
  display->Show();
  scoreDisplays_[chair] = display;
}
