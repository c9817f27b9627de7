#pragma once
// The own player's moves and every seat's relayed moves: firing, the
// catch, the score, dynamite, items, rope cuts, freezes and seat resets, as
// the server (or, stand-alone, the rules) sends them back. A looker-on
// watches: it never sends a play message. UI thread only.

#include <cstdint>

#include "game/game_payloads.h"
#include "game/scene/scene_parts.h"

class HookGame;
class MinerSeat;

class PlayMessages : public HookPart {
 public:
  explicit PlayMessages(HookGame& game) : game_(game) {}

  // HookPart.
  void FireHook() override;
  void UseDynamite() override;
  void OnHookHit(const GrabRecord& grab) override;
  void ClaimScore(int chair) override;
  void OnDynamiteArrived(const DynamiteRecord& record) override;
  void OnFreezeTimeUp(int seat) override;
  void OnRopeCutTimeUp(int seat) override;
  void OnPlayMessage(const ReceivedGameMessage& message) override;

  // The seat's hook drops its catch and swings from phase 0 again.
  void ResetSeat(int seat);

 private:
  void OnFire(const FireRecord& fire);
  void OnCatch(const GrabRecord& grab);
  void OnScore(const ScoreRecord& score);
  void OnDynamite(const DynamiteRecord& record);
  void OnItemAward(const ItemAwardRecord& award);
  void OnHookResume(const HookResumeRecord& resume);
  void OnRopeCut(const RopeCutRecord& cut);
  void OnFreezeOver(const FreezeOverRecord& over);
  void OnRopeCutOver(int seat);
  void CatchSound(int32_t kind);
  bool MayPlay() const;
  MinerSeat* Seat(int chair) const;

  HookGame& game_;
};
