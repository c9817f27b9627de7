// The sprites the scene builds at global initialisation.
#include <cstdio>
#include <string>

#include "engine/base/engine_log.h"
#include "engine/base/program_path.h"
#include "engine/core/control_record.h"
#include "engine/core/entity.h"
#include "engine/render/canvas_entity.h"
#include "engine/resource/engine_image.h"
#include "engine/resource/resource_manager.h"
#include "engine/sound/sound_player.h"
#include "engine/ui/button_image.h"
#include "engine/ui/number_display.h"
#include "game/scene/game_scene.h"
#include "game/scene/scene_events.h"
#include "game/scene/scene_pictures.h"
#include "platform/path.h"

namespace {

// Screen layers; the HUD's order inside its layer is the entities' z.
constexpr int kFieldLayer = 2;
constexpr int kHudLayer = 3;
constexpr int kResultLayer = 4;
constexpr int kHudZ = 100000;
// Far above kHudZ, so the tip box covers the rest of the HUD.
constexpr int kTipZ = 1000000000;
constexpr int kHaloZ = 700;
constexpr uint32_t kKeyColour = 0xFF00FF;
constexpr int kResultBoxWidth = 570;
constexpr int kResultBoxHeight = 393;
// Far outside the play area: the result box is built here, out of sight, until it is moved in.
constexpr int kParked = -100000;
constexpr int kDragEvent = 10;
constexpr uint32_t kBoxControlFlags = 0x90;
constexpr int kPlateWidth = 100;
constexpr int kPlateHeight = 27;

}  // namespace

// Id 0 means no sprite was made and gives null without a lookup. The cast lets const getters such
// as FieldSprite and NamePlate use GetEntity.
Entity* GameScene::Find(uint32_t id) const {
  return id != 0 ? const_cast<GameScene*>(this)->GetEntity(id) : nullptr;
}

Entity* GameScene::FieldSprite(int slot) const {
  return slot >= 0 && slot < kFieldSpriteCount ? Find(field_[slot]) : nullptr;
}

Entity* GameScene::NamePlate(int chair) const {
  return chair >= 0 && chair < kChairCount ? Find(namePlates_[chair]) : nullptr;
}

// A name with no image record is logged and gives null, so callers test the result before they
// take its id. With z = 0 the entity keeps the z it was created with.
Entity* GameScene::CreatePicture(int layer, int z, const char* name) {
  const uint32_t picture = ::GetResourceManager().FindImageRecord(name);
  if (picture == 0) {
    EngineLog("缺少图片:%s", name);
    return nullptr;
  }
  Entity* e = CreateImageEntity(layer, 0, 0, picture, 0, 0, 0, 0);
  if (e != nullptr && z != 0) e->SetLayer(z);
  return e;
}

// The order matters: a parent must exist before its children are attached, the halo before
// CreateNamePlates looks it up, and title and plates before ShowRanking places them. Sprites are
// remembered by id, and one that could not be made leaves its member unchanged, so later code must
// expect null from Find.
void GameScene::CreateFieldAndResultSprites() {
  // The field's objects take their pictures when they are placed.
  for (uint32_t& id : field_) {
    if (Entity* e = CreateImageEntity(kFieldLayer, 0, 0, 0, 0, 0, 0, 0)) id = e->GetId();
  }
  for (size_t i = 0; i < lids_.size(); ++i) {
    const std::string name = "盖" + std::to_string(i + 1);
    if (Entity* e = CreatePicture(kFieldLayer, 0, name.c_str())) lids_[i] = e->GetId();
  }
  if (Entity* base = CreatePicture(kFieldLayer, 0, "boss底")) bossBase_ = base->GetId();
  if (Entity* boss = CreatePicture(kFieldLayer, 0, "英雄BOSS")) {
    boss_ = boss->GetId();
    if (Entity* banner = CreatePicture(kFieldLayer, 0, "英雄模式")) {
      // Placed from the boss's centre, 180 across and 30 down, before it is attached; without a
      // boss no banner is made.
      banner->MoveTo(boss->GetTransform().centreX + 180, boss->GetTransform().centreY + 30);
      AttachChildEntity(boss, banner, kSceneAttach);
      banner_ = banner->GetId();
    }
  }
  if (Entity* bomb = CreatePicture(kFieldLayer, 0, "bomb")) bomb_ = bomb->GetId();
  if (Entity* spare = CreateImageEntity(kFieldLayer, 0, 0, 0, 0, 0, 0, 0)) spare_ = spare->GetId();

  if (Entity* box = CreateNamedCanvasEntity(kResultLayer, kParked, kParked, kResultBoxWidth, kResultBoxHeight,
                                            kKeyColour, "结算框")) {
    resultBox_ = box->GetId();
    if (ControlRecord* control = CreateControlForEntity(box->GetId(), kBoxControlFlags)) {
      // Routes the box's drag event to kEvDragResultBox, whose case in OnAnimationEvent does the
      // moving.
      control->SetRoute(kDragEvent, kEvDragResultBox, 0, nullptr);
    }
    // Sends kEvReadyButton just as the start button does, so both end in the round part's
    // OnReadyButton.
    restartButton_ = CreateImageButton("Gui重新开始", kEvReadyButton, "", 0);
    if (Entity* restart = restartButton_ != nullptr ? restartButton_->GetPicture() : nullptr) {
      // The offsets count from kParked because the box still stands there; the button has to be in
      // its place on the box before it is attached.
      restart->MoveTo(kParked + 192, kParked + 60);
      AttachChildEntity(box, restart, kSceneAttach);
    }
    if (Entity* outcome = CreatePicture(kResultLayer, 0, "胜利")) {
      outcome->MoveTo(kParked, kParked - 150);
      AttachChildEntity(box, outcome, kSceneAttach);
      outcome_ = outcome->GetId();
    }
  }
  // The halo glows behind the own plate (the plates stand at 800 to 1000).
  if (Entity* halo = CreatePicture(kHudLayer, kHaloZ, "Gui玩家光晕")) {
    halo_ = halo->GetId();
    ShowEntity(halo, 1);
  }
  CreateNamePlates();
  if (Entity* title = CreatePicture(kHudLayer, kHudZ, "Gui排名")) rankingTitle_ = title->GetId();
  ShowRanking();
  if (Entity* target = CreateCanvasEntity(kHudLayer, 0, 0, 180, 30, kKeyColour)) targetCanvas_ = target->GetId();
  if (Entity* time = CreateCanvasEntity(kHudLayer, 0, 0, 137, 30, kKeyColour)) timeCanvas_ = time->GetId();
  if (Entity* panel = CreatePicture(kHudLayer, kHudZ, "Gui命中率")) {
    hitRatePanel_ = panel->GetId();
    CreateHitRateDisplays(*panel);
  }
  if (Entity* crown = CreatePicture(kHudLayer, kHudZ, "皇冠")) crown_ = crown->GetId();
}

