/*
 * Derives font size, pitch and position from the box and the byte length of the text, in which a
 * one-byte character takes half the font size in width and a two-byte one the full size.
 * FitCaption works in passes: it sizes the text for one row, tries two rows, and if the result is
 * still below the minimum shortens the text with ElideCaption and starts again. A fixed size skips
 * both the two-row attempt and the retry, and shortens the text until it fits.
 */
#include "engine/ui/fit_caption.h"

#include <algorithm>

#include "platform/text.h"

namespace {

struct CharCount {
  int singles = 0;
  int doubles = 0;
  bool firstDouble = false;
};

CharCount CountChars(const std::string& text) {
  CharCount c;
  for (size_t i = 0; i < text.size();) {
    bool wide = platform::IsGbkLeadByte(static_cast<unsigned char>(text[i]));
    if (i == 0) c.firstDouble = wide;
    if (wide) {
      ++c.doubles;
      i += 2;
    } else {
      ++c.singles;
      i += 1;
    }
  }
  return c;
}

// Rounds down to an even number, also below zero: 13 gives 12 and -3 gives -4. An even size keeps
// half a character in whole pixels.
int FloorEven(int n) { return n >= 0 ? n & ~1 : -((-n + 1) & ~1); }

// Integer division that gives 0 for a zero divisor.
int Div(int a, int b) { return b != 0 ? a / b : 0; }

}  // namespace

void ElideCaption(std::string& text) {
  size_t length = text.size();
  if (length < 4) return;
  // An odd count of high bytes among the last four means a character starts
  // one byte before them. A trail byte below 0x80 can mislead the count, so
  // a cut inside a character moves to the neighbouring boundary.
  int high = 0;
  for (size_t i = length - 4; i < length; ++i) high += static_cast<unsigned char>(text[i]) >= 0x80 ? 1 : 0;
  size_t keep = (high % 2 != 0) ? length - 3 : length - 4;
  if (platform::GbkCutLength(text, keep) != keep) keep = (keep == length - 3) ? length - 4 : length - 3;
  text.resize(keep);
  text += "..";
}

CaptionPosition FitCaption(int width, int height, std::string& text, TextStyle& style, int hMargin,
                           int vMargin, int fixedSize) {
  const int W = width;
  const int H = height;
  CaptionPosition pos;
  bool elided = false;
  for (;;) {
    int L = static_cast<int>(text.size());
    if (L == 0) return pos;

    int hm = hMargin;
    int vm = vMargin;
    // Without a given margin, half a character is left free on each side: W = 100 and L = 8 give
    // 200 / 10 = 20, so 80 of text and 10 on either side.
    int size = hMargin != 0 ? (2 * W - 4 * hm) / L : 2 * W / (L + 2);
    int cap = vMargin != 0 ? H - 2 * vm : static_cast<int>(H / 1.5);
    size = std::min(size, cap);
    if (hMargin == 0) hm = size / 2;
    if (vMargin == 0) vm = size / 4;
    if (fixedSize != 0) size = fixedSize;
    style.size = FloorEven(size);

    const int minimum = std::max(std::min(W, H) / 5, 12);

    if (fixedSize != 0) {
      // The margins stay as they are while L shrinks. A text of three or four bytes falls back to
      // its first character, and if even that is too wide the text ends up empty at (0, 0).
      while (W - 2 * hm - size * L / 2 < 0) {
        if (L < 3) {
          text.clear();
          return pos;
        }
        if (L > 4) {
          ElideCaption(text);
        } else {
          text.resize(platform::IsGbkLeadByte(static_cast<unsigned char>(text[0])) ? 2 : 1);
        }
        elided = true;
        L = static_cast<int>(text.size());
      }
    }

    CharCount count = CountChars(text);
    // Gaps counted in half-width units after the first character: one per single, two per double.
    // Four doubles give 6.
    int g = (count.firstDouble ? count.singles : count.singles - 1) +
            2 * (count.firstDouble ? count.doubles - 1 : count.doubles);
    const int S = style.size;
    int tw = L * S / 2;
    // The spare width is shared among the gaps and both sides, but a side gets at least the
    // margin.
    int side = std::max((W - tw) / (g + 2), hm);
    int pitch = 0;
    if (L > 2 || (L == 2 && count.singles > 0)) pitch = Div(W - 2 * side - tw, g);
    style.pitch = pitch;
    style.rowSpace = 0;
    pos.x = (W - g * pitch - tw) >> 1;
    style.leftMargin = pos.x;
    pos.y = (H - S) / 2;

    // No singles and a length divisible by 4 mean an even number of two-byte characters, so both
    // rows are equally long.
    if (!elided && fixedSize == 0 && count.singles == 0 && L % 4 == 0) {
      int size2 = hMargin != 0 ? (4 * W - 8 * hm) / L : 2 * W / (L / 2 + 2);
      int cap2 = vMargin != 0 ? (H - 2 * vm) / 2 : H / 3;
      size2 = std::min(size2, cap2);
      int half = size2 / 2;
      if (hMargin == 0) hm = half;
      if (vMargin == 0) vm = half;
      // A tie goes to two rows. With W = 100, H = 90, L = 8 and no margins, one row gives 20 and
      // two rows give min(33, 30) = 30.
      if (size2 >= style.size) {
        style.size = 2 * half;
        int g2 = 2 * count.doubles - 4;
        int gaps = g2 / 2;
        int lw = style.size * L / 4;
        int side2 = std::max((W - lw) / (gaps + 2), hm);
        pos.y = std::max((H - 4 * half) / 3, vMargin);
        int pitch2 = L > 4 ? Div(W - 2 * side2 - lw, gaps) : 0;
        style.pitch = pitch2;
        style.rowSpace = H - 4 * half - 2 * pos.y;
        pos.x = (W - gaps * pitch2 - lw) / 2;
        style.leftMargin = pos.x;
      }
    }

    // Each elision drops at least one byte, so the retries end; four bytes or fewer keep a size
    // below the minimum.
    if (style.size < minimum && L > 4 && fixedSize == 0) {
      ElideCaption(text);
      elided = true;
      continue;
    }
    return pos;
  }
}
