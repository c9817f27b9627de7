// The field: placing objects, the walking animals, the boss and spawning.

#include <algorithm>

#include "game/game_payloads.h"
#include "game/rules/hook_game_rules.h"

namespace {

constexpr int32_t kBossKind = 36;
constexpr int32_t kBossGuardKind = 37;
constexpr int32_t kFortuneLuckyKind = 19;
constexpr int32_t kBossStepMs = 4000;

// Where the gems of the hero level lie, slots 2-18.
constexpr int32_t kHeroPositions[17][2] = {
    {287, 473}, {265, 368}, {308, 393}, {365, 451}, {387, 364}, {472, 392},
    {421, 430}, {500, 475}, {504, 362}, {498, 531}, {471, 581}, {421, 611},
    {510, 623}, {274, 628}, {284, 530}, {313, 579}, {362, 610}};

bool IsAnimal(int32_t kind) { return kind >= 20 && kind <= 25; }

}  // namespace

// Takes the first empty slot; a kind of -1 means a random one. Without the check the object lies
// at 0, 0. Failures return -1 before anything is written, so a refused object costs neither a slot
// nor a count.
int HookGameRules::PlaceObject(int32_t kind, bool check) {
  GameStateRecord& game = Game();
  int slot = -1;
  for (int s = 0; s < kGameSlotCount && slot < 0; ++s) {
    if (game.Objects[s].Kind == -1) slot = s;
  }
  if (slot < 0) return -1;
  if (kind == -1) kind = Random().Below(kMineralKindCount);
  if (!IsMineralKind(kind)) return -1;
  const int32_t r = MineralCatalogue[kind].Radius;
  int32_t x = 0;
  int32_t y = 0;
  if (check) {
    PickPosition(kind, x, y);
    bool clear = IsClearOfOthers(x, y, r);
    // Bounded, so that a crowded field ends in a refusal and not in an endless search.
    for (int retry = 0; retry < 1000 && !clear; ++retry) {
      PickPosition(kind, x, y);
      clear = IsClearOfOthers(x, y, r);
    }
    if (!clear) return -1;
  }
  FieldObject& object = game.Objects[slot];
  object.Kind = kind;
  object.X = x;
  object.Y = y;
  object.Radius = r;
  object.AppearMs = object.LastMoveMs = NowMs();
  object.Speed = IsAnimal(kind) ? 2 : 0;
  object.WalkPhase = Random().Below(160);
  object.Catchable = 1;
  ++game.ObjectCount;
  return slot;
}

void HookGameRules::PickPosition(int32_t kind, int32_t& x, int32_t& y) {
  const MineralKind& row = MineralCatalogue[kind];
  const int32_t r = row.Radius;
  x = r + Random().Below(2 * (390 - r));
  // The ten draws are shared out by weight. With weights 0.5 and 0.3, draws 0 to 4 give the upper
  // band, 5 to 7 the middle and 8 to 9 the lower; a first weight of 0 makes the limit -1, which no
  // draw meets.
  const int d = Random().Below(10);
  const double w0 = row.BandWeights[0];
  const double w1 = row.BandWeights[1];
  if (d <= static_cast<int>(w0 * 10 - 1)) {
    y = 315 + Random().Below(130);
  } else if (d > static_cast<int>((w0 + w1) * 10 - 1)) {
    y = 585 + Random().Below(125 - r);
  } else {
    y = 445 + Random().Below(140);
  }
}

// Keeps a gap of 30 between the edges: radii of 20 and 30 need centres at least 80 apart, and
// exactly 80 is still clear. Squares in 64 bits avoid both a root and an overflow.
bool HookGameRules::IsClearOfOthers(int32_t x, int32_t y, int32_t r) const {
  for (const FieldObject& other : state_.Table.Game.Objects) {
    if (other.Kind == -1) continue;
    const int64_t dx = other.X - x;
    const int64_t dy = other.Y - y;
    const int64_t reach = int64_t{other.Radius} + r + 30;
    if (dx * dx + dy * dy < reach * reach) return false;
  }
  return true;
}

