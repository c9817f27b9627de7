#pragma once
// The hook game's table rules, decided the way the game server decides
// them: the level, the field and its objects, walking and spawning, shots,
// catches, scores and the round's settlement. The stand-alone game calls the
// same operations in place of a server.

#include <cstdint>

#include "game/game_limits.h"
#include "game/mineral_catalogue.h"
#include "game/round_result.h"
#include "game/rules/table_model.h"
#include "game/table_state.h"

struct FireRecord;
struct LevelDefinition;
struct GrabRecord;
struct ScoreRecord;
struct DynamiteRecord;
struct SpawnRecord;
struct FreezeOverRecord;

// What a resolving operation refused, so that a server can answer the seat.
enum class RuleVerdict {
  Accepted,
  NotPlaying,       // no round is being played
  BadSeat,          // the seat or slot word names nothing
  WrongHookState,   // the hook is not where the claim needs it
  TooEarly,         // the round's intro still runs
  Frozen,           // within 3 s of a freeze
  RopeCut,          // within 3 s of a rope cut
  EmptySlot,        // nothing lies in the claimed slot
  Implausible,      // the claimed rope length does not fit the elapsed time
  NoDynamite,       // no stick left, or nothing on the hook
};

inline constexpr int32_t kFirstGameMessageCode = 19840324;

class HookGameRules : public TableModel {
 public:
  static constexpr int kFullStateSize = 1960;
  static constexpr int kStateSize = 1920;
  static constexpr int kResultSize = 624;

  // The rules of the stand-alone table: room -1, table -1, level base 1,
  // three chairs, event limit 3.
  HookGameRules();
  explicit HookGameRules(const Setup& setup);
  ~HookGameRules() override;

  void Reset(bool full) override;
  void ResetRound() override;
  void SetupRound() override;
  int EndRound(const RoundResultRecord& result) override;
  bool IsIdle() const override;

  // --- the round clock: ms since the round's start
  int32_t NowMs();

  // --- levels and field
  void ChooseLevel();
  int PlaceObject(int32_t kind, bool check);
  int PlaceHeroObject(int32_t kind);
  void MoveBoss(bool forced);
  int32_t MoveObjects();
  // Fills the answer to a spawn request; false (an empty answer) while no
  // round is played.
  bool Spawn(SpawnRecord& record, int count);
  int SpawnOne();

  // --- state records
  void BuildStateSnapshot(TableStateRecord& out);
  void BuildFullState(LocalTableStateRecord& out);
  void BuildState(TableStateRecord& out);

  // --- shots, catches and scores
  RuleVerdict Fire(FireRecord& record);
  RuleVerdict Grab(GrabRecord& record);
  RuleVerdict ScoreCatch(ScoreRecord& record);
  RuleVerdict UseDynamite(DynamiteRecord& record);
  // The freeze is over: the seat's hook pulls its item in at the idle speed.
  RuleVerdict FreezeOver(FreezeOverRecord& record);
  int32_t KindScore(int32_t kind, double factor, int seat, int32_t& frameFlag);
  int32_t ScoreGemCombo(int seat, int32_t& multiplier);
  void PickGemColour(int seat);

  // --- the round's end
  int GetResultSize() const override { return kResultSize; }
  void BuildResult(RoundResultRecord& result) override;
  // A round runs and its target is met or its time is up: the intro and
  // then RoundLengthMs of play have passed.
  bool IsRoundOver();
  // Settles a round that is over once: the result is built and booked and
  // the round ended. False when no round is over.
  bool SettleRound(RoundResultRecord& result);

  // --- seats
  int NextOccupiedSeat(int seat) const;
  static bool IsGameMessageCode(int32_t code);
  bool IsIdleFor30s() const;
  int CountEmptySeats() const;

  // --- what the rules keep
  const TableStateRecord& State() const { return state_.Table; }
  GameStateRecord& Game() { return state_.Table.Game; }
  SeatStateRecord& SeatState(int seat) { return state_.Table.Seats[seat]; }
  int32_t UfoChance() const { return ufoChance_; }
  bool HeroToggle() const { return heroToggle_; }
  bool SpecialLevel() const { return specialLevel_; }
  int32_t HeroObjectsLeft() const { return heroObjectsLeft_; }
  int32_t SpawnCounter() const { return spawnCounter_; }
  int32_t KindMaximum(int32_t kind) const { return kindMax_[kind]; }
  int32_t CategoryMaximum(MineralCategory category) const { return categoryMax_[int(category)]; }
  bool SlotTaken(int slot) const { return taken_[slot] != 0; }
  const int32_t* MoneyTotals() const { return moneyTotals_; }

 protected:
  int PickFirstChair() override;
  int PickNextFirstChair() override;
  void ComputePoints(RoundResultRecord& result, int32_t* points) override;
  void ComputeMoney(RoundResultRecord& result, int32_t* money, int32_t* second) override;

 private:
  void RestartRoundClock();
  void ReadRoomSettings();
  // Sets the level's title, mode, length, target, kind and category maxima,
  // whether it is special and every seat's dynamite.
  void ApplyLevel(const LevelDefinition& level);
  // The standard level also takes its scene's kinds; both move the UFO chance.
  void ChooseStandardLevel();
  void ChooseUfoLevel();
  void SetLevelTitle(const char* title);
  void SetEveryDynamite(int32_t sticks);
  void FillKindList(int32_t (&kinds)[kGameSlotCount]);
  void PickPosition(int32_t kind, int32_t& x, int32_t& y);
  bool IsClearOfOthers(int32_t x, int32_t y, int32_t r) const;
  void FreeSlot(int slot, bool markTaken);
  bool IsUfoLevel() const { return state_.Table.Game.LevelMode == 2; }
  int32_t ChairSeed(int chair, int word) const;

  LocalTableStateRecord state_{};

  uint64_t clockStart_ = 0;
  uint64_t clockFrequency_ = 1000;
  uint32_t clockStartTick_ = 0;
  int32_t lastNowMs_ = 0;

  int32_t forced_[kMineralKindCount] = {};
  int32_t kindMax_[kMineralKindCount] = {};
  int32_t categoryMax_[8] = {};
  int32_t lastMoveTime_ = 0;

  int32_t seatPresent_[kSeatCount] = {};
  int32_t seatBase_[kSeatCount] = {};
  int32_t swingSpeedFactor_ = 0;
  int32_t fortuneRoom_ = 0;
  int32_t roundLengthMs_ = 0;
  int32_t moneyTotals_[kSeatCount] = {};
  int32_t secondTotals_[kSeatCount] = {};
  int32_t spawnCounter_ = 0;

  int32_t ufoChance_ = 3;
  bool heroToggle_ = false;
  bool specialLevel_ = false;
  int32_t taken_[kGameSlotCount] = {};

  int32_t bossStepMs_ = 0;
  int32_t bossX_ = 0;
  int32_t bossY_ = 0;
  int32_t bossDirection_ = -1;  // -1: the boss has not walked yet
  int32_t bossNextDirection_ = -1;
  int32_t heroObjectsLeft_ = 0;
};

// The process-wide rules object of the stand-alone game.
void InitGlobalHookGameRules();
void DestroyGlobalHookGameRules();
HookGameRules* GlobalHookGameRules();
