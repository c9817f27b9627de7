/*
 * Keeps who sits where, decides whether a round may start, and holds the values the settlement
 * reads later. players_ owns the entries, while chairs_ and lookersOn_ hold plain pointers to
 * them, so removal clears those pointers before an entry is freed. A start runs through
 * RunStartChecks, which stores the parameters, fixes the base scores and tests the limits, then
 * rolls the dice, picks the first chair and sets the playing bit. Reset(false) makes the table
 * idle again with its users still seated.
 */
#include "game/rules/table_model.h"

#include <algorithm>
#include <cstring>

#include "game/rules/table_levels.h"
#include "game/rules/table_random.h"
#include "platform/clock.h"

TableModel::TableModel(const Setup& setup)
    : roomId_(setup.roomId),
      tableId_(setup.tableId),
      levelBase_(setup.levelBase),
      chairCount_(std::clamp(setup.chairCount, 1, kMaxChairs)),
      options_(setup.options),
      eventLimit_(setup.eventLimit) {
  TableModel::Reset(true);
}

TableModel::~TableModel() = default;

// A partial reset keeps seats, chair state, parameters, base scores and the round counter for the
// next round. It clears the end reason, so that must be read first.
void TableModel::Reset(bool full) {
  if (full) {
    for (auto& chairLookers : lookersOn_) chairLookers.clear();
    std::fill(std::begin(chairs_), std::end(chairs_), nullptr);
    players_.clear();
    std::fill(std::begin(spareGroup_), std::end(spareGroup_), 0);
    std::fill(std::begin(chairState_), std::end(chairState_), 0);
    std::fill(std::begin(secondFlags_), std::end(secondFlags_), 0);
    std::fill(std::begin(team_), std::end(team_), -1);
    allBit2_ = allBit4_ = allBit4000_ = false;
    params_ = RoundParameters{};
    roundCounter_ = 0;
    roundMark_ = 0;
    currentChair_ = 0;
    baseScore_ = 0;
    secondBase_ = 0;
    keptResultWord_ = 0;
  }
  // An empty id is what lets the next start ask roundIdMaker_ for a new one.
  std::memset(roundId_, 0, sizeof roundId_);
  std::memset(roundGroups_, 0, sizeof roundGroups_);
  std::fill(std::begin(dice_), std::end(dice_), 0);
  stateWord_ = 0;
  activeChair_ = -1;
  activityTick_ = 0;
  activeSinceTick_ = 0;
  std::fill(std::begin(turnMs_), std::end(turnMs_), 0);
  roundStartTick_ = 0;
  endReason_ = 0;
}

// Puts the counter back to 0, so the next start counts as round 1, but leaves the round id, dice
// and end reason alone.
void TableModel::ResetRound() {
  allBit2_ = allBit4_ = allBit4000_ = false;
  params_ = RoundParameters{};
  roundCounter_ = 0;
  currentChair_ = 0;
  baseScore_ = 0;
  secondBase_ = 0;
  stateWord_ = 0;
  activeChair_ = -1;
}

// Forgets the chair's pointers without freeing anything: the entries themselves stay in players_.
void TableModel::ClearChair(int chair) {
  if (!IsValidChair(chair)) return;
  chairs_[chair] = nullptr;
  lookersOn_[chair].clear();
  spareGroup_[chair] = 0;
  chairState_[chair] = 0;
  secondFlags_[chair] = 0;
  team_[chair] = -1;
}

// Keys are unique over players and lookers-on alike, so a looker-on has to be removed before he
// can sit. A refused entry is destroyed with the by-value parameter.
bool TableModel::SeatPlayer(int chair, std::unique_ptr<PlayerEntry> entry) {
  if (!entry || !IsValidChair(chair) || chairs_[chair] || players_.count(entry->userKey)) return false;
  entry->lookerOn = 0;
  chairs_[chair] = entry.get();
  const int32_t key = entry->userKey;
  players_[key] = std::move(entry);
  return true;
}

