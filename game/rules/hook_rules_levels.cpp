// Round set-up: seat order, the level and the list of objects it starts with.

#include <algorithm>
#include <cstring>
#include <iterator>
#include <span>

#include "game/rules/hook_game_rules.h"
#include "game/rules/level_definition.h"
#include "platform/clock.h"

namespace {

constexpr int32_t kFortuneLuckyKind = 19;
constexpr int32_t kBagKind = 33;

MineralCategory CategoryOf(int32_t kind) { return MineralCatalogue[kind].Category; }

using Cat = MineralCategory;

// Each rule reads first kind, last kind, number at the start, maximum. So kind 0 starts with two
// and may reach five, while each kind from 7 to 19 starts with none and may reach one.
constexpr KindRule kStandardKinds[] = {
    {0, 0, 2, 5}, {1, 1, 2, 4}, {2, 2, 1, 3},   {3, 3, 1, 3},   {4, 4, 1, 2},   {5, 5, 2, 3},
    {6, 6, 1, 3}, {7, 19, 0, 1}, {26, 26, 0, 2}, {33, 33, 0, 1}, {34, 34, 0, 1}, {35, 35, 0, 1},
};
constexpr CategoryRule kStandardCategories[] = {
    {Cat::Gold, 9}, {Cat::Stone, 6},  {Cat::Tnt, 1},        {Cat::Gem, 2},
    {Cat::Item, 2}, {Cat::Animal, 2}, {Cat::Decoration, 3},
};
constexpr LevelDefinition kStandardLevel = {"#b标准关", 0, 0, 0, kStandardKinds, kStandardCategories, false, 0};
// The standard level's animals and decorations, by scene.
constexpr KindRule kStandardSceneKinds[3][4] = {
    {{20, 20, 0, 2}, {21, 21, 0, 2}, {27, 27, 1, 2}, {28, 28, 0, 2}},
    {{22, 22, 0, 2}, {23, 23, 0, 2}, {29, 29, 1, 2}, {30, 30, 0, 2}},
    {{24, 24, 0, 2}, {25, 25, 0, 2}, {31, 31, 0, 2}, {32, 32, 1, 2}},
};

constexpr KindRule kGemKinds[] = {{7, 11, 1, 4}, {12, 12, 0, 2}, {13, 13, 1, 4}, {33, 35, 0, 1}};
constexpr CategoryRule kGemCategories[] = {{Cat::Gem, 20}};
constexpr KindRule kStoneToGoldKinds[] = {{4, 4, 1, 2},   {5, 5, 3, 8},   {6, 6, 3, 8},  {14, 14, 0, 2},
                                          {16, 16, 0, 2}, {26, 26, 0, 2}, {33, 35, 0, 1}};
constexpr CategoryRule kStoneToGoldCategories[] = {{Cat::Gold, 2}, {Cat::Stone, 14}, {Cat::Tnt, 2}, {Cat::Item, 4}};
constexpr KindRule kHeartKinds[] = {{4, 4, 6, 12},  {15, 15, 0, 2}, {17, 17, 1, 3},
                                    {18, 18, 0, 2}, {20, 20, 3, 6}, {33, 35, 0, 1}};
constexpr CategoryRule kHeartCategories[] = {{Cat::Gold, 10}, {Cat::Item, 5}, {Cat::Animal, 5}};

// The special levels in the order of the draw: a draw of 0 to 99 below a
// level's bound (and above the one before) chooses it.
struct SpecialLevelDraw {
  // The bounds must rise along the table because ChooseLevel stops at the first match. With 9, 18
  // and 27, each level gets nine draws in a hundred.
  int32_t drawBelow;
  LevelDefinition level;
};
constexpr SpecialLevelDraw kSpecialLevels[] = {
    {9, {"#b宝#g石#r迷#w情", 1, 180000, 20000, kGemKinds, kGemCategories, true, 0}},
    {18, {"#k点石成#y金", 1, 240000, 8000, kStoneToGoldKinds, kStoneToGoldCategories, true, 2}},
    {27, {"永恒之心", 1, 180000, 20000, kHeartKinds, kHeartCategories, true, 0}},
};

constexpr KindRule kUfoKinds[] = {{7, 11, 1, 3}, {13, 13, 1, 3}, {36, 36, 1, 1}, {37, 37, 1, 1}};
constexpr CategoryRule kUfoCategories[] = {{Cat::Gold, 1}, {Cat::Gem, 18}, {Cat::Boss, 1}};
constexpr LevelDefinition kUfoLevel = {"飞碟关-普通模式", 2, 120000, 20000, kUfoKinds, kUfoCategories, false, 0};

}  // namespace

// The order matters: the clock restarts before objects are stamped with the time, and the level is
// chosen before FillKindList reads its limits. A boss direction of -1 makes MoveBoss start from
// the middle.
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
      // Sorts the chairs by falling random key, which shuffles the seat order; equal keys keep the
      // lower chair first. The places are then 250, 390 and 530 across.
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
  // Runs chair by chair, since each pick avoids the colours the other seats hold at that moment.
  for (int chair = 0; chair < kSeatCount; ++chair) PickGemColour(chair);

  ChooseLevel();
  // A room may play short rounds (local test tables do).
  if (roundLengthMs_ > 0) Game().RoundLengthMs = roundLengthMs_;

  int32_t kinds[kGameSlotCount];
  FillKindList(kinds);
  for (int32_t kind : kinds) {
    if (kind < 0) break;
    if (IsUfoLevel()) {
      PlaceHeroObject(kind);
    } else {
      // An object that finds no clear place is left out, so a round can start with fewer than
      // listed.
      PlaceObject(kind, true);
    }
  }
}

