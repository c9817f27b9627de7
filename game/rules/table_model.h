#pragma once
// The model of one game table as a game server keeps it: chairs with their
// player entries, lookers-on per chair, the state word, the round's
// settlement parameters, the start checks, the round result and a status
// snapshot. A game derives from it for its levels, points, money and records.

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <span>

#include "game/rules/crt_random.h"
#include "game/rules/player_entry.h"
#include "game/rules/table_status_record.h"

struct RoundResultRecord;

inline constexpr int kMaxChairs = 8;

// Chair state bits the model tests.
inline constexpr int32_t kChairBit2 = 2;
inline constexpr int32_t kChairBit4 = 4;
inline constexpr int32_t kChairBit8 = 8;
inline constexpr int32_t kChairBit4000 = 0x4000;

// Option bits.
inline constexpr int32_t kOptionNoSecondBase = 0x400000;
inline constexpr int32_t kOptionOwnDepositLimit = 0x4000000;

// State word bits.
inline constexpr int32_t kStatePlaying = 1;

// Refusals of the start check.
inline constexpr int kStartOk = 1;
inline constexpr int kStartEmptyChair = -10010;
inline constexpr int kStartDepositTooLow = -10001;
inline constexpr int kStartScoreTooLow = -10100;
inline constexpr int kStartScoreTooHigh = -10200;
inline constexpr int kStartPlayerRoundLimit = -10300;
inline constexpr int kStartTableRoundLimit = -10400;

// The seventeen settlement parameters of a round, in the order the start
// check takes them. The defaults refuse nothing.
struct RoundParameters {
  int32_t secondBaseMultiplier = 0;  // p1
  int32_t minimumDeposit = 0;        // p2
  int32_t feeUnit = 0;               // p3
  int32_t keptWords[2] = {};         // p4, p5
  int32_t winCap = 0;                // p6
  int32_t feeMode = 0;               // p7
  int32_t fixedFee = 0;              // p8, also the cap of fee mode 7
  int32_t resultCap = 0;             // p9
  int32_t playTimeLimitMs = 0;       // p10
  int32_t baseScoreArgument = 0;     // p11
  int32_t minimumScore = std::numeric_limits<int32_t>::min();      // p12
  int32_t maximumScore = std::numeric_limits<int32_t>::max();      // p13
  int32_t roundsPerPlayer = std::numeric_limits<int32_t>::max();   // p14
  int32_t roundsPerTable = std::numeric_limits<int32_t>::max();    // p15
  int32_t capPercent = 0;            // p16
  int32_t capThreshold = 0;          // p17
};

// Per-chair values of a settlement step (only the first chairCount are used).
using ChairValues = int32_t[kMaxChairs];

class TableModel {
 public:
  struct Setup {
    int32_t roomId = -1;
    int32_t tableId = -1;
    int32_t levelBase = 1;
    int32_t chairCount = 3;
    int32_t options = 0;
    int32_t eventLimit = 3;
  };

  explicit TableModel(const Setup& setup);
  virtual ~TableModel();
  TableModel(const TableModel&) = delete;
  TableModel& operator=(const TableModel&) = delete;

  // --- resets
  virtual void Reset(bool full);
  void ResetAll() { Reset(true); }
  virtual void ResetRound();
  void ClearChair(int chair);

  // --- users. The model takes the entry; false (entry dropped) when the
  // key is known already or the chair is invalid or taken.
  bool SeatPlayer(int chair, std::unique_ptr<PlayerEntry> entry);
  bool AddLookerOn(int chair, std::unique_ptr<PlayerEntry> entry);
  void RemoveLookerOn(int32_t key, int chair);
  // Takes the user out of the table; the caller drops the entry to delete it.
  std::unique_ptr<PlayerEntry> RemoveUser(int32_t key);
  // Frees the chair of the key (deleting its entry when asked); its chair or -1.
  int RemovePlayer(int32_t key, bool deleteEntry);
  bool IsPlayer(int32_t key) const;
  bool IsLookerOn(int32_t key) const;
  PlayerEntry* FindPlayer(int32_t key) const;
  PlayerEntry* FindLookerOn(int32_t key) const;
  PlayerEntry* ChairEntry(int chair) const;
  bool IsValidChair(int chair) const { return chair >= 0 && chair < chairCount_; }
  bool HasPlayers() const;

  // --- chairs and turns
  int PrevChair(int chair) const { return (chair + chairCount_ - 1) % chairCount_; }
  int NextChair(int chair) const { return (chair + 1) % chairCount_; }
  void MarkChair(int chair, int32_t bits);
  int32_t ChairState(int chair) const { return IsValidChair(chair) ? chairState_[chair] : 0; }
  int ActiveChair() const { return activeChair_; }
  void SetActiveChair(int chair);
  void StampActivity();
  int CurrentChair() const { return currentChair_; }

