#pragma once
// The program's default portrait, for a player whose own portrait file is
// missing: one of the program's resources by number (the portrait lists take
// icon 151, the request popup bitmap 162), or, when the program folder lacks
// it, a plain head and shoulders drawn here.

#include <QImage>

constexpr int kDefaultPortraitIcon = 151;
constexpr int kDefaultPortraitBitmap = 162;

// "res\<number><extension>" of the program folder decoded, else the drawing.
QImage DefaultPortrait(int resource, const char* extension);
