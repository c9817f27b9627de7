#pragma once
// The messages a button understands besides the input events, and the data
// blocks they carry. The state and user-data messages write into the block
// they are given, so their sender lends it (MessageData::Lend) and reads it
// back afterwards.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/data_block.h"

constexpr uint32_t MSG_SET_CAPTION = 71;    // ButtonTextBlock
constexpr uint32_t MSG_SAVE_STATE = 72;     // the button's own state block
constexpr uint32_t MSG_RESTORE_STATE = 73;  // the button's own state block
constexpr uint32_t MSG_GET_USER_DATA = 75;  // ButtonBytesBlock
constexpr uint32_t MSG_SET_USER_DATA = 76;  // ButtonBytesBlock

struct ButtonTextBlock : DataBlock {
  explicit ButtonTextBlock(std::string value) : text(std::move(value)) {}
  std::string text;  // GBK
};

struct ButtonBytesBlock : DataBlock {
  explicit ButtonBytesBlock(std::vector<uint8_t> value) : bytes(std::move(value)) {}
  std::vector<uint8_t> bytes;
};
