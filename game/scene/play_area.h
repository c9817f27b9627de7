#pragma once
// The 780 x 710 play area and where it starts in the viewport: centred, and
// at 0 on a side where the viewport is smaller than the area.

inline constexpr int kPlayAreaWidth = 780;
inline constexpr int kPlayAreaHeight = 710;

struct PlayAreaOffset {
  int x = 0;
  int y = 0;
};

PlayAreaOffset ComputePlayAreaOffset(int viewportWidth, int viewportHeight);