// From the own chair backwards, so that the own plate is made first.
void GameScene::CreateNamePlates() {
  // Goes backwards with a wrap: own chair 1 of three gives 1, 0, 2.
  int chair = ownChair_;
  for (int i = 0; i < kChairCount; ++i) {
    // Stops at once when the own chair is out of range, which would index outside namePlates_; no
    // plates are made then.
    if (chair < 0 || chair >= kChairCount) break;
    Entity* plate = CreateCanvasEntity(kHudLayer, offset_.x + 50, offset_.y + chair * 30 + 100, kPlateWidth,
                                       kPlateHeight, kKeyColour);
    if (plate != nullptr) {
      namePlates_[chair] = plate->GetId();
      ShowEntity(plate, 1);
      CreateScoreDisplay(chair, *plate);
      // Needs the halo to be made earlier; it is centred on the own plate first and attached after
      // that.
      if (chair == ownChair_) {
        if (Entity* halo = Find(halo_)) {
          halo->MoveTo(plate->GetTransform().centreX, plate->GetTransform().centreY);
          AttachChildEntity(plate, halo, kSceneAttach);
        }
      }
    }
    chair = PrevChair(chair);
  }
}

void GameScene::CreateTipBox() {
  SetHoverDelay(1000);
  // The picture is read only for its size here, so that the canvas matches the frame.
  const PictureRef frame = RegisteredPicture("提示框");
  if (Entity* tip = CreateCanvasEntity(kHudLayer, 0, 0, frame.width, frame.height, kKeyColour)) {
    tip->SetLayer(kTipZ);
    tipBox_ = tip->GetId();
  }
  // The empty tip means no hover routes are set. Layout gives the button its place.
  startButton_ = CreateImageButton("岚栖开始", kEvReadyButton, "", 4);
}

void GameScene::CreateSeats() {
  if (parts_.seats != nullptr) {
    for (int chair = 0; chair < kChairCount; ++chair) parts_.seats->CreateSeat(chair, ChairToView(chair));
  }
  if (sound_ != nullptr) sound_->SetSoundDirectory(platform::ProgramDir() + "sound\\common\\");
}

// The clock comes first because its picture and the delay text are placed from its anchor and
// attached to it. Without an anchor the method leaves early and makes neither of them, nor
// hudDigits_.
void GameScene::CreateHud() {
  ScreenViewport view;
  GetViewport(&view);
  // A view of 1024 by 768 puts the clock at 512, 648; Layout moves the anchor to its place in the
  // play area when it runs.
  CreateRoundClock(view.width / 2, view.height - 120);
  Entity* anchor = roundClock_ != nullptr ? roundClock_->GetAnchor() : nullptr;
  if (anchor == nullptr) return;
  const int x = anchor->GetTransform().centreX;
  const int y = anchor->GetTransform().centreY;
  // The clock's picture stands 17 px to the left, ten layers below, and plays in a loop.
  if (Entity* clock = CreatePicture(kHudLayer, kHudZ - 10, "Gui时钟")) {
    clock->MoveTo(x - 17, y);
    ShowEntity(clock, 1);
    QueueFrames(clock, 0, -1, 0, 0, 0, MessageData{}, 0);
    AttachChildEntity(anchor, clock, kSceneAttach);
  }
  hudDigits_ = CreateNumberDisplay("岚栖数字24", 6, 8, 16, kDigitsHideLeadingZeros);
  if (Entity* delay = CreateCanvasEntity(kHudLayer, x, y + 33, 120, 20, kKeyColour)) {
    delayText_ = delay->GetId();
    delay->SetLayer(kHudZ);
    CanvasEntity::SetFont(*delay, 12, 400, "宋体");
    CanvasEntity::SetPenColor(*delay, 0x00FF00);
    char text[64];
    // The first text shows a fixed 30, not a measured delay.
    std::snprintf(text, sizeof text, "网络延迟:%d(好)", 30);
    CanvasEntity::DrawText(*delay, 0, 0, text);
    delay->Refresh();
    ShowEntity(delay, 1);
    AttachChildEntity(anchor, delay, kSceneAttach);
  }
}
