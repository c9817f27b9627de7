#pragma once
// A rules object on a fake clock, with helpers that lay out a field by hand.

#include <gtest/gtest.h>

#include "game/mineral_catalogue.h"
#include "game/rules/hook_game_rules.h"
#include "platform/clock.h"

class RulesTest : public ::testing::Test {
 protected:
  // Moves the round clock (started when the rules were built) to `ms`.
  void At(int32_t ms) {
    ASSERT_GE(ms, now_);
    clock_->Advance(static_cast<uint32_t>(ms - now_));
    now_ = ms;
  }
  void Play() { rules_.SetStateFlags(kStatePlaying); }
  FieldObject& Put(int slot, int32_t kind, int32_t x, int32_t y) {
    FieldObject& object = rules_.Game().Objects[slot];
    object = FieldObject{};
    object.Kind = kind;
    object.X = x;
    object.Y = y;
    object.Radius = MineralCatalogue[kind].Radius;
    object.Catchable = 1;
    ++rules_.Game().ObjectCount;
    return object;
  }
  // A seat whose hook is coming back with `kind`, with nothing left to prove.
  SeatStateRecord& Carrying(int seat, int32_t kind) {
    SeatStateRecord& state = rules_.SeatState(seat);
    state.HookState = 3;
    state.CaughtKind = kind;
    state.GrabRopeLength = 0;
    return state;
  }

  platform::ScopedFakeClock clock_{1000};
  HookGameRules rules_;
  int32_t now_ = 0;
};
