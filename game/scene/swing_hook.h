#pragma once
// The hook below a miner: it swings like a pendulum, shoots out along its
// angle once the server echoes the shot, stops at the first field object it
// touches until the grab is answered, and pulls back, empty or with the catch.
// Every client runs every hook of the table; only the own chair's hook plays
// its sounds, and the scene sends the own chair's messages. UI thread only.

#include <array>
#include <cstdint>

#include "engine/core/engine_object.h"
#include "engine/core/picture_ref.h"
#include "game/game_payloads.h"
#include "game/scene/play_area.h"
#include "game/scene/swing_hook_geometry.h"
#include "game/table_state.h"

// Object events of the hook.
enum SwingHookEvent : uint32_t {
  kHookSwingTick = 200001,
  kHookExtendTick = 200002,
  kHookRetractTick = 200003,
  kHookShotOverdue = 200004,  // the shot's echo did not come: swing on
};

// What the hook reads from the game around it: the round clock, the room's
// swing speed, the table's records and the field's sprites and pictures.
class SwingHookHost {
 public:
  virtual ~SwingHookHost() = default;
  // Milliseconds on the round clock.
  virtual uint32_t RoundNow() const = 0;
  // Tenths of the normal swing speed; 0 is the normal speed.
  virtual int SwingSpeedFactor() const = 0;
  virtual int OwnChair() const = 0;
  virtual const GameStateRecord& GameState() const = 0;
  virtual PlayAreaOffset Offset() const = 0;
  // The slot's field sprite; null when it has none.
  virtual Entity* FieldSprite(int slot) const = 0;
  // The picture of the object in the slot, and the left-facing picture of a kind.
  virtual PictureRef FieldObjectPicture(int slot) const = 0;
  virtual PictureRef KindPicture(int kind) const = 0;
};

class SwingHook : public EngineNode {
 public:
  static constexpr double kRestLength = 30.0;
  static constexpr double kFullLength = 700.0;
  static constexpr int kTickMs = 30;
  static constexpr uint32_t kShotEchoWaitMs = 3000;
  static constexpr uint32_t kRopeColour = 0x3D5238;
  static constexpr uint32_t kFrozenRopeColour = 0xEEB01C;

  explicit SwingHook(SwingHookHost& host, int chair = 0) : host_(host), chair_(chair) {}

  int OnMessage(EngineMessage* msg) override;
  void OnAttached() override;

  void SetChair(int chair);
  void SetOrigin(int x, int y) {
    originX_ = x;
    originY_ = y;
  }
  // Swings from the current phase; a hook already swinging keeps its one tick.
  void StartSwing();
  // The own shot went out: the hook holds still for the echo, and swings on
  // from where it stopped when none comes within 3 s.
  void HoldForShot();
  // Rope length 0 at `phase`, the hook's pictures shown; with `start` it swings.
  void Reset(int phase, bool start);
  // The server's echo of a shot at `phase` with `speed` pixels per 30 ms.
  void Fire(int phase, double speed);
  // A hit that the server granted: pulled back with the object of the slot.
  void RetractWithCatch(const GrabRecord& grab, const Entity* fieldSprite);
  // A hit that the server refused: the hook extends on.
  void Resume();
  // The pull goes on at the speed set last (the dynamite's arrival).
  void ContinueRetract() { QueueTick(kHookRetractTick); }
  // A freeze item's pull starts: the caller has set the speed.
  void RetractWithItem(int kind, const Entity* measure);
  void DropCatch();
  void DropCatchAndSetSpeed(double speed);
  void SetSpeed(double speed) { speed_ = speed; }
  void Hide();
  void ShowFrozen();
  void Unfreeze(bool holding);
  void SetRopeCut(bool cut) { ropeCut_ = cut ? 1 : 0; }
  HookPoint CatchPosition() const { return {catchX_, catchY_}; }
  HookPoint Origin() const { return {originX_, originY_}; }

  // Readings.
  int Chair() const { return chair_; }
  int Phase() const { return phase_; }
  double Speed() const { return speed_; }
  double RopeLength() const { return ropeLength_; }
  HookPoint Tip() const { return {tipX_, tipY_}; }
  int CaughtKind() const { return caughtKind_; }
  bool IsSwinging() const { return swinging_ != 0; }
  bool IsMoving() const { return moving_ != 0; }
  bool IsFrozen() const { return frozen_ != 0; }
  int LayerBase() const { return layerBase_; }
  Entity* Rope() const;
  Entity* CatchSprite() const;
  Entity* LeftHalf() const;
  Entity* RightHalf() const;

  void UpdateRope();

 private:
  void SwingTick();
  void ExtendTick();
  void RetractTick();
  void StartPullBack();
  void SetHalves(const char* left, const char* right);
  void SetLayers();
  void ShowRope();
  void PlayRetractSound();
  // Each tick carries its chain's number; queuing a tick starts a new chain
  // of its kind, and a tick of an older chain ends where it arrives: one
  // chain per hook, however often the hook is restarted.
  void QueueTick(uint32_t code);
  bool IsOwn() const { return chair_ == host_.OwnChair(); }
  Entity* Find(uint32_t id) const;

  SwingHookHost& host_;
  int frozen_ = 0;
  int layerBase_ = 4000;
  int soundTime_ = 0;
  uint32_t rope_ = 0;
  uint32_t catch_ = 0;
  uint32_t left_ = 0;
  uint32_t right_ = 0;
  int chair_ = 0;
  int originX_ = 0;
  int originY_ = 0;
  int tipX_ = 0;
  int tipY_ = 0;
  uint32_t swingBaseTime_ = 0;
  int phaseBase_ = 0;
  int phase_ = 0;
  int caughtKind_ = -1;
  int swinging_ = 0;
  int moving_ = 0;
  double speed_ = 0;
  double ropeLength_ = kRestLength;
  int retractStartLength_ = 0;
  uint32_t fireTime_ = 0;
  uint32_t retractStartTime_ = 0;
  int ropeCut_ = 0;
  int catchX_ = 0;
  int catchY_ = 0;
  bool heldForShot_ = false;
  std::array<uint32_t, 4> tickChain_{};  // swing, extend, retract, shot overdue
};
