// Shots, grabs, returned hooks and dynamite: each checks the claim against
// the rules' own state and completes the message record.

#include <algorithm>

#include "game/game_payloads.h"
#include "game/rules/hook_game_rules.h"
#include "platform/clock.h"

namespace {

constexpr int32_t kIntroMs = 4000;
constexpr int32_t kGuardMs = 3000;
constexpr int32_t kTntKind = 26;
constexpr int32_t kLuckyKind = 19;
constexpr int32_t kBagKind = 33;
constexpr int32_t kFreezeKind = 35;
constexpr int32_t kBossGuardKind = 37;
constexpr int32_t kBlastRadiusSquared = 100 * 100;
constexpr double kIdlePullSpeed = 20.0;

// Kinds a lucky item can turn into, one chance in 14 each. Kind 19 itself is absent, so one draw
// settles it; ScoreCatch repeats the 14 as a literal.
constexpr int32_t kLuckyOutcomes[14] = {2, 3, 4, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18};

// Time since a stamp; a stamp from before the round clock restarted counts
// as just now, never as a wrap.
int32_t Since(int32_t now, int32_t stamp) { return std::max(0, now - stamp); }

bool IsGem(int32_t kind) { return kind >= 7 && kind <= 13; }

// In double: a point from a peer may lie anywhere in the int32 range, whose
// squared distances overflow any integer type.
double DistanceSquared(const FieldObject& a, int32_t x, int32_t y) {
  const double dx = static_cast<double>(a.X) - x;
  const double dy = static_cast<double>(a.Y) - y;
  return dx * dx + dy * dy;
}

}  // namespace

// The slot must still be occupied: ObjectCount drops without a check, and a slot freed twice would
// upset spawning and the end test. Only Kind marks a slot as empty; position and radius keep their
// old values.
void HookGameRules::FreeSlot(int slot, bool markTaken) {
  GameStateRecord& game = Game();
  game.Objects[slot].Kind = -1;
  --game.ObjectCount;
  if (markTaken) taken_[slot] = 1;
}

// HookState is 1 when ready, 2 once shot and 3 while pulling: Fire takes it from 1 to 2, Grab from
// 2 to 3, and ScoreCatch back to 1. Each refusal comes before the first write to the seat.
RuleVerdict HookGameRules::Fire(FireRecord& record) {
  if (!IsPlaying()) return RuleVerdict::NotPlaying;
  if (!IsSeat(record.Seat)) return RuleVerdict::BadSeat;
  SeatStateRecord& seat = SeatState(record.Seat);
  const int32_t now = NowMs();
  if (seat.HookState != 1) return RuleVerdict::WrongHookState;
  if (now < kIntroMs) return RuleVerdict::TooEarly;
  if (Since(now, seat.FrozenMs) < kGuardMs) return RuleVerdict::Frozen;
  if (Since(now, seat.RopeCutMs) < kGuardMs) return RuleVerdict::RopeCut;
  record.FireSpeed = seat.FireSpeed;
  seat.ShotMs = now;
  seat.ShotPhase = record.Phase;
  seat.HookState = 2;
  ++seat.Tries;
  return RuleVerdict::Accepted;
}