bool TableModel::AddLookerOn(int chair, std::unique_ptr<PlayerEntry> entry) {
  if (!entry || !IsValidChair(chair) || players_.count(entry->userKey)) return false;
  // FindPlayer and FindLookerOn tell the two roles apart by this field alone, so it must not stay
  // 0 here.
  if (entry->lookerOn == 0) entry->lookerOn = 1;
  lookersOn_[chair][entry->userKey] = entry.get();
  const int32_t key = entry->userKey;
  players_[key] = std::move(entry);
  return true;
}

void TableModel::RemoveLookerOn(int32_t key, int chair) {
  if (!IsValidChair(chair) || !lookersOn_[chair].erase(key)) return;
  FreeEntry(key);
}

std::unique_ptr<PlayerEntry> TableModel::RemoveUser(int32_t key) {
  auto it = players_.find(key);
  if (it == players_.end()) return nullptr;
  for (auto& chairLookers : lookersOn_) chairLookers.erase(key);
  // A seated user leaves his chair too, so no chair keeps a freed entry.
  for (int c = 0; c < chairCount_; ++c) {
    if (chairs_[c] == it->second.get()) ClearChair(c);
  }
  // Moved out first, so erasing the map node does not destroy the entry handed back.
  std::unique_ptr<PlayerEntry> entry = std::move(it->second);
  players_.erase(it);
  return entry;
}

// Without deleteEntry the entry stays in players_, and SeatPlayer refuses that key until it is
// removed. With it, a key that sits in no chair is freed as well, and -1 comes back.
int TableModel::RemovePlayer(int32_t key, bool deleteEntry) {
  int chair = -1;
  for (int c = 0; c < chairCount_; ++c) {
    if (chairs_[c] && chairs_[c]->userKey == key) chair = c;
  }
  if (chair >= 0) ClearChair(chair);
  if (deleteEntry) FreeEntry(key);
  return chair;
}

void TableModel::FreeEntry(int32_t key) {
  auto it = players_.find(key);
  if (it == players_.end()) return;
  // The pointers are cleared while the entry still exists; after the erase they would dangle.
  for (int c = 0; c < chairCount_; ++c) {
    if (chairs_[c] == it->second.get()) ClearChair(c);
    lookersOn_[c].erase(key);
  }
  players_.erase(it);
}

bool TableModel::IsPlayer(int32_t key) const { return FindPlayer(key) != nullptr; }

bool TableModel::IsLookerOn(int32_t key) const { return FindLookerOn(key) != nullptr; }

PlayerEntry* TableModel::FindPlayer(int32_t key) const {
  auto it = players_.find(key);
  return it != players_.end() && it->second->lookerOn == 0 ? it->second.get() : nullptr;
}

PlayerEntry* TableModel::FindLookerOn(int32_t key) const {
  auto it = players_.find(key);
  return it != players_.end() && it->second->lookerOn != 0 ? it->second.get() : nullptr;
}

PlayerEntry* TableModel::ChairEntry(int chair) const {
  return IsValidChair(chair) ? chairs_[chair] : nullptr;
}

bool TableModel::HasPlayers() const {
  return std::any_of(chairs_, chairs_ + chairCount_, [](const PlayerEntry* e) { return e != nullptr; });
}

void TableModel::MarkChair(int chair, int32_t bits) {
  if (IsValidChair(chair)) chairState_[chair] |= bits;
}

void TableModel::SetActiveChair(int chair) {
  activeChair_ = IsValidChair(chair) ? chair : -1;
  activeSinceTick_ = platform::GetTickCount();
  StampActivity();
}

void TableModel::StampActivity() { activityTick_ = platform::GetTickCount(); }

int32_t TableModel::SetStateFlags(int32_t bits) { return SetStateWord(stateWord_ | bits); }

int32_t TableModel::ClearStateFlags(int32_t bits) { return SetStateWord(stateWord_ & ~bits); }

int32_t TableModel::SetStateWord(int32_t word) {
  stateWord_ = word;
  return stateWord_;
}

bool TableModel::StartedWithin(int seconds) const {
  if (seconds == 0) return false;
  return platform::TickDiff(platform::GetTickCount(), roundStartTick_) < int64_t{seconds} * 1000;
}

int TableModel::PickFirstChair() { return RandomBelow(random_, chairCount_); }

