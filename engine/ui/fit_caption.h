#pragma once
// Fits a caption into a box: picks the font size, the pitch between
// characters, the row space and the left margin in the text style, shortens
// the text with ".." while it does not fit, and lays an even number of
// two-byte characters out on two rows when that gives a larger size.
// Lengths are bytes of the GBK text.

#include <string>

#include "engine/render/text_renderer.h"

struct CaptionPosition {
  int x = 0;
  int y = 0;
};

// Margins of 0 are chosen from the size; a fixed size of 0 lets the box
// decide. An empty text gives (0, 0) and leaves the style as it is.
CaptionPosition FitCaption(int width, int height, std::string& text, TextStyle& style, int hMargin,
                           int vMargin, int fixedSize);

// Replaces the last four bytes by ".." (the last three when the fourth from
// the end is the trail of a character), never splitting a two-byte character.
void ElideCaption(std::string& text);