  // --- the round
  // 1, or a refusal code with the offending chair in `outChair`.
  int CheckCanStart(int& outChair, const RoundParameters& params);
  // The start for a table that plays with empty chairs (stand-alone): the
  // same checks over the seated chairs; -10010 (chair 0) when none is seated.
  int StartWithSeatedChairs(int& outChair, const RoundParameters& params);
  virtual void SetupRound();
  void RollDice();
  virtual int EndRound(const RoundResultRecord& result);

  // --- state word
  int32_t StateWord() const { return stateWord_; }
  int32_t SetStateFlags(int32_t bits);
  int32_t ClearStateFlags(int32_t bits);
  int32_t SetStateWord(int32_t word);
  virtual bool IsIdle() const { return (stateWord_ & kStatePlaying) == 0; }
  // State bit 0: a round is being played (whatever a game's IsIdle says).
  bool IsPlaying() const { return (stateWord_ & kStatePlaying) != 0; }
  int EndReason() const { return endReason_; }
  void SetEndReason(int reason) { endReason_ = reason; }
  // 1 when `seconds` is non-zero and the round started less than that ago.
  bool StartedWithin(int seconds) const;

  // --- results
  static constexpr int kStatusSize = 444;
  void BuildStatus(TableStatusRecord& out) const;
  static constexpr int kBaseResultSize = 560;
  virtual int GetResultSize() const { return kBaseResultSize; }
  // Fills the table model's words 0-139 of the result.
  virtual void BuildResult(RoundResultRecord& result);

  // --- settlement (per-chair arrays of chairCount values)
  int32_t LimitLossesToDeposit(const int32_t* deposits, int32_t* values) const;
  int32_t TakeFee(int32_t* values, int32_t* fees) const;
  int32_t CapResults(const int32_t* values, int32_t* kept, int32_t* fees) const;

  // --- accessors
  int32_t RoomId() const { return roomId_; }
  int32_t TableId() const { return tableId_; }
  int32_t LevelBase() const { return levelBase_; }
  int ChairCount() const { return chairCount_; }
  int32_t RoundCounter() const { return roundCounter_; }
  int32_t BaseScore() const { return baseScore_; }
  int32_t SecondBaseScore() const { return secondBase_; }
  const RoundParameters& Parameters() const { return params_; }
  const int32_t* Dice() const { return dice_; }
  const char* RoundId() const { return roundId_; }
  bool AllChairsBit4() const { return allBit4_; }
  bool AllChairsBit4000() const { return allBit4000_; }
  // The generator every draw of the table takes from.
  CrtRandom& Random() { return random_; }

  // Writes the round's unique id text (31 bytes with the NUL) when it is
  // empty; installed by the table's owner. Without one the id stays empty.
  using RoundIdMaker = void (*)(char (&text)[31]);
  void SetRoundIdMaker(RoundIdMaker maker) { roundIdMaker_ = maker; }

 protected:
  virtual int PickFirstChair();
  virtual int PickNextFirstChair();
  virtual void ComputePoints(RoundResultRecord& result, int32_t* points);
  virtual void ComputeMoney(RoundResultRecord& result, int32_t* money, int32_t* second);

  uint32_t ActivityTick() const { return activityTick_; }

 private:
  int RunStartChecks(int& outChair, const RoundParameters& params, bool emptyChairsAllowed);
  int LowestSeatedScore() const;
  void FreeEntry(int32_t key);

  const int32_t roomId_;
  const int32_t tableId_;
  const int32_t levelBase_;
  const int chairCount_;
  const int32_t options_;
  const int32_t eventLimit_;

  std::map<int32_t, std::unique_ptr<PlayerEntry>> players_;
  std::map<int32_t, PlayerEntry*> lookersOn_[kMaxChairs];
  PlayerEntry* chairs_[kMaxChairs] = {};

  int32_t spareGroup_[kMaxChairs] = {};
  int32_t chairState_[kMaxChairs] = {};
  int32_t secondFlags_[kMaxChairs] = {};
  int32_t team_[kMaxChairs] = {};

  bool allBit2_ = false;
  bool allBit4_ = false;
  bool allBit4000_ = false;
  RoundParameters params_;

  int32_t roundCounter_ = 0;
  int32_t roundMark_ = 0;
  int currentChair_ = 0;
  int endReason_ = 0;

  int32_t stateWord_ = 0;

  int activeChair_ = -1;
  uint32_t activityTick_ = 0;
  uint32_t activeSinceTick_ = 0;
  int32_t turnMs_[kMaxChairs] = {};

  uint32_t roundStartTick_ = 0;
  char roundId_[32] = {};
  int32_t dice_[4] = {};
  int32_t roundGroups_[6][kMaxChairs] = {};
  int32_t baseScore_ = 0;
  int32_t secondBase_ = 0;
  int32_t keptResultWord_ = 0;

  RoundIdMaker roundIdMaker_ = nullptr;
  CrtRandom random_;
};