// The forced objects go in first and are not held to the maxima, though they count towards them.
// Random kinds then fill the rest, and the first -1 ends the list for SetupRound.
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
    // The bag is kept out of the random fill; at the start of a round it could come only from a
    // forced count.
    return k != kBagKind && kindCount[k] < kindMax_[k] &&
           categoryCount[int(CategoryOf(k))] < categoryMax_[int(CategoryOf(k))];
  };
  // A level whose maxima hold fewer than 20 objects (the eternal heart in a
  // fortune room holds 19) ends its list when nothing more fits.
  while (listed < kGameSlotCount) {
    bool anyFits = false;
    // Needed before the draw, which simply tries again on a kind that does not fit and would never
    // finish if none did.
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
  // ApplyLevel writes only the kinds and categories its rules name, so limits left from the last
  // round would otherwise remain.
  std::fill(std::begin(forced_), std::end(forced_), 0);
  std::fill(std::begin(kindMax_), std::end(kindMax_), 0);
  std::fill(std::begin(categoryMax_), std::end(categoryMax_), 0);

  if (RoundCounter() <= 1) {
    game.SceneNo = 0;
    ChooseStandardLevel();
  } else if (specialLevel_) {
    // A special level is followed by a standard one, whose definition clears the flag again; two
    // special levels cannot come in a row.
    ChooseStandardLevel();
  } else if (heroToggle_) {
    ChooseUfoLevel();
    // Leaves before the fortune-room limits below, so the hero round does not get them.
    return;
  } else {
    const int c = Random().Below(100);
    const SpecialLevelDraw* special = nullptr;
    for (const SpecialLevelDraw& candidate : kSpecialLevels) {
      if (c < candidate.drawBelow) {
        special = &candidate;
        break;
      }
    }
    if (special != nullptr) {
      ApplyLevel(special->level);
    } else if (c < kSpecialLevels[std::size(kSpecialLevels) - 1].drawBelow + ufoChance_) {
      // Takes the draws just above the special levels: with a chance of 10, draws 27 to 36 lead
      // here.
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

void HookGameRules::SetLevelTitle(const char* title) {
  char (&text)[32] = Game().LevelTitle;
  std::memset(text, 0, sizeof text);
  std::strncpy(text, title, sizeof text - 1);
}

void HookGameRules::SetEveryDynamite(int32_t sticks) {
  for (int seat = 0; seat < kSeatCount; ++seat) SeatState(seat).Dynamite = sticks;
}

// A round length or target of 0 keeps the value ChooseLevel drew. Where two rules name the same
// kind, the later one wins. Every seat's dynamite is set anew, so sticks do not carry over.
void HookGameRules::ApplyLevel(const LevelDefinition& level) {
  GameStateRecord& game = Game();
  SetLevelTitle(level.title);
  game.LevelMode = level.mode;
  if (level.roundLengthMs != 0) game.RoundLengthMs = level.roundLengthMs;
  if (level.targetScore != 0) game.TargetScore = level.targetScore;
  for (const KindRule& rule : level.kinds) {
    for (int32_t k = rule.first; k <= rule.last; ++k) {
      forced_[k] = rule.forced;
      kindMax_[k] = rule.maximum;
    }
  }
  for (const CategoryRule& rule : level.categories) categoryMax_[int(rule.category)] = rule.maximum;
  specialLevel_ = level.special;
  SetEveryDynamite(level.dynamite);
}

void HookGameRules::ChooseStandardLevel() {
  ApplyLevel(kStandardLevel);
  const int scene = Game().SceneNo == 0 ? 0 : Game().SceneNo == 1 ? 1 : 2;
  for (const KindRule& rule : kStandardSceneKinds[scene]) {
    forced_[rule.first] = rule.forced;
    kindMax_[rule.first] = rule.maximum;
  }
  ufoChance_ += 3;
  // The cap of 73 plus the 27 draws of the special levels makes 100, so at the cap no draw is left
  // for a standard level.
  if (ufoChance_ > 72) ufoChance_ = 73;
}

void HookGameRules::ChooseUfoLevel() {
  GameStateRecord& game = Game();
  ApplyLevel(kUfoLevel);
  if (heroToggle_) SetLevelTitle("飞碟关-英雄模式");
  game.SceneNo = 2;
  std::fill(std::begin(taken_), std::end(taken_), 0);
  if (heroToggle_) {
    heroObjectsLeft_ = 24;
  } else {
    heroObjectsLeft_ = 12;
    // The chance that grew with each standard level falls back here, but not below 3: 30 becomes
    // 10, and 13 becomes 3.
    ufoChance_ -= 20;
    if (ufoChance_ <= 3) ufoChance_ = 3;
  }
  // Flipped only after the level is set up, so during play it speaks of the round to come: true in
  // the normal round, false in the hero round. MoveBoss and ComputePoints read it in that sense.
  heroToggle_ = !heroToggle_;
  game.HeroVariant = heroToggle_ ? 1 : 0;
  game.HeroObjectsLeft = heroObjectsLeft_;
}
