#pragma once
// The field's objects on their 20 sprites: placed at a round start, the
// animals walking every 30 ms, new objects fading in, explosions, and in
// hero mode the boss that climbs in, walks and turns with the others riding
// on it, reports its walls and falls with a circling bomb. UI thread only.

#include <array>
#include <cstdint>
#include <string>

#include "game/game_payloads.h"
#include "game/scene/scene_parts.h"
#include "game/table_state.h"

class HookGame;
class Entity;

// "Obj矿物NN" of the object's picture, with "_右"/"_左" for the walking
// animals by their phase; empty for a free slot or a kind outside the catalogue.
std::string FieldObjectPictureName(const FieldObject& object);
// The same for a kind, facing left when asked; empty for -1 or a kind above 37.
std::string KindPictureName(int32_t kind, bool left);

class FieldObjects : public FieldPart {
 public:
  static constexpr int kBossKind = 36;
  static constexpr double kBossDegree = 0.01745327777777778;

  explicit FieldObjects(HookGame& game) : game_(game) {}

  // FieldPart: the sprites follow their objects (a layout).
  void PlaceFieldSprites() override;
  void SendBossSyncWhenPending() override;
  void BossFallStep() override;
  void BombStep() override;
  void BossApproachStep() override;

  // A round starts: every object gets its sprite, stamped with now.
  void PlaceAtRoundStart();
  // Scene event 210019's first half: walking, or the boss.
  void Tick();
  // GM_SPAWN: the new objects fade in.
  void OnSpawn(const SpawnRecord& spawn);
  // The slot's sprite shows its object (a catch fallen back on the field).
  void ShowFieldObject(int slot) { ShowObject(slot, 1.0); }
  // Frees the slot: the object is gone and the field changed.
  void FreeSlot(int slot);
  // Flags of the destroyed slots: their objects go and their sprites fade.
  void FreeDestroyed(const int32_t (&destroyed)[kGameSlotCount]);
  // "Eff爆炸" at (x, y) of the play area; the own chair's screen shakes.
  void Explode(int seat, int x, int y, const int32_t (&destroyed)[kGameSlotCount]);
  // The field's sprites stop their actions (the field is cleared).
  void StopSprites();
  uint32_t LastFieldChange() const { return lastFieldChange_; }

  // ---- Hero mode. ----
  int BossSlot() const;
  // The boss intro's climb starts.
  void StartApproach();
  // Play begins: the boss stands at the pivot.
  void TakePivot();
  void StartBossFall();
  // The approach, the fall and the bomb end; the bomb hides.
  void StopBoss();
  void OnBossSync(const BossSyncRecord& sync);
  void ClearBossSync();
  double BossAngle() const { return bossAngle_; }
  void SetBossAngle(double degrees) { bossAngle_ = degrees; }
  // -1 while no sync is due; else the walls the boss reached (0 when it
  // turns at the end of its count).
  int BossStep();
  void DrawBossAndRiders();
  bool IsSyncPending() const { return syncPending_ != 0; }

 private:
  GameStateRecord& Game() const;
  // The boss slot's field sprite; null when no boss is on the field.
  Entity* BossSprite() const;
  void ShowObject(int slot, double alpha);
  uint32_t Now() const;

  HookGame& game_;
  uint32_t lastFieldChange_ = 0;
  double bossAngle_ = 0;
  std::array<int32_t, 6> syncBuffer_{};
  uint32_t lastSync_ = 0;
  uint32_t syncPending_ = 0;
  uint32_t approachStart_ = 0;
  uint32_t approachAction_ = 0;
  uint32_t fallAction_ = 0;
  int fallSpeed_ = 0;
};
