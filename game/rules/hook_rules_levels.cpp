// Round set-up: seat order, the level and the list of objects it starts with.

#include <algorithm>
#include <cstring>

#include "game/rules/hook_game_rules.h"
#include "platform/clock.h"

namespace {

constexpr int32_t kFortuneLuckyKind = 19;
constexpr int32_t kBagKind = 33;

MineralCategory CategoryOf(int32_t kind) { return MineralCatalogue[kind].Category; }

}  // namespace

void HookGameRules::SetupRound() {
  TableModel::SetupRound();  // the round's first chair
  bossStepMs_ = 0;
  bossDirection_ = -1;
  bossNextDirection_ = -1;
  RestartRoundClock();
  GameStateRecord& game = Game();
  game.PlayedMs = 0;
  game.LastSpawnMs = 0;
  lastMoveTime_ = 0;

  // A chair without an entry seeds with zeros, so a table that is not full
  // still gets its order.
  Random().Seed(platform::GetTickCount() + 10u * static_cast<uint32_t>(ChairSeed(0, 1)) +
                static_cast<uint32_t>(ChairSeed(0, 0)));
  int32_t keys[kSeatCount];
  for (int32_t& key : keys) key = Random().Below(3000);
  int bySeat[kSeatCount] = {0, 1, 2};
  for (int pass = 0; pass < kSeatCount - 1; ++pass) {
    for (int i = 0; i < kSeatCount - 1 - pass; ++i) {
      if (keys[bySeat[i]] < keys[bySeat[i + 1]]) std::swap(bySeat[i], bySeat[i + 1]);
    }
  }
  for (int order = 0; order < kSeatCount; ++order) {
    const int chair = bySeat[order];
    SeatStateRecord& seat = SeatState(chair);
    seat.DelayMs = seatBase_[chair];
    seat.ShotMs = 5000;
    seat.SeatX = 250 + 140 * order;
    seat.SeatY = 205;
    seat.HookState = 1;
  }
  for (int chair = 0; chair < kSeatCount; ++chair) PickGemColour(chair);

  ChooseLevel();

  int32_t kinds[kGameSlotCount];
  FillKindList(kinds);
  for (int32_t kind : kinds) {
    if (kind < 0) break;
    if (IsUfoLevel()) {
      PlaceHeroObject(kind);
    } else {
      PlaceObject(kind, true);
    }
  }
}

void HookGameRules::FillKindList(int32_t (&kinds)[kGameSlotCount]) {
  std::fill(std::begin(kinds), std::end(kinds), -1);
  int32_t kindCount[kMineralKindCount] = {};
  int32_t categoryCount[8] = {};
  int listed = 0;
  for (int32_t k = 0; k < kMineralKindCount && listed < kGameSlotCount; ++k) {
    for (int32_t n = 0; n < forced_[k] && listed < kGameSlotCount; ++n) {
      kinds[listed++] = k;
      ++kindCount[k];
      ++categoryCount[int(CategoryOf(k))];
    }
  }
  auto fits = [&](int32_t k) {
    return k != kBagKind && kindCount[k] < kindMax_[k] &&
           categoryCount[int(CategoryOf(k))] < categoryMax_[int(CategoryOf(k))];
  };
  // A level whose maxima hold fewer than 20 objects (the eternal heart in a
  // fortune room holds 19) ends its list when nothing more fits.
  while (listed < kGameSlotCount) {
    bool anyFits = false;
    for (int32_t k = 0; k < kMineralKindCount && !anyFits; ++k) anyFits = fits(k);
    if (!anyFits) break;
    const int32_t k = Random().Below(kMineralKindCount);
    if (!fits(k)) continue;
    kinds[listed++] = k;
    ++kindCount[k];
    ++categoryCount[int(CategoryOf(k))];
  }
}

void HookGameRules::ChooseLevel() {
  GameStateRecord& game = Game();
  Random().Seed(platform::GetTickCount());
  const LevelTarget& row = LevelTargetTable[Random().Below(7)];
  game.TargetScore = row.TargetScore;
  game.RoundLengthMs = row.Minutes * 60000;
  game.SceneNo = Random().Below(3);
  game.SpawnLimit = 15;
  game.SpawnPeriodS = 10;
  std::fill(std::begin(forced_), std::end(forced_), 0);
  std::fill(std::begin(kindMax_), std::end(kindMax_), 0);
  std::fill(std::begin(categoryMax_), std::end(categoryMax_), 0);

  if (RoundCounter() <= 1) {
    game.SceneNo = 0;
    ChooseStandardLevel();
  } else if (specialLevel_) {
    ChooseStandardLevel();
  } else if (heroToggle_) {
    ChooseUfoLevel();
    return;
  } else {
    const int c = Random().Below(100);
    if (c <= 8) {
      ChooseGemLevel();
    } else if (c <= 17) {
      ChooseStoneToGoldLevel();
    } else if (c <= 26) {
      ChooseHeartLevel();
    } else if (c < 27 + ufoChance_) {
      ChooseUfoLevel();
    } else {
      ChooseStandardLevel();
    }
  }
  if (fortuneRoom_) {
    forced_[kFortuneLuckyKind] = 0;
    kindMax_[kFortuneLuckyKind] = 3;
    categoryMax_[int(MineralCategory::Item)] = 4;
  }
}

void HookGameRules::SetKind(int32_t kind, int32_t forced, int32_t maximum) {
  forced_[kind] = forced;
  kindMax_[kind] = maximum;
}

void HookGameRules::SetLevelTitle(const char* title) {
  char (&text)[32] = Game().LevelTitle;
  std::memset(text, 0, sizeof text);
  std::strncpy(text, title, sizeof text - 1);
}

