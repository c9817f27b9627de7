#pragma once
// The engine message a button sends when it is clicked: its data block stays
// the button's and is lent to every click, so a click queued for the scene
// is dropped when the button goes before the queue reaches it.

#include <cstdint>
#include <memory>

#include "engine/core/data_block.h"

class EngineCore;

class ButtonClick {
 public:
  ButtonClick() = default;
  ButtonClick(const ButtonClick&) = delete;
  ButtonClick& operator=(const ButtonClick&) = delete;

  void Set(uint32_t code, std::unique_ptr<DataBlock> data, uint32_t target);
  void SetCode(uint32_t code) { code_ = code; }
  // Mode 0: at once to a target control, queued for the scene.
  void Dispatch(EngineCore& world) const;
  // Withdraws queued clicks that still lend the data; the world outlives its objects.
  void Release(EngineCore* world);

  uint32_t Code() const { return code_; }
  uint32_t Target() const { return target_; }
  DataBlock* Data() const { return data_.get(); }

 private:
  uint32_t code_ = 0;
  std::unique_ptr<DataBlock> data_;
  uint32_t target_ = 0;
};
