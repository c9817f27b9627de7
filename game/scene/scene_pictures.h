#pragma once
// The scene's pictures by name, as registered in the resource manager.

#include <cstdint>

#include "engine/core/picture_ref.h"

// The whole region of the picture "<name>.imge"; an empty region (id 0) when
// no such picture is registered.
PictureRef RegisteredPicture(const char* name);

// The program's own picture of that number and file extension (".pps" or a
// common format), registered as "<name>.imge" in place of any picture of
// that name; its id, 0 (with a log line) when it cannot be read or decoded.
uint32_t LoadProgramPicture(int number, const char* name, const char* extension);