// Slots have fixed roles here: 0 for the boss, 1 for its guard, 2 to 18 for the rest. The slot
// number also picks the row of kHeroPositions, so the loop's bounds and the table's 17 rows must
// change together.
int HookGameRules::PlaceHeroObject(int32_t kind) {
  if (!IsMineralKind(kind)) return -1;
  GameStateRecord& game = Game();
  int slot = -1;
  if (kind == kBossKind || kind == kBossGuardKind) {
    slot = kind == kBossKind ? 0 : 1;
    if (game.Objects[slot].Kind != -1) return -1;
  } else {
    for (int s = 2; s <= 18 && slot < 0; ++s) {
      if (game.Objects[s].Kind == -1) slot = s;
    }
    if (slot < 0) return -1;
  }
  FieldObject& object = game.Objects[slot];
  object.Kind = kind;
  if (kind == kBossKind) {
    // The boss shows where it starts; its walk is the rules' own state.
    MoveBoss(true);
    object.X = 390;
    object.Y = 500;
    object.Radius = 148;
    object.Catchable = 0;
  } else if (kind == kBossGuardKind) {
    object.X = 390;
    object.Y = 500;
    object.Radius = 10;
    object.Catchable = 0;
  } else {
    object.X = kHeroPositions[slot - 2][0];
    object.Y = kHeroPositions[slot - 2][1];
    object.Radius = MineralCatalogue[kind].Radius;
    object.Catchable = 1;
  }
  object.AppearMs = object.LastMoveMs = NowMs();
  object.Speed = 2;
  object.WalkPhase = 0;
  ++game.ObjectCount;
  return slot;
}

void HookGameRules::MoveBoss(bool forced) {
  if (!IsUfoLevel()) return;
  const int32_t now = NowMs();
  if (!forced && now - bossStepMs_ < kBossStepMs) return;
  bossStepMs_ = now;
  if (bossDirection_ < 0) {
    bossX_ = 390;
    bossY_ = 500;
    bossDirection_ = Random().Below(4);
  } else if (bossNextDirection_ >= 0) {
    // The direction drawn on the last step is used now, because the game state has already
    // announced it as the next one.
    bossDirection_ = bossNextDirection_;
  }
  // A step is 300 units, or 450 in the hero round once nine or fewer objects are left.
  const int32_t step = 150 * ((heroToggle_ || Game().ObjectCount > 9) ? 2 : 3);
  int32_t x = bossX_;
  int32_t y = bossY_;
  switch (bossDirection_) {
    case 0: y -= step; break;
    case 1: y += step; break;
    case 2: x -= step; break;
    default: x += step; break;
  }
  // Only the direction just taken can be ruled out, so at least three remain and the draw has
  // something to choose from. Moving up from 500 by 300 gives 200, past the limit of 405, so up is
  // dropped.
  int32_t allowed[4];
  int count = 0;
  if (!(bossDirection_ == 0 && y <= 405)) allowed[count++] = 0;
  if (!(bossDirection_ == 1 && y >= 710)) allowed[count++] = 1;
  if (!(bossDirection_ == 2 && x <= 0)) allowed[count++] = 2;
  if (!(bossDirection_ == 3 && x >= 780)) allowed[count++] = 3;
  bossNextDirection_ = allowed[Random().Below(count)];
  bossX_ = x;
  bossY_ = y;
  Game().BossDirection = bossDirection_;
  Game().BossNextDirection = bossNextDirection_;
}

