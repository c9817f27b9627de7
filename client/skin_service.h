#pragma once
// The skin as start-up and shut-down see it: loaded first, unloaded first.
// The skin manager on the window side implements it.

class SkinService {
 public:
  virtual ~SkinService() = default;
  virtual void LoadSkin() = 0;
  virtual void UnloadSkin() = 0;
};
