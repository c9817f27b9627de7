#pragma once
// The scene's pictures by name, as registered in the resource manager.

#include "engine/core/picture_ref.h"

// The whole region of the picture "<name>.imge"; an empty region (id 0) when
// no such picture is registered.
PictureRef RegisteredPicture(const char* name);
