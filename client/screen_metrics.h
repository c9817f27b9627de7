#pragma once
// Sizes scaled to the screen's logical resolution. The window system's side
// installs the source of the screen's logical pixels per inch; without one
// the screen counts as 96 per inch.

#include <functional>

enum class ScreenAxis { kHorizontal, kVertical };
using LogicalDpiSource = std::function<int(ScreenAxis)>;

// Also forgets the factors computed so far.
void SetLogicalDpiSource(LogicalDpiSource source);

// n x (logical pixels per inch / 96), truncated toward zero. Each axis's
// factor is computed on first use and kept, and computed again while it is 0.
int DpiScaleX(int n);
int DpiScaleY(int n);