// Nothing walks between calls: each call replays the 30 ms steps missed since the last one, so it
// must run before positions are used. On the boss level it does nothing, whatever Speed the
// objects have.
int32_t HookGameRules::MoveObjects() {
  if (!IsPlaying() || IsUfoLevel()) return 0;
  GameStateRecord& game = Game();
  const int32_t now = NowMs();
  game.PlayedMs = now;
  const int32_t t = now - now % 30;
  const int32_t previous = lastMoveTime_;
  if (t != lastMoveTime_) {
    for (FieldObject& object : game.Objects) {
      if (object.Speed <= 0) continue;
      // A spawn stamps LastMoveMs off the 30 ms grid: a step count below
      // zero means no step, not a wrap.
      const int32_t steps = std::max(0, (t - object.LastMoveMs) / 30) % 160;
      for (int32_t i = 0; i < steps; ++i) {
        // One cycle is 40 steps out, 80 back and 40 out again, so 160 steps end where they began.
        // That is why whole cycles can be dropped from the step count: 170 missed steps move an
        // object like 10.
        const bool outward = object.WalkPhase < 40 || object.WalkPhase >= 120;
        object.X += outward ? object.Speed : -object.Speed;
        object.WalkPhase = (object.WalkPhase + 1) % 160;
      }
      object.LastMoveMs = t;
    }
  }
  lastMoveTime_ = t;
  return t - previous;
}

bool HookGameRules::Spawn(SpawnRecord& record, int count) {
  record = SpawnRecord{};
  for (int i = 0; i < 5; ++i) {
    record.Slots[i] = -1;
    record.Objects[i].Kind = -1;
  }
  std::copy(std::begin(Game().SpawnTrailer), std::end(Game().SpawnTrailer), record.Trailer);
  if (!IsPlaying()) return false;
  MoveObjects();
  GameStateRecord& game = Game();
  // A count outside 1 to 5 asks for a draw by how full the field is: 4 or 5 with up to five
  // objects, 2 to 5 with up to ten, then 1 to 5 until SpawnLimit is reached.
  if (count < 1 || count > 5) {
    if (game.ObjectCount <= 5) {
      count = 4 + Random().Below(2);
    } else if (game.ObjectCount <= 10) {
      count = 2 + Random().Below(4);
    } else {
      count = game.ObjectCount < game.SpawnLimit ? 1 + Random().Below(5) : 0;
    }
  }
  for (int i = 0; i < count; ++i) {
    const int slot = SpawnOne();
    // The entry keeps its -1, so a failed spawn leaves a gap in the record and the later ones do
    // not move up.
    if (slot < 0) continue;
    record.Slots[i] = slot;
    record.Objects[i] = game.Objects[slot];
  }
  game.LastSpawnMs = NowMs();
  ++spawnCounter_;
  return true;
}

int HookGameRules::SpawnOne() {
  GameStateRecord& game = Game();
  // The hero level's objects come by spawning until its count is used up.
  if (IsUfoLevel() && heroObjectsLeft_ < 1) return -1;
  int32_t kindCount[kMineralKindCount] = {};
  int32_t categoryCount[8] = {};
  for (int s = 0; s < kGameSlotCount; ++s) {
    const int32_t k = game.Objects[s].Kind;
    if (!IsMineralKind(k)) continue;
    ++kindCount[k];
    ++categoryCount[int(MineralCatalogue[k].Category)];
  }
  auto fits = [&](int32_t k) {
    const int c = int(MineralCatalogue[k].Category);
    return kindMax_[k] > 0 && categoryMax_[c] > 0 && kindCount[k] < kindMax_[k] &&
           categoryCount[c] < categoryMax_[c];
  };
  int32_t candidates[kMineralKindCount];
  int count = 0;
  for (int32_t k = 0; k < kMineralKindCount; ++k) {
    if (fits(k)) candidates[count++] = k;
  }
  // No candidate spawns nothing: a random kind of all could put the boss or
  // the bag into any level.
  if (count == 0) return -1;
  int32_t kind = candidates[Random().Below(count)];
  // Half the draws in a fortune room switch to the lucky item, but only while its limits leave
  // room.
  if (fortuneRoom_ && fits(kFortuneLuckyKind) && Random().Below(2000) < 1000) kind = kFortuneLuckyKind;
  if (!IsUfoLevel()) return PlaceObject(kind, true);
  const int slot = PlaceHeroObject(kind);
  // Counted down only when an object was really placed; a full field does not use up the supply.
  if (slot >= 0) game.HeroObjectsLeft = --heroObjectsLeft_;
  return slot;
}
