#pragma once
// The skin as start-up and shut-down see it: loaded first, unloaded first.
// The skin manager on the window side implements it.

class SkinService {
 public:
  virtual ~SkinService() = default;
  // The skin library's result, 0 when no skin is available.
  virtual int LoadSkin() = 0;
  virtual void UnloadSkin() = 0;
};
