/*
 * Carries the hook game's table from one round to the next: resets, the round clock, chair order,
 * state snapshots and the one process-wide instance. Each Reset rereads the room settings and puts
 * them into the table state, which the snapshots then copy out. BuildFullState and BuildState both
 * go through BuildStateSnapshot, but only the full form moves the objects first. NowMs measures
 * from the last RestartRoundClock, which the constructor calls before its own Reset.
 */
#include "game/rules/hook_game_rules.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

#include "game/rules/room_settings.h"
#include "game/rules/table_random.h"
#include "platform/clock.h"

HookGameRules::HookGameRules() : HookGameRules(Setup{}) {}

HookGameRules::HookGameRules(const Setup& setup) : TableModel(setup) {
  state_.Table.Game.LevelMode = 0;
  RestartRoundClock();
  HookGameRules::Reset(true);
}

HookGameRules::~HookGameRules() = default;

void HookGameRules::Reset(bool full) {
  TableModel::Reset(full);
  if (full) {
    std::fill(std::begin(seatBase_), std::end(seatBase_), 0);
    specialLevel_ = false;
    heroToggle_ = false;
    std::fill(std::begin(moneyTotals_), std::end(moneyTotals_), 0);
    std::fill(std::begin(secondTotals_), std::end(secondTotals_), 0);
  }
  // The table is reset before ReadRoomSettings, which writes the swing speed and the fortune flag
  // into it; the other way round the reset could overwrite them.
  ResetTableState(state_.Table);
  std::fill(std::begin(seatPresent_), std::end(seatPresent_), 1);
  ReadRoomSettings();
  spawnCounter_ = 0;
}

// Unlike a full Reset, this leaves heroToggle_ as it is, so the value survives the call.
void HookGameRules::ResetRound() {
  TableModel::ResetRound();
  std::fill(std::begin(seatBase_), std::end(seatBase_), 0);
  specialLevel_ = false;
  std::fill(std::begin(moneyTotals_), std::end(moneyTotals_), 0);
  std::fill(std::begin(secondTotals_), std::end(secondTotals_), 0);
}

void HookGameRules::ReadRoomSettings() {
  const RoomSettings settings = ReadRulesIni(RoomId());
  swingSpeedFactor_ = settings.swingSpeedFactor;
  fortuneRoom_ = settings.fortuneRoom;
  roundLengthMs_ = settings.roundLengthMs;
  state_.Table.SwingSpeedFactor = swingSpeedFactor_;
  state_.Table.FortuneRoom = fortuneRoom_;
}

void HookGameRules::RestartRoundClock() {
  // Kept at 1 or more because NowMs divides by it.
  clockFrequency_ = std::max<uint64_t>(platform::QueryPerformanceFrequency(), 1);
  clockStart_ = platform::QueryPerformanceCounter();
  clockStartTick_ = platform::GetTickCount();
  lastNowMs_ = 0;
}

int32_t HookGameRules::NowMs() {
  const uint64_t counter = platform::QueryPerformanceCounter();
  const uint64_t elapsed = counter >= clockStart_ ? counter - clockStart_ : 0;
  // Whole seconds and the remainder are converted apart, so the full count is never multiplied by
  // 1000 before dividing. With a frequency of 10000000 and 25000000 counts elapsed: 2 x 1000 +
  // 5000000 x 1000 / 10000000 = 2500 ms.
  int64_t ms = static_cast<int64_t>(elapsed / clockFrequency_ * 1000 + elapsed % clockFrequency_ * 1000 / clockFrequency_);
  if (ms < lastNowMs_) {
    // The counter went back: trust the tick count instead.
    ms = std::max(0, platform::TickDiff(platform::GetTickCount(), clockStartTick_));
  }
  lastNowMs_ = static_cast<int32_t>(std::min<int64_t>(ms, std::numeric_limits<int32_t>::max()));
  return lastNowMs_;
}

