#pragma once
// The records the chat markup is parsed into: one glyph per character or
// embedded object, in text order, and the style they are made in.

#include <cstdint>
#include <string>

// Style flags copied into every glyph made from text.
inline constexpr int32_t kGlyphItalic = 0x10;
inline constexpr int32_t kGlyphUnderline = 0x20;
inline constexpr int32_t kGlyphStrikeout = 0x40;
inline constexpr int32_t kGlyphBold = 0x80;
inline constexpr int32_t kGlyphTextLink = 0x100;
inline constexpr int32_t kGlyphObjectLink = 0x2000;
// The glyph's own bits.
inline constexpr int32_t kGlyphSingleByte = 1;
inline constexpr int32_t kGlyphDoubleByte = 2;
inline constexpr int32_t kGlyphControl = 8;
inline constexpr int32_t kGlyphLinkFirst = 0x400;
inline constexpr int32_t kGlyphLinkLast = 0x800;
inline constexpr int32_t kGlyphLineBreak = 0x1000;

// COLORREF values (red in the low byte).
inline constexpr uint32_t kColourBlue = 0xFF0000;

// The current style of a box while it parses.
struct RichTextStyle {
  int height = 12;  // positive pixel height
  std::string face = "宋体";  // at most 31 bytes
  uint32_t colour = 0;
  int32_t flags = 0;
};

struct GlyphRecord {
  int32_t x = 0;
  int32_t y = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  int32_t lineTop = 0;
  int32_t flags = 0;
  char code[2] = {0, 0};  // the character's bytes (the second is 0 for one byte)
  // For a control glyph its object, for a glyph of a link run the run's link
  // object: an index into the parse result's objects, else -1. The box turns
  // it into the control id of what it creates for that object.
  int32_t object = -1;
  uint32_t colour = 0;
  uint8_t face = 0;  // index into the box's face table
};
