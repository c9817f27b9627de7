#include "game/scene/play_area.h"

namespace {

// A negative difference (bit 30 set) means the viewport is smaller: no offset.
int CentredStart(int viewport, int area) {
  const int start = (viewport - area) / 2;
  return (start & 0x40000000) != 0 ? 0 : start;
}

}  // namespace

PlayAreaOffset ComputePlayAreaOffset(int viewportWidth, int viewportHeight) {
  return {CentredStart(viewportWidth, kPlayAreaWidth), CentredStart(viewportHeight, kPlayAreaHeight)};
}
