#pragma once
// A region of a picture resource: what picture entities, buttons and the
// background show.

#include <cstdint>

struct PictureRef {
  uint32_t pictureId = 0;
  int sourceX = 0;
  int sourceY = 0;
  int width = 0;
  int height = 0;
};
