// The waiting indicator: "waiting for a table" with its dots appearing one
// by one, and what shows it (a player leaving, the ready marks cleared).
#include "engine/core/anim_entity.h"
#include "engine/core/entity.h"
#include "game/scene/game_scene.h"
#include "game/scene/scene_events.h"

namespace {

constexpr uint32_t kWaitingStepMs = 500;
constexpr int kWaitingHeight = 28;
constexpr int kWaitingZ = 5002;
constexpr uint32_t kKeyColour = 0xFF00FF;
// Both tables go by the same step. Each shift is about half the width still missing, (260 - 295) /
// 2 = -18 for step 0, so a picture placed by its centre keeps its left edge still while dots
// appear.
constexpr int kDotWidths[4] = {260, 272, 284, 295};
constexpr int kDotShifts[4] = {-18, -12, -6, 0};

}  // namespace

void GameScene::ShowWaiting(int show) {
  Entity* picture = WaitingPicture();
  if (picture == nullptr) return;
  if (show == 0) {
    // Nothing is cancelled here: a queued step that finds this flag false returns without queuing
    // another.
    waitingShown_ = false;
    ShowEntity(picture, 0);
    return;
  }
  waitingDots_ = 0;
  DrawWaiting();
  // One step chain at a time, however often the indicator is asked for.
  if (!waitingShown_) QueueWait(kWaitingStepMs, kEvWaitingStep, MessageData{}, 0, 0);
  waitingShown_ = true;
}

// Each step queues its successor, which keeps the dots running until a step finds the indicator
// hidden.
void GameScene::StepWaiting() {
  if (!waitingShown_) return;
  ++waitingDots_;
  DrawWaiting();
  QueueWait(kWaitingStepMs, kEvWaitingStep, MessageData{}, 0, 0);
}

void GameScene::DrawWaiting() {
  Entity* picture = WaitingPicture();
  if (picture == nullptr) return;
  // The counter only grows between calls of ShowWaiting, so the remainder wraps it: 5 gives step
  // 1, 272 wide and shifted by -12.
  const int step = waitingDots_ % 4;
  const uint32_t pictureId = picture->GetDrawRecord() != nullptr ? picture->GetDrawRecord()->pictureId : 0;
  AnimEntity::SetPicture(*picture, pictureId, 0, 0, kDotWidths[step], kWaitingHeight, kKeyColour);
  picture->SetSize(kDotWidths[step], kWaitingHeight);
  ScreenViewport view;
  GetViewport(&view);
  MoveEntityTo(picture, view.width / 2 + kDotShifts[step], view.height / 2);
  picture->SetLayer(kWaitingZ);
  ShowEntity(picture, 1);
}

void GameScene::ClearReadyMarks() {
  readyMarks_.fill(0);
  if (parts_.seats != nullptr) {
    for (int chair = 0; chair < kChairCount; ++chair) parts_.seats->HideReadySign(chair);
  }
  Entity* box = ResultBox();
  // A visible result box holds the indicator back; a missing box counts as not visible.
  if (box == nullptr || !box->IsVisible()) ShowWaiting(1);
}

void GameScene::OnUserLeft(int chair) {
  // The chair indexes readyMarks_ and the seat records below, so it is checked first.
  if (chair < 0 || chair >= kChairCount) return;
  if (parts_.seats != nullptr) parts_.seats->ClearPlayer(chair);
  readyMarks_[chair] = 0;
  state_.Seats[chair].Score = 0;
  DrawSeatName(chair, "");
  ShowRanking();
  Entity* box = ResultBox();
  if (box == nullptr || !box->IsVisible()) ShowWaiting(1);
}

void GameScene::OnTableInfo() {
  if (parts_.seats != nullptr) {
    for (int chair = 0; chair < kChairCount; ++chair) parts_.seats->Refresh(chair);
  }
  RefreshSeatNames(-1);
}

// Redraws one name, or all of them for -1. Another value outside the chairs draws no name, but the
// ranking is still shown again.
void GameScene::RefreshSeatNames(int chair) {
  if (parts_.seats == nullptr) return;
  for (int c = 0; c < kChairCount; ++c) {
    if (chair == -1 || chair == c) DrawSeatName(c, parts_.seats->PlayerName(c));
  }
  ShowRanking();
}
