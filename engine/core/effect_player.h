#pragma once
// What timed actions need of the world's sound player: playing an effect file
// by name. The engine's sound player implements it; a world without one plays
// nothing.

class EffectPlayer {
 public:
  virtual ~EffectPlayer() = default;
  virtual void PlayEffectFile(const char* name) = 0;
};
