#pragma once
// Pictures markup may show: only those the resource manager already has a
// record for. Nothing here loads by address.

#include <optional>
#include <string_view>

#include "engine/resource/resource_manager.h"
#include "engine/ui/chat_markup_parser.h"

// The size of frame `frame` of the picture "<name>.imge", or nothing when
// there is no such record or frame.
std::optional<FrameSize> FindImageFrame(ResourceManager& manager, std::string_view name, int frame);