int TableModel::PickNextFirstChair() { return RandomBelow(random_, chairCount_); }

// currentChair_ is private, so an override that wants a new first chair has to call this version.
void TableModel::SetupRound() { currentChair_ = PickFirstChair(); }

void TableModel::RollDice() {
  // The different offsets keep the seeds apart; with equal ones both pairs would show the same
  // dice within one second.
  RollTwoDice(random_, dice_[0], dice_[1], 0);
  RollTwoDice(random_, dice_[2], dice_[3], 1);
}

int TableModel::LowestSeatedScore() const {
  int32_t lowest = std::numeric_limits<int32_t>::max();
  bool any = false;
  for (int c = 0; c < chairCount_; ++c) {
    if (!chairs_[c]) continue;
    lowest = std::min(lowest, chairs_[c]->score);
    any = true;
  }
  return any ? lowest : 0;
}

int TableModel::CheckCanStart(int& outChair, const RoundParameters& params) {
  return RunStartChecks(outChair, params, false);
}

int TableModel::StartWithSeatedChairs(int& outChair, const RoundParameters& params) {
  if (!HasPlayers()) {
    outChair = 0;
    return kStartEmptyChair;
  }
  return RunStartChecks(outChair, params, true);
}

int TableModel::RunStartChecks(int& outChair, const RoundParameters& params, bool emptyChairsAllowed) {
  if (!emptyChairsAllowed) {
    for (int c = 0; c < chairCount_; ++c) {
      if (!chairs_[c]) {
        outChair = c;
        return kStartEmptyChair;
      }
    }
  }
  // From here on, a refusal still leaves the counter, start tick, parameters and base score as set
  // below.
  ++roundCounter_;
  roundStartTick_ = platform::GetTickCount();
  params_ = params;
  // A positive argument wins. Otherwise the lowest seated score decides: 250 with levelBase_ 1 is
  // level 5, so the base score is 10.
  baseScore_ = params.baseScoreArgument > 0 ? params.baseScoreArgument
                                            : StakeForLevel(LevelFromValue(LowestSeatedScore(), levelBase_));
  const std::span<const int32_t> states(chairState_, chairCount_);
  allBit2_ = AllChairsHaveFlags(states, kChairBit2);
  allBit4_ = AllChairsHaveFlags(states, kChairBit4);
  allBit4000_ = AllChairsHaveFlags(states, kChairBit4000);

  // Packed without gaps, since a 0 for an empty chair would drag down the lowest deposit.
  int32_t deposits[kMaxChairs] = {};
  int depositCount = 0;
  for (int c = 0; c < chairCount_; ++c) {
    if (chairs_[c]) deposits[depositCount++] = chairs_[c]->deposit;
  }
  if (allBit4_ && (options_ & kOptionNoSecondBase) == 0) {
    const std::span<const int32_t> seated(deposits, depositCount);
    // With multiplier 2, lowest deposit 950 and table 25 this is 2 x 8 x 3 = 48; when all chairs
    // have bit 2 the table factor is 1, giving 16.
    int64_t second = int64_t{params.secondBaseMultiplier} * BaseStake(seated, allBit2_ ? 0 : tableId_);
    const int32_t lowestDeposit = depositCount ? *std::min_element(deposits, deposits + depositCount) : 0;
    // In modes 0 and 1 resultCap is only an upper bound; in 7 to 9 it replaces the value, even a
    // smaller one, once the lowest deposit covers it. With 48, a cap of 100 and a lowest deposit
    // of 950, mode 0 keeps 48 and mode 8 takes 100.
    if ((params.feeMode == 0 || params.feeMode == 1) && params.resultCap != 0) {
      second = std::min<int64_t>(second, params.resultCap);
    } else if (params.feeMode >= 7 && params.feeMode <= 9 && params.resultCap != 0 &&
               lowestDeposit >= params.resultCap) {
      second = params.resultCap;
    }
    secondBase_ = static_cast<int32_t>(std::clamp<int64_t>(second, std::numeric_limits<int32_t>::min(),
                                                           std::numeric_limits<int32_t>::max()));
    // The minimum deposit counts only when a second base is worked out, hence its place inside
    // this block.
    for (int c = 0; c < chairCount_; ++c) {
      if (chairs_[c] && chairs_[c]->deposit < params.minimumDeposit) {
        outChair = c;
        return kStartDepositTooLow;
      }
    }
  }
  for (int c = 0; c < chairCount_; ++c) {
    if (!chairs_[c]) continue;
    if (chairs_[c]->score < params.minimumScore) {
      outChair = c;
      return kStartScoreTooLow;
    }
    if (chairs_[c]->score > params.maximumScore) {
      outChair = c;
      return kStartScoreTooHigh;
    }
  }
  // The counts include the round being started, so a limit of 3 refuses the fourth start. All are
  // raised before any is tested, and a refusal leaves them raised.
  for (int c = 0; c < chairCount_; ++c) {
    if (chairs_[c] && chairs_[c]->roundsPlayed < std::numeric_limits<int32_t>::max()) ++chairs_[c]->roundsPlayed;
  }
  for (int c = 0; c < chairCount_; ++c) {
    if (chairs_[c] && chairs_[c]->roundsPlayed > params.roundsPerPlayer) {
      outChair = c;
      return kStartPlayerRoundLimit;
    }
  }
  if (roundCounter_ > params.roundsPerTable) return kStartTableRoundLimit;

  RollDice();
  // The order matters: an override can already read the dice, and SetActiveChair needs the chair
  // picked here.
  SetupRound();
  SetStateFlags(kStatePlaying);
  SetActiveChair(currentChair_);
  for (int c = 0; c < chairCount_; ++c) team_[c] = c;
  if (roundCounter_ == 1) roundMark_ = 1;
  if (roundIdMaker_ && roundId_[0] == '\0') {
    // Only 31 of the 32 bytes of roundId_ are copied, so its last byte remains the NUL set by
    // Reset.
    char text[31] = {};
    roundIdMaker_(text);
    std::memcpy(roundId_, text, sizeof text);
  }
  return kStartOk;
}