void HookGameRules::SetEveryDynamite(int32_t sticks) {
  for (int seat = 0; seat < kSeatCount; ++seat) SeatState(seat).Dynamite = sticks;
}

void HookGameRules::ChooseStandardLevel() {
  GameStateRecord& game = Game();
  SetLevelTitle("#b标准关");
  game.LevelMode = 0;
  SetKind(0, 2, 5);
  SetKind(1, 2, 4);
  SetKind(2, 1, 3);
  SetKind(3, 1, 3);
  SetKind(4, 1, 2);
  SetKind(5, 2, 3);
  SetKind(6, 1, 3);
  for (int32_t k = 7; k <= 19; ++k) SetKind(k, 0, 1);
  SetKind(26, 0, 2);
  SetKind(33, 0, 1);
  SetKind(34, 0, 1);
  SetKind(35, 0, 1);
  switch (game.SceneNo) {
    case 0:
      SetKind(20, 0, 2), SetKind(21, 0, 2), SetKind(27, 1, 2), SetKind(28, 0, 2);
      break;
    case 1:
      SetKind(22, 0, 2), SetKind(23, 0, 2), SetKind(29, 1, 2), SetKind(30, 0, 2);
      break;
    default:
      SetKind(24, 0, 2), SetKind(25, 0, 2), SetKind(31, 0, 2), SetKind(32, 1, 2);
      break;
  }
  categoryMax_[int(MineralCategory::Gold)] = 9;
  categoryMax_[int(MineralCategory::Stone)] = 6;
  categoryMax_[int(MineralCategory::Tnt)] = 1;
  categoryMax_[int(MineralCategory::Gem)] = 2;
  categoryMax_[int(MineralCategory::Item)] = 2;
  categoryMax_[int(MineralCategory::Animal)] = 2;
  categoryMax_[int(MineralCategory::Decoration)] = 3;
  specialLevel_ = false;
  SetEveryDynamite(0);
  ufoChance_ += 3;
  if (ufoChance_ > 72) ufoChance_ = 73;
}

void HookGameRules::ChooseGemLevel() {
  GameStateRecord& game = Game();
  SetLevelTitle("#b宝#g石#r迷#w情");
  game.LevelMode = 1;
  game.RoundLengthMs = 180000;
  game.TargetScore = 20000;
  for (int32_t k = 7; k <= 11; ++k) SetKind(k, 1, 4);
  SetKind(12, 0, 2);
  SetKind(13, 1, 4);
  for (int32_t k = 33; k <= 35; ++k) SetKind(k, 0, 1);
  categoryMax_[int(MineralCategory::Gem)] = 20;
  specialLevel_ = true;
  SetEveryDynamite(0);
}

void HookGameRules::ChooseStoneToGoldLevel() {
  GameStateRecord& game = Game();
  SetLevelTitle("#k点石成#y金");
  game.LevelMode = 1;
  game.RoundLengthMs = 240000;
  game.TargetScore = 8000;
  SetKind(4, 1, 2);
  SetKind(5, 3, 8);
  SetKind(6, 3, 8);
  SetKind(14, 0, 2);
  SetKind(16, 0, 2);
  SetKind(26, 0, 2);
  for (int32_t k = 33; k <= 35; ++k) SetKind(k, 0, 1);
  categoryMax_[int(MineralCategory::Gold)] = 2;
  categoryMax_[int(MineralCategory::Stone)] = 14;
  categoryMax_[int(MineralCategory::Tnt)] = 2;
  categoryMax_[int(MineralCategory::Item)] = 4;
  specialLevel_ = true;
  SetEveryDynamite(2);
}

void HookGameRules::ChooseHeartLevel() {
  GameStateRecord& game = Game();
  SetLevelTitle("永恒之心");
  game.LevelMode = 1;
  game.RoundLengthMs = 180000;
  game.TargetScore = 20000;
  SetKind(4, 6, 12);
  SetKind(15, 0, 2);
  SetKind(17, 1, 3);
  SetKind(18, 0, 2);
  SetKind(20, 3, 6);
  for (int32_t k = 33; k <= 35; ++k) SetKind(k, 0, 1);
  categoryMax_[int(MineralCategory::Gold)] = 10;
  categoryMax_[int(MineralCategory::Item)] = 5;
  categoryMax_[int(MineralCategory::Animal)] = 5;
  specialLevel_ = true;
  SetEveryDynamite(0);
}

void HookGameRules::ChooseUfoLevel() {
  GameStateRecord& game = Game();
  SetLevelTitle(heroToggle_ ? "飞碟关-英雄模式" : "飞碟关-普通模式");
  game.LevelMode = 2;
  game.RoundLengthMs = 120000;
  game.TargetScore = 20000;
  for (int32_t k = 7; k <= 11; ++k) SetKind(k, 1, 3);
  SetKind(13, 1, 3);
  SetKind(36, 1, 1);
  SetKind(37, 1, 1);
  categoryMax_[int(MineralCategory::Gold)] = 1;
  categoryMax_[int(MineralCategory::Gem)] = 18;
  categoryMax_[int(MineralCategory::Boss)] = 1;
  specialLevel_ = false;
  SetEveryDynamite(0);
  game.SceneNo = 2;
  std::fill(std::begin(taken_), std::end(taken_), 0);
  if (heroToggle_) {
    heroObjectsLeft_ = 24;
  } else {
    heroObjectsLeft_ = 12;
    ufoChance_ -= 20;
    if (ufoChance_ <= 3) ufoChance_ = 3;
  }
  heroToggle_ = !heroToggle_;
  game.HeroVariant = heroToggle_ ? 1 : 0;
  game.HeroObjectsLeft = heroObjectsLeft_;
}
