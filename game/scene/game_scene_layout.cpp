// Where everything goes in the viewport: the play area centred, the
// background drawn behind it and the HUD around it.
#include <algorithm>
#include <array>
#include <string>

#include "engine/core/entity.h"
#include "engine/render/canvas_entity.h"
#include "engine/ui/button_image.h"
#include "engine/ui/fit_caption.h"
#include "engine/ui/number_display.h"
#include "game/scene/game_scene.h"
#include "game/scene/scene_pictures.h"

namespace {

// Places the scene's sprites for the present viewport, mostly as offsets from the corner of the
// centred play area. Layout first computes offset_, which the later steps read, then draws the
// background, clips and moves the sprites and invalidates the view. ShowRanking orders the seats
// by score and stacks their plates, and also runs alone for the ranking event. DrawSeatName stands
// apart and redraws the text of one plate.
constexpr uint32_t kKeyColour = 0xFF00FF;
constexpr int kShortName = 12;
constexpr int kNameSize = 15;


}  // namespace

void GameScene::Layout() {
  ScreenViewport view;
  GetViewport(&view);
  // Comes before the drawing, clipping and moving below, which read offset_; a stale value would
  // place things for the previous viewport size.
  offset_ = ComputePlayAreaOffset(view.width, view.height);
  ScrollViewTo(0, 0);
  DrawBackground();
  ClipPlayAreaSprites();
  PlaceSeats();
  if (parts_.field != nullptr) parts_.field->PlaceFieldSprites();
  if (state_.Game.LevelMode == 2) {
    if (Entity* boss = IntroBoss()) MoveEntityTo(boss, offset_.x + 390, offset_.y + 355);
    if (Entity* base = BossBase()) MoveEntityTo(base, offset_.x + 390, offset_.y + 355);
  }
  if (Entity* start = startButton_ != nullptr ? startButton_->GetPicture() : nullptr) {
    MoveEntityTo(start, offset_.x + 700, offset_.y + 600);
  }
  if (Entity* clock = roundClock_ != nullptr ? roundClock_->GetAnchor() : nullptr) {
    MoveEntityTo(clock, offset_.x + 730, offset_.y + 35);
  }
  // Outside a running round these two canvases stay where they are.
  if (IsRoundRunning()) {
    if (Entity* target = TargetCanvas()) MoveEntityTo(target, offset_.x + 95, offset_.y + 15);
    if (Entity* time = TimeCanvas()) MoveEntityTo(time, offset_.x + 72, offset_.y + 45);
  }
  ShowRanking();
  InvalidateAll();
}

void GameScene::DrawBackground() {
  ScreenViewport view;
  GetViewport(&view);
  const int cx = offset_.x + kPlayAreaWidth / 2;
  const int cy = offset_.y + kPlayAreaHeight / 2;
  PictureRef pattern = RegisteredPicture("背景底纹1920_1200");
  if (pattern.pictureId != 0) {
    // Cuts the middle out of a pattern larger than the view: a width of 1920 in a view of 1280
    // gives w = 1280, starting at 320. A smaller pattern is used whole, starting at 0.
    const int w = std::min(pattern.width, view.width);
    const int h = std::min(pattern.height, view.height);
    pattern = {pattern.pictureId, (pattern.width - w) / 2, (pattern.height - h) / 2, w, h};
    DrawOnBackground(pattern, cx, cy, 0, 0, 1.0, kKeyColour);
  }
  const std::string scene = "背景" + std::to_string(state_.Game.SceneNo);
  // The scene picture goes first and the frame second, so that the frame lies over it. A picture
  // that is not registered is skipped.
  for (const char* name : {scene.c_str(), "Gui游戏边框"}) {
    const PictureRef picture = RegisteredPicture(name);
    if (picture.pictureId != 0) DrawOnBackground(picture, cx, cy, 0, 0, 1.0, kKeyColour);
  }
}

void GameScene::ClipPlayAreaSprites() {
  const platform::Rect area{offset_.x, offset_.y, offset_.x + kPlayAreaWidth, offset_.y + kPlayAreaHeight};
  // Ids still at 0 give null from Find and are passed over.
  for (uint32_t id : field_) {
    if (Entity* e = Find(id)) e->SetClipRect(area);
  }
  for (uint32_t id : {lids_[0], lids_[1], lids_[2], boss_, bossBase_, targetCanvas_, timeCanvas_, hitRatePanel_}) {
    if (Entity* e = Find(id)) e->SetClipRect(area);
  }
}

void GameScene::PlaceSeats() {
  if (parts_.seats == nullptr) return;
  for (int chair = 0; chair < kChairCount; ++chair) {
    const SeatStateRecord& seat = state_.Seats[chair];
    if (IsRoundRunning()) {
      parts_.seats->MoveSeat(chair, seat.SeatX, seat.SeatY);
    } else {
      // With no round running the chairs stand in a row, 140 apart: chair 0 at 250, chair 1 at
      // 390, chair 2 at 530.
      parts_.seats->MoveSeat(chair, 250 + 140 * chair, 205);
    }
  }
}

void GameScene::ShowRanking() {
  if (Entity* title = Find(rankingTitle_)) {
    MoveEntityTo(title, offset_.x + 15, offset_.y + 132);
    ShowEntity(title, 1);
  }
  // An exchange sort that swaps only on a strictly higher score: ties keep chair order.
  std::array<int, kChairCount> order{0, 1, 2};
  // Sorts chair numbers, not records, so state_.Seats stays indexed by chair. Scores 10, 30, 20
  // give the order 1, 2, 0.
  for (int i = 0; i < kChairCount; ++i) {
    for (int j = i + 1; j < kChairCount; ++j) {
      if (state_.Seats[order[j]].Score > state_.Seats[order[i]].Score) std::swap(order[i], order[j]);
    }
  }
  static constexpr int kPlaceLayers[kChairCount] = {1000, 900, 800};
  for (int place = 0; place < kChairCount; ++place) {
    if (NumberDisplay* score = scoreDisplays_[order[place]]) score->ShowValue(state_.Seats[order[place]].Score);
    Entity* plate = NamePlate(order[place]);
    if (plate == nullptr) continue;
    plate->SetLayer(kPlaceLayers[place]);
    // Places 0, 1 and 2 stand at 100, 132 and 164 below the play area's top, whichever chairs hold
    // them.
    MoveEntityTo(plate, offset_.x + 75, offset_.y + 100 + 32 * place);
  }
}

void GameScene::DrawSeatName(int chair, std::string name) {
  Entity* plate = NamePlate(chair);
  if (plate == nullptr) return;
  CanvasEntity::Clear(*plate);
  CanvasEntity::SetPenColor(*plate, 0xFFFFFF);
  CanvasEntity::SetFont(*plate, kNameSize, 400, "宋体");
  CanvasData* data = CanvasEntity::Data(*plate);
  if (data == nullptr) return;
  // Short names keep the fixed size; longer ones are fitted to the plate.
  const int fixedSize = name.size() <= kShortName ? kNameSize : 0;
  // The length that chose fixedSize counts bytes, not characters; a fixedSize of 0 leaves the size
  // to FitCaption.
  const CaptionPosition at = FitCaption(data->buffer.width, data->buffer.height, name, data->style, 0, 0, fixedSize);
  CanvasEntity::DrawText(*plate, at.x, at.y, name);
  plate->Refresh();
  if (chair == ownChair_) {
    if (Entity* halo = Find(halo_)) MoveEntityTo(halo, plate->GetTransform().centreX, plate->GetTransform().centreY);
  }
}
