#pragma once
// The text of a toast request (system command 88): a heap copy that the
// scene's handler takes and frees.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/data_block.h"

inline constexpr uint32_t SC_SHOW_TOAST = 88;

struct ToastTextBlock : DataBlock {
  explicit ToastTextBlock(std::string_view t) : text(t) {}
  std::string text;
};
