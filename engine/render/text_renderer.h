#pragma once
// Draws GBK text with the engine's inline tags into a 32-bit B, G, R, A
// buffer. A tag is "<" name=value items separated by ";" ">" and changes the
// colour, font, spacing or margins from there on, or breaks the line. Lines
// wrap at the right margin; each line is laid out once to find its height
// (its largest font) and then drawn with every glyph resting on the line's
// bottom. Single-byte characters advance half the font size, two-byte
// characters the whole size.
//
// Threads: UI thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/pixel_buffer.h"
#include "platform/font.h"

// Shared by canvases and renderers and copied between them as a whole.
struct TextStyle {
  std::string face;     // GBK face name
  uint32_t colour = 0;  // COLORREF
  int size = 0;         // font height in pixels, at most 300
  int sizeCopy = 0;     // advance of a two-byte character (the size)
  int weight = 400;     // 400 normal, 700 bold
  int pitch = 0;        // extra pixels before each character but a line's first (twice for two-byte)
  int rowSpace = 0;     // extra pixels between lines
  int leftMargin = 0;   // from the target's left edge
  int rightMargin = 0;  // from the target's right edge
  int wrap = 0;         // 1 = break lines at the right margin
  int underline = 0;
  int italic = 0;
};

struct TextExtent {
  int width = 0;
  int height = 0;
};

class TextRenderer {
 public:
  static constexpr int kMaxSize = 300;

  // Fonts come from `fonts`, by default the installed rasteriser.
  explicit TextRenderer(platform::FontRasterizer& fonts = platform::GetFontRasterizer());
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // (Re)starts the renderer; false (with a log line and an error box) when
  // no font can be had, and the renderer then draws and measures nothing.
  bool Init();
  void Release();

  // Keeps the current font when nothing changed; the size is capped at 300.
  void SelectFont(int size, int weight, std::string_view face, int italic, int underline);
  void SetStyle(const TextStyle& style);
  const TextStyle& GetStyle() const { return style_; }
  void SetColor(uint32_t colour);
  void SetFontSize(int size);

  // Draws with the text's top-left at (x, y). Leaves the style the tags set,
  // or the style it started with when the text did not fit.
  void Render(const PixelBuffer& target, int x, int y, std::string_view text);
  // The extent the text would take from (x, y): the widest line plus the
  // right margin, and the bottom of the last line.
  TextExtent Measure(int x, int y, std::string_view text);

  // The bytes between "<" and ">": true when the tag was taken.
  bool ParseTag(std::string_view content);
  // One tag item (lower-case); false when it is unknown.
  bool ApplyTagItem(std::string_view name, std::string_view value);

 private:
  void Layout(int x, int y, std::string_view text);
  // Applies the tag opened at `pos_` and moves past it; false when the byte
  // there is a plain character.
  bool TakeTag(std::string_view text);
  void NewLine();
  void StartLine(int64_t penX);
  void DrawGlyph(std::string_view character);
  int64_t RightLimit() const { return int64_t(width_) - style_.rightMargin; }

  platform::FontRasterizer& fonts_;
  bool ready_ = false;
  int halfSize_ = 0;
  TextStyle style_;
  TextStyle startStyle_;
  std::vector<uint8_t> cell_;  // kMaxSize x kMaxSize coverage, zero between glyphs
  std::unique_ptr<platform::Font> font_;
  platform::FontSpec fontSpec_;
  bool haveFontSpec_ = false;
  uint32_t drawColour_ = 0;

  // Layout state of one call. Positions are 64-bit so that large spacing
  // values from tags cannot overflow.
  uint8_t* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  bool measuring_ = false;
  bool drawingPass_ = false;
  size_t pos_ = 0;
  int64_t penX_ = 0;
  int64_t lineTop_ = 0;
  int64_t lineHeight_ = 0;
  int64_t lineBottom_ = 0;
  size_t lineStartPos_ = 0;
  // Lines begun in a row without taking a byte of the text: from the second
  // on, every further line would begin the same way, so layout ends.
  int linesWithoutProgress_ = 0;
  int64_t lineStartX_ = 0;
  TextStyle lineStartStyle_;
  bool lineEmpty_ = true;  // no character placed on the line yet
  int64_t widest_ = 0;
  int64_t finalBottom_ = 0;
};

// The renderer the resource manager keeps for the process, made and started
// on first use. Canvases may share it.
TextRenderer& SharedTextRenderer();
