#pragma once
// One player's place at the top of the field: an invisible anchor with the
// miner, the name label, the score counter and its coin, the dynamite
// sticks, the gem slots with their frame and the own seat's gem hint, the
// buff, the ready sign, the own seat's arrow, the membership badge, the
// frozen and rope-cut statuses and the seat's swing hook. UI thread only.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/ui/engine_control.h"
#include "game/scene/play_area.h"
#include "game/scene/swing_hook.h"
#include "game/scene/table_client.h"
#include "game/table_state.h"

class NumberDisplay;

// Object messages of the seat.
enum MinerSeatEvent : uint32_t {
  kSeatNextBreath = 200001,
  kSeatCountBonus = 200002,  // {amount, step}: the counter counts a gem combination
  kSeatComboDone = 200003,
  kSeatBuffMessage = 200004,  // {_, kind}
  kSeatGemFlash = 200005,     // {slot - 1}
};

// Two words a seat message carries.
struct SeatPairBlock : DataBlock {
  SeatPairBlock(int32_t a, int32_t b) : first(a), second(b) {}
  int32_t first;
  int32_t second;
};

// What the seat reads from the game around it.
class MinerSeatHost : public SwingHookHost {
 public:
  // The chair's seat record; null outside 0-2.
  virtual const SeatStateRecord* SeatState(int chair) const = 0;
  virtual bool HasGemSlotOption() const = 0;
};

class MinerSeat : public EngineControl {
 public:
  static constexpr uint32_t kOwnNameColour = 0x00FFFF;
  static constexpr uint32_t kOtherNameColour = 0xFFFF00;
  static constexpr uint32_t kNoColour = 0xFF00FF;

  explicit MinerSeat(MinerSeatHost& host) : host_(host) {}

  void OnAttached() override;
  int OnMessage(EngineMessage* msg) override;

  void Init(int chair, int viewPosition, const std::optional<SeatPlayer>& player);
  void SetPlayer(const SeatPlayer& player, int chair, int viewPosition);
  void ClearPlayer();
  void Refresh(const std::optional<SeatPlayer>& player, int viewPosition);
  // The seat stands at (x, y) of the play area; the hook hangs from there.
  void MoveSeat(int x, int y);
  void Layout();
  void SetNameColour(uint32_t colour);
  void DrawLabel();

  // Poses.
  void Breathe();
  void PlayFiring();
  void PlayPulling();
  void PlayWon();
  void PlayLost();
  void ReadyPose();
  void ShowReadySign(bool on);
  void ShowArrow(bool on);
  void ShowBadge(bool on);

  // Score: counts up to the new score; `doubled` shows the amount as twice its half.
  void AddScore(int amount, bool doubled);
  // The counter shows the score at once (an item's price, a resume).
  void ShowScoreNow(int score);
  // Sticks: one more flies in; a round start places them; a throw takes one.
  void AddDynamite();
  void PlaceDynamite(int count);
  void RemoveDynamite();
  // Gems: a resume puts a gem back; a score puts one in, a bonus plays the combination.
  void AddGem(int picture);
  void GemIntoSlot(int picture, int bonus, int doubling);
  void ShowGemFrame();
  void ShowGemFlash(int slot);
  // Buffs.
  void ShowBuff(int buff);
  void GainBuff(int buff);
  void RemoveBuff();
  // Statuses.
  void SetFrozen();
  void Unfreeze(bool holding);
  void SetRopeCut();
  void EndRopeCut();
  bool IsFrozen() const { return frozenSince_ != 0; }
  bool IsRopeCut() const { return ropeCutSince_ != 0; }
  // Buff, sticks, gems, score and hook gone.
  void ResetRoundItems();

  // Readings.
  int Chair() const { return chair_; }
  int ViewPosition() const { return viewPosition_; }
  const std::string& Name() const { return name_; }
  int Gender() const { return gender_; }
  const std::string& SoundFolder() const { return soundFolder_; }
  uint32_t NameColour() const { return nameColour_; }
  int ShownScore() const { return shownScore_; }
  int GemCount() const { return gemCount_; }
  int DynamiteCount() const { return dynamiteCount_; }
  int BuffNumber() const { return buffNumber_; }
  SwingHook* Hook() const { return hook_; }
  NumberDisplay* ScoreCounter() const { return counter_; }
  Entity* Anchor() const { return GetBoundEntity(); }
  Entity* Character() const { return Find(character_); }
  Entity* ReadySign() const { return Find(readySign_); }
  Entity* Arrow() const { return Find(arrow_); }
  Entity* Badge() const { return Find(badge_); }
  Entity* Coin() const { return Find(coin_); }
  Entity* Label() const { return Find(label_); }
  Entity* GemFrame() const { return Find(gemFrame_); }
  Entity* GemFlash() const { return Find(gemFlash_); }
  Entity* BuffPicture() const { return Find(buff_); }
  Entity* FrozenPicture() const { return Find(frozen_); }
  Entity* RopeCutPicture() const { return Find(ropeCut_); }
  Entity* GemSlot(int i) const { return i >= 0 && i < 3 ? Find(gems_[i]) : nullptr; }
  Entity* DynamiteStick(int i) const { return i >= 0 && i < 3 ? Find(sticks_[i]) : nullptr; }
  // The last popup the counter raised.
  Entity* Popup() const { return Find(popup_); }

 private:
  Entity* Find(uint32_t id) const;
  int AnchorX() const;
  int AnchorY() const;
  bool IsOwn() const { return chair_ == host_.OwnChair(); }
  // The miner picture "Chr<gender><pose>", looping (-1) or played `count`
  // times, then `code` to the seat when not 0.
  void ShowCharacter(const char* pose, int count, int startFrame, uint32_t code = 0);
  void SetSoundFolder(int gender);
  void TakePlayer(const SeatPlayer& player);
  void CountTo(int from, int to, int amount);
  // A popup of `text` in the counter's glyphs at the anchor, not yet shown.
  Entity* MakePopup(const std::string& text);
  Entity* RaisePopup(const std::string& text, int rise);
  void PlaceBuff(int buff);
  Entity* MakePicture(int z, const char* name);

  MinerSeatHost& host_;
  std::string name_;
  std::string levelName_;
  std::string soundFolder_;
  int gender_ = 0;
  uint32_t nameColour_ = 255;
  uint32_t labelFill_ = kNoColour;
  uint32_t labelBorder_ = kNoColour;
  int viewPosition_ = -1;
  int chair_ = -1;
  int shownScore_ = 0;
  int gemCount_ = 0;
  int dynamiteCount_ = 0;
  int buffNumber_ = 0;
  int originX_ = 0;
  int originY_ = 0;
  std::array<uint32_t, 3> gems_{};
  std::array<uint32_t, 3> sticks_{};
  uint32_t coin_ = 0;
  uint32_t character_ = 0;
  uint32_t buff_ = 0;
  NumberDisplay* counter_ = nullptr;  // owned by the world
  SwingHook* hook_ = nullptr;         // owned by the world
  uint32_t readySign_ = 0;
  uint32_t label_ = 0;
  uint32_t arrow_ = 0;
  uint32_t gemFrame_ = 0;
  uint32_t gemFlash_ = 0;
  uint32_t badge_ = 0;
  uint32_t ropeCut_ = 0;
  uint32_t frozen_ = 0;
  uint32_t popup_ = 0;
  uint32_t frozenSince_ = 0;
  uint32_t ropeCutSince_ = 0;
};