bool HookGameRules::IsIdle() const {
  if (IsUfoLevel() && heroToggle_) return false;
  return TableModel::IsIdle();
}

int HookGameRules::PickFirstChair() {
  return RoundCounter() == 1 ? RandomBelow(Random(), ChairCount()) : CurrentChair();
}

int HookGameRules::PickNextFirstChair() { return PrevChair(CurrentChair()); }

int32_t HookGameRules::ChairSeed(int chair, int word) const {
  // A chair without an entry yields 0; word is not checked, so the caller keeps it inside
  // seedWords.
  const PlayerEntry* entry = ChairEntry(chair);
  return entry ? entry->seedWords[word] : 0;
}

void HookGameRules::BuildStateSnapshot(TableStateRecord& out) {
  TableStateRecord& own = state_.Table;
  std::memcpy(own.TableWords, RoundId(), sizeof own.TableWords);
  own.StatusFlags = StateWord();
  own.RoundNo = RoundCounter();
  own.BaseScore = BaseScore();
  own.SecondBaseScore = SecondBaseScore();
  own.AllChairsFlag4 = AllChairsBit4();
  own.AllChairsFlag4000 = AllChairsBit4000();
  own.CurrentChair = CurrentChair();
  own.ActiveChair = ActiveChair();
  own.Word64 = 30;
  own.ChairCount = kSeatCount;
  own.SwingSpeedFactor = swingSpeedFactor_;
  own.FortuneRoom = fortuneRoom_;
  out = own;
  // Stamped after the copy, so out carries the two times held before this call. Taking a snapshot
  // thus changes the table: LastSpawnMs moves up to now.
  own.Game.PlayedMs = NowMs();
  own.Game.LastSpawnMs = own.Game.PlayedMs;
}

void HookGameRules::BuildFullState(LocalTableStateRecord& out) {
  out = LocalTableStateRecord{};
  MoveObjects();
  BuildStateSnapshot(out.Table);
  std::copy(std::begin(moneyTotals_), std::end(moneyTotals_), out.MoneyTotals);
  std::copy(std::begin(secondTotals_), std::end(secondTotals_), out.SecondMoneyTotals);
}

void HookGameRules::BuildState(TableStateRecord& out) {
  out = TableStateRecord{};
  BuildStateSnapshot(out);
}

int HookGameRules::NextOccupiedSeat(int seat) const {
  int s = seat;
  for (int step = 0; step < kSeatCount; ++step) {
    s = PrevChair(s);
    // The range test comes first, so seatPresent_ is indexed by valid seats only.
    if (IsSeat(s) && seatPresent_[s]) return s;
  }
  return -1;
}

bool HookGameRules::IsGameMessageCode(int32_t code) {
  // The codes 19840335 and 19840336 between the two ranges are not matched.
  return (code >= 19840324 && code <= 19840334) || (code >= 19840337 && code <= 19840349);
}

bool HookGameRules::IsIdleFor30s() const {
  return platform::TickDiff(platform::GetTickCount(), ActivityTick()) > 29999;
}

int HookGameRules::CountEmptySeats() const {
  return static_cast<int>(std::count(std::begin(seatPresent_), std::end(seatPresent_), 0));
}

namespace {
std::unique_ptr<HookGameRules>& GlobalRulesSlot() {
  static std::unique_ptr<HookGameRules> rules;
  return rules;
}
}  // namespace

// A second call builds the new object first and then destroys the old one, so pointers obtained
// earlier from GlobalHookGameRules no longer hold.
void InitGlobalHookGameRules() { GlobalRulesSlot() = std::make_unique<HookGameRules>(); }

void DestroyGlobalHookGameRules() { GlobalRulesSlot().reset(); }

// Null before InitGlobalHookGameRules and after DestroyGlobalHookGameRules; the slot keeps
// ownership.
HookGameRules* GlobalHookGameRules() { return GlobalRulesSlot().get(); }