RuleVerdict HookGameRules::Grab(GrabRecord& record) {
  if (!IsPlaying()) return RuleVerdict::NotPlaying;
  if (!IsSeat(record.Seat) || !IsGameSlot(record.Slot)) return RuleVerdict::BadSeat;
  // The target's position becomes the centre of a blast, so the walking animals must first be
  // brought up to the present time.
  MoveObjects();
  GameStateRecord& game = Game();
  SeatStateRecord& seat = SeatState(record.Seat);
  const int32_t now = NowMs();
  if (seat.HookState != 2) return RuleVerdict::WrongHookState;
  const FieldObject target = game.Objects[record.Slot];
  if (target.Kind == -1) return RuleVerdict::EmptySlot;
  if (Since(now, seat.FrozenMs) < kGuardMs) return RuleVerdict::Frozen;
  if (Since(now, seat.RopeCutMs) < kGuardMs) return RuleVerdict::RopeCut;
  // FireSpeed is distance per 30 ms, and the claim gets 30 units of slack. At speed 10, 600 ms
  // after the shot, the reach is 200: a rope length of 230 passes, 231 is refused.
  const int64_t reach = int64_t{seat.FireSpeed} * Since(now, seat.ShotMs) / 30;
  if (reach < int64_t{record.RopeLength} - 30) {
    ++seat.RejectedClaims;
    return RuleVerdict::Implausible;
  }

  seat.CaughtKind = target.Kind;
  // Freed before the blast loop, which then skips it as empty; otherwise the dynamite would lie
  // within its own radius and be counted off twice.
  FreeSlot(record.Slot, true);
  if (target.Kind == kTntKind) {
    for (int s = 0; s < kGameSlotCount; ++s) {
      const FieldObject& other = game.Objects[s];
      if (other.Kind == -1 || DistanceSquared(other, target.X, target.Y) >= kBlastRadiusSquared) continue;
      FreeSlot(s, true);
      record.Destroyed[s] = 1;
    }
  }
  double pull = MineralCatalogue[target.Kind].Pull;
  // Buff 4 helps with every kind, buff 2 with kinds 5 and 6. A pull of 1.5 becomes 3.5, stored as
  // speed 70.
  if (seat.Buff == 4 || (seat.Buff == 2 && (target.Kind == 5 || target.Kind == 6))) pull = 2 * pull + 0.5;
  if (target.Kind == kFreezeKind) {
    seat.FrozenMs = now;
    // Zero overrides the buff and is how FreezeOver recognises a pull that has not started yet.
    pull = 0;
  }
  if (game.ObjectCount < 3) {
    for (int s = 0; s < kGameSlotCount; ++s) {
      if (game.Objects[s].Kind == kBossGuardKind) game.Objects[s].Catchable = 1;
    }
  }
  const auto pullSpeed = static_cast<int32_t>(pull * 20);
  record.PullSpeed = pullSpeed;
  seat.PullSpeed = pullSpeed;
  seat.GrabRopeLength = record.RopeLength;
  // The stamp now times the way back: ScoreCatch measures from the grab, not from the shot.
  seat.ShotMs = now;
  seat.HookState = 3;
  ++seat.Hits;
  return RuleVerdict::Accepted;
}

RuleVerdict HookGameRules::FreezeOver(FreezeOverRecord& record) {
  if (!IsPlaying()) return RuleVerdict::NotPlaying;
  if (!IsSeat(record.Seat)) return RuleVerdict::BadSeat;
  SeatStateRecord& seat = SeatState(record.Seat);
  const int32_t now = NowMs();
  // A hook that pulls again is past its freeze: every client of the table
  // sends the end, and only the first may time the pull.
  if (seat.HookState != 3 || seat.CaughtKind != kFreezeKind || seat.PullSpeed != 0.0) {
    return RuleVerdict::WrongHookState;
  }
  if (Since(now, seat.FrozenMs) < kGuardMs) return RuleVerdict::Frozen;
  // The frozen item has no pull of its own: it comes in at the idle speed,
  // timed from now, so the returned hook's claim fits the time it took.
  seat.PullSpeed = kIdlePullSpeed;
  seat.ShotMs = now;
  record.Kind = seat.CaughtKind;
  record.PullSpeed = static_cast<int32_t>(kIdlePullSpeed);
  return RuleVerdict::Accepted;
}

