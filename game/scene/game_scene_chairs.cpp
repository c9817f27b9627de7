// Chairs and view positions: the own chair is always shown at position 0.
#include "game/scene/game_scene.h"

int GameScene::ChairToView(int chair) const {
  int c = ownChair_;
  for (int steps = 0; steps < kChairCount; ++steps) {
    if (c == chair) return steps;
    c = (c + 1) % kChairCount;
  }
  return -1;
}

int GameScene::ViewToChair(int position) const {
  if (position < 0 || position >= kChairCount) return -1;
  return (ownChair_ + position) % kChairCount;
}

int GameScene::NextChair(int chair) const { return (chair + 1) % kChairCount; }

int GameScene::PrevChair(int chair) const { return (kChairCount + chair - 1) % kChairCount; }

// Both map in this order, as the callers expect.
int GameScene::NextChairInView(int chair) const { return ChairToView(NextChair(ViewToChair(chair))); }

int GameScene::PrevChairInView(int chair) const { return ChairToView(PrevChair(ViewToChair(chair))); }

SeatStateRecord* GameScene::GetSeatState(int chair) {
  if (chair < 0 || chair >= kChairCount) return nullptr;
  return &state_.Seats[chair];
}