void TableModel::BuildStatus(TableStatusRecord& out) const {
  std::memset(&out, 0, sizeof out);
  out.tableId = tableId_;
  out.levelBase = levelBase_;
  out.chairCount = chairCount_;
  out.options = options_;
  out.eventLimit = eventLimit_;
  std::copy(std::begin(spareGroup_), std::end(spareGroup_), out.spareGroup);
  std::copy(std::begin(chairState_), std::end(chairState_), out.chairState);
  out.allChairsBit2 = allBit2_;
  out.allChairsBit4 = allBit4_;
  out.allChairsBit4000 = allBit4000_;
  out.keptParameters[0] = params_.secondBaseMultiplier;
  out.keptParameters[1] = params_.minimumDeposit;
  out.keptParameters[2] = params_.feeUnit;
  out.keptParameters[3] = params_.keptWords[0];
  out.keptParameters[4] = params_.keptWords[1];
  out.roundMark = roundMark_;
  out.roundCounter = roundCounter_;
  out.currentChair = currentChair_;
  std::copy(std::begin(team_), std::end(team_), out.team);
  std::copy(std::begin(dice_), std::end(dice_), out.dice);
  out.stateWord = stateWord_;
  out.activeChair = activeChair_;
  std::copy(std::begin(turnMs_), std::end(turnMs_), out.turnMs);
  std::memcpy(out.roundGroupsA, roundGroups_[0], sizeof out.roundGroupsA);
  out.baseScore = baseScore_;
  out.secondBaseScore = secondBase_;
  out.endReason = endReason_;
  std::memcpy(out.roundGroupsB, roundGroups_[3], sizeof out.roundGroupsB);
  // Clamped at 0 in case the turn's start tick appears to lie after now.
  out.currentTurnMs =
      activeChair_ < 0 ? 0 : std::max(0, platform::TickDiff(platform::GetTickCount(), activeSinceTick_));
  out.keptResultWord = keptResultWord_;
  out.anyChairSecondFlag = AnyChairHasFlags(std::span<const int32_t>(secondFlags_, chairCount_), 1);
}
