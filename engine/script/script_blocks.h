#pragma once
// Cutting a ".script" resource's text into script blocks.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/script/typed_value.h"

// The next block from `position`: from "脚本开始" through the first ';' after
// the "脚本结束" that follows it; the position moves past that ';'. TV_UNSET
// when no complete block is left.
TypedValue SplitScriptBlocks(std::string_view text, size_t& position);
// Removes every "//" through its line end (quotes give no protection); a
// comment without a line end takes the rest of the block with it.
void StripScriptComments(std::string& block);