// A hook that caught nothing passes through here too: it scores nothing, but still uses up a turn
// of the buff and becomes ready for Fire again.
RuleVerdict HookGameRules::ScoreCatch(ScoreRecord& record) {
  if (!IsPlaying()) return RuleVerdict::NotPlaying;
  if (!IsSeat(record.Seat)) return RuleVerdict::BadSeat;
  GameStateRecord& game = Game();
  SeatStateRecord& seat = SeatState(record.Seat);
  const int32_t now = NowMs();
  if (seat.HookState == 1) return RuleVerdict::WrongHookState;
  // The counterpart of Grab's test, with the same slack. A rope of 330 pulled at speed 30 has 300
  // units to cover and is accepted from 300 ms after the grab.
  if (int64_t{seat.GrabRopeLength} - 30 > Since(now, seat.ShotMs) * seat.PullSpeed / 30) {
    ++seat.RejectedClaims;
    return RuleVerdict::Implausible;
  }

  if (seat.CaughtKind == kLuckyKind) {
    // The lucky item becomes the kind it shows, for its score and its effect.
    seat.CaughtKind = kLuckyOutcomes[Random().Below(14)];
    record.Kind = seat.CaughtKind;
    record.Flags |= 1;
  }
  const int32_t kind = seat.CaughtKind;
  double factor = 1.0;
  if (seat.Buff == 1 && (kind == 4 || kind == 20 || kind == 22 || kind == 24)) factor = 2.0;
  if (seat.Buff == 2 && (kind == 5 || kind == 6)) factor = 20.0;
  if (seat.Buff == 3) factor = 1.5;
  // The factor is already chosen, so the last turn still counts. A buff item sets BuffState to 3
  // only after this step, which gives the next three returned hooks its effect.
  if (seat.BuffState > 0) --seat.BuffState;
  if (seat.BuffState < 1) {
    seat.Buff = 0;
    seat.BuffState = 0;
  }

  if (kind != -1) {
    int32_t frameFlag = 0;
    int32_t change = KindScore(kind, factor, record.Seat, frameFlag);
    // A penalty takes no more than the seat has: with 400 points, a loss of 900 becomes 400 and
    // leaves 0.
    if (change < 0 && -change > seat.Score) change = -seat.Score;
    record.Score = change;
    record.FrameMatch = frameFlag;
    seat.Score += change;
    switch (kind) {
      case 14: seat.Dynamite = std::min(seat.Dynamite + 1, 3); break;
      case 15: seat.Buff = 4, seat.BuffState = 3; break;
      case 16: seat.Buff = 2, seat.BuffState = 3; break;
      case 17: seat.Buff = 1, seat.BuffState = 3; break;
      case 18: seat.Buff = 3, seat.BuffState = 3; break;
      default: break;
    }
  }
  record.Buff = seat.Buff;
  record.BuffState = seat.BuffState;

  if (IsGem(kind)) {
    int free = 0;
    while (free < 3 && seat.GemSlots[free] != 0) ++free;
    if (free < 3) seat.GemSlots[free] = kind;
    if (free == 2) {
      int32_t multiplier = 1;
      const int32_t bonus = ScoreGemCombo(record.Seat, multiplier);
      record.ComboBonus = bonus;
      record.ComboShown = multiplier;
      // Read after ScoreGemCombo, which may have given the seat a new frame colour.
      record.GemFrame = seat.GemFrame;
      seat.Score += bonus;
      std::fill(std::begin(seat.GemSlots), std::end(seat.GemSlots), 0);
    }
  }

  seat.CaughtKind = -1;
  seat.GrabRopeLength = 0;
  seat.ShotMs = now;
  seat.HookState = 1;

  if (record.Kind >= 0) {
    const bool reached = IsUfoLevel() ? heroObjectsLeft_ < 1 && game.ObjectCount == 1
                                      : seat.Score >= game.TargetScore;
    if (reached) SetEndReason(1);
  }
  return RuleVerdict::Accepted;
}

// A match with the seat's frame doubles the score before the factor applies, except that kind 33
// ignores the factor. frameFlag is written only on a match, so the caller must clear it first.
int32_t HookGameRules::KindScore(int32_t kind, double factor, int seat, int32_t& frameFlag) {
  int32_t s = MineralCatalogue[kind].KindScore;
  if (kind == SeatState(seat).GemFrame) {
    s *= 2;
    frameFlag = 1;
  }
  if (kind == kBagKind) return Random().Below(100) >= 50 ? s - 1000 : s + 1500;
  return static_cast<int32_t>(s * factor);
}

int32_t HookGameRules::ScoreGemCombo(int seat, int32_t& multiplier) {
  SeatStateRecord& state = SeatState(seat);
  const int32_t g0 = state.GemSlots[0];
  const int32_t g1 = state.GemSlots[1];
  const int32_t g2 = state.GemSlots[2];
  // Worked out before PickGemColour, which can replace the frame the gems are compared with.
  multiplier = (g0 == state.GemFrame || g1 == state.GemFrame || g2 == state.GemFrame) ? 2 : 1;
  PickGemColour(seat);
  // Kind 12 stands in for another gem. So 7, 7, 12 is worth 3000 and 7, 8, 12 is worth 1500;
  // without a 12, three different gems give 900, a pair 1500, three alike 3000.
  const int special = (g0 == 12) + (g1 == 12) + (g2 == 12);
  const bool allDiffer = g0 != g1 && g1 != g2 && g0 != g2;
  const bool allEqual = g0 == g1 && g1 == g2;
  int32_t value = 0;
  if (special >= 2) {
    value = 3000;
  } else if (special == 1) {
    value = allDiffer ? 1500 : 3000;
  } else {
    value = allEqual ? 3000 : (allDiffer ? 900 : 1500);
  }
  return value * multiplier;
}

// Leaves the frame alone unless every chair has the bit set. The loop can end because six colours
// are on offer and the other two seats block at most two.
void HookGameRules::PickGemColour(int seat) {
  for (int c = 0; c < kSeatCount; ++c) {
    if ((ChairState(c) & kChairBit8) == 0) return;
  }
  Random().Seed(platform::GetTickCount() + static_cast<uint32_t>(ChairSeed(seat, 0)));
  int32_t frame = -1;
  bool taken = true;
  while (taken) {
    const int c = Random().Below(120);
    frame = c < 20 ? 7 : c < 40 ? 8 : c < 60 ? 9 : c < 80 ? 10 : c < 100 ? 11 : 13;
    taken = false;
    for (int other = 0; other < kSeatCount; ++other) {
      if (other != seat && SeatState(other).GemFrame == frame) taken = true;
    }
  }
  SeatState(seat).GemFrame = frame;
}

// The blast is centred on the point in the message, and the objects it removes are not marked in
// taken_, unlike those Grab removes. The hook stays in state 3 and returns empty.
RuleVerdict HookGameRules::UseDynamite(DynamiteRecord& record) {
  if (!IsPlaying()) return RuleVerdict::NotPlaying;
  if (!IsSeat(record.Seat)) return RuleVerdict::BadSeat;
  SeatStateRecord& seat = SeatState(record.Seat);
  if (seat.HookState != 3) return RuleVerdict::WrongHookState;
  if (seat.Dynamite <= 0 || seat.CaughtKind == -1) return RuleVerdict::NoDynamite;
  MoveObjects();
  GameStateRecord& game = Game();
  for (int s = 0; s < kGameSlotCount; ++s) {
    const FieldObject& object = game.Objects[s];
    if (object.Kind == -1 || DistanceSquared(object, record.X, record.Y) >= kBlastRadiusSquared) continue;
    FreeSlot(s, false);
    record.Destroyed[s] = 1;
  }
  // Lifts the freeze at once: a stamp of 0 is older than the guard time whenever shots are
  // allowed.
  if (seat.CaughtKind == kFreezeKind) seat.FrozenMs = 0;
  seat.PullSpeed = kIdlePullSpeed;
  record.RetractSpeed = -20;
  seat.CaughtKind = -1;
  --seat.Dynamite;
  return RuleVerdict::Accepted;
}
