/*
 * Turns a tagged string into pixels or into an extent, with one layout loop serving both. Render
 * and Measure set the target size and the measuring flag, then call Layout, which takes one tag or
 * character at a time and calls NewLine when a line is full. When drawing, the first NewLine of a
 * line rewinds to its start so that DrawGlyph can paint it at the height now known, and the second
 * moves down. Style and pen position are shared with the tag parser, so one call must end before
 * the next begins. Nothing is laid out until Init succeeds.
 */
#include "engine/render/text_renderer.h"

#include <algorithm>
#include <climits>

#include "engine/base/app_hooks.h"
#include "engine/base/engine_log.h"

namespace {

// The text of a measuring call is laid out on a target this large.
constexpr int kMeasureWidth = 9999999;
constexpr int kMeasureHeight = 999999;
// A ">" must follow a "<" within this many bytes for a tag.
constexpr size_t kTagSearch = 256;

int ClampToInt(int64_t v) { return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

}  // namespace

TextRenderer::TextRenderer(platform::FontRasterizer& fonts) : fonts_(fonts) {}

TextRenderer::~TextRenderer() { Release(); }

bool TextRenderer::Init() {
  Release();
  style_ = TextStyle{};
  style_.colour = 0xFF7D327D;
  drawColour_ = style_.colour;
  ready_ = fonts_.Ready();
  if (!ready_) {
    EngineLog("字体创建错误，m_hBitmap==NULL||m_data==NULL");
    ShowLastError("字体创建");
    return false;
  }
  // Row stride is kMaxSize whatever the font; a glyph's height and advance are capped at that
  // size, so it fits.
  cell_.assign(size_t(kMaxSize) * kMaxSize, 0);
  return true;
}

void TextRenderer::Release() {
  font_.reset();
  haveFontSpec_ = false;
  cell_.clear();
  cell_.shrink_to_fit();
  ready_ = false;
}

void TextRenderer::SelectFont(int size, int weight, std::string_view face, int italic, int underline) {
  size = std::min(size, kMaxSize);
  platform::FontSpec spec{std::string(face), size, weight, italic != 0, underline != 0};
  const bool same = haveFontSpec_ && spec.face == fontSpec_.face && spec.size == fontSpec_.size &&
                    spec.weight == fontSpec_.weight && spec.italic == fontSpec_.italic &&
                    spec.underline == fontSpec_.underline;
  if (!same) {
    font_.reset();
    if (ready_) font_ = fonts_.CreateFont(spec);
    fontSpec_ = std::move(spec);
    // A font chosen while the renderer is not ready must not count as current, or a later
    // identical request would skip creating it.
    haveFontSpec_ = ready_;
  }
  style_.size = size;
  style_.sizeCopy = size;
  style_.weight = weight;
  style_.italic = italic;
  style_.underline = underline;
  // The face may be a view of style_.face itself, as from SetFontSize, so it is copied before the
  // assignment.
  style_.face = std::string(face);
  // Rounds up: size 15 gives single-byte characters 8 pixels.
  halfSize_ = (size + 1) / 2;
}

void TextRenderer::SetStyle(const TextStyle& style) {
  SelectFont(style.size, style.weight, style.face, style.italic, style.underline);
  SetColor(style.colour);
  style_ = style;
  // The whole-style copy brings back the caller's size, so the cap is applied again.
  style_.size = std::min(style.size, kMaxSize);
  style_.sizeCopy = style_.size;
}

void TextRenderer::SetColor(uint32_t colour) {
  style_.colour = colour;
  drawColour_ = colour;
}

void TextRenderer::SetFontSize(int size) { SelectFont(size, style_.weight, style_.face, 0, 0); }

void TextRenderer::Render(const PixelBuffer& target, int x, int y, std::string_view text) {
  if (!ready_ || target.pixels == nullptr) return;
  pixels_ = target.pixels;
  width_ = target.width;
  height_ = target.height;
  measuring_ = false;
  Layout(x, y, text);
  pixels_ = nullptr;
}

TextExtent TextRenderer::Measure(int x, int y, std::string_view text) {
  if (!ready_) return {};
  pixels_ = nullptr;
  width_ = kMeasureWidth;
  height_ = kMeasureHeight;
  measuring_ = true;
  widest_ = 0;
  // Layout can return before setting a bottom; the result is then width 0 and height y. The height
  // is a coordinate, not a distance: one line of size 16 measured from y = 10 gives 26.
  finalBottom_ = y;
  Layout(x, y, text);
  measuring_ = false;
  return {ClampToInt(widest_), ClampToInt(finalBottom_)};
}

void TextRenderer::Layout(int x, int y, std::string_view text) {
  text = text.substr(0, text.find('\0'));
  // Sizes are capped at kMaxSize, so this drops text of any size from 300 up.
  if (style_.size >= kMaxSize) return;
  startStyle_ = style_;
  penX_ = x;
  lineTop_ = y;
  pos_ = 0;
  widest_ = 0;
  drawColour_ = style_.colour;
  if (height_ < int64_t(y) + style_.size) {
    SetStyle(startStyle_);
    return;
  }
  if (style_.leftMargin > 0 && penX_ < style_.leftMargin) penX_ = style_.leftMargin;
  lineStartStyle_ = style_;
  lineStartX_ = penX_;
  lineHeight_ = 1;
  lineBottom_ = lineTop_ + 1;
  lineStartPos_ = 0;
  linesWithoutProgress_ = 0;
  lineEmpty_ = true;
  drawingPass_ = false;

  // A line's layout pass ends by starting the line over for its drawing pass.
  const auto endsLayoutPass = [&] { return !measuring_ && !drawingPass_; };
  // The rest of the text fits nowhere: it is dropped.
  const auto abandon = [&] {
    SetStyle(startStyle_);
    finalBottom_ = lineBottom_;
  };
  while (pos_ < text.size()) {
    if (TakeTag(text)) {
      // A break tag only moves the pen to the right limit; the line ends here. Text that ends in a
      // tag also needs this call, or its last line would be laid out but not drawn.
      if (penX_ >= RightLimit() || (pos_ >= text.size() && endsLayoutPass())) NewLine();
      if (linesWithoutProgress_ >= 2) return abandon();
      continue;
    }
    const auto lead = static_cast<unsigned char>(text[pos_]);
    const size_t bytes = lead <= 0x80 ? 1 : 2;
    const int64_t advance = bytes == 1 ? halfSize_ : style_.sizeCopy;
    const int64_t nextX = penX_ + (bytes == 1 ? style_.pitch : 2 * int64_t(style_.pitch));
    // With width 100, right margin 10 and the pen at 80, a 16-pixel character would end at 96,
    // past the limit of 90, and so ends the line.
    if (nextX + advance > RightLimit()) {
      // A character that does not fit at the start of a line that already
      // starts at the left margin fits on no later line either.
      const bool hopeless = lineEmpty_ && penX_ <= style_.leftMargin;
      const bool nextLineFits =
          int64_t(height_) >= lineTop_ + lineHeight_ + style_.rowSpace + style_.size;
      // The layout pass may always end its line, since that only rewinds for drawing. In the
      // drawing pass a new line needs wrap and enough height below.
      if (!hopeless && ((style_.wrap && nextLineFits) || !drawingPass_)) {
        // Read before NewLine, which flips the pass.
        const bool restarts = endsLayoutPass();
        NewLine();
        if (linesWithoutProgress_ < 2 && (restarts || penX_ + advance <= width_)) continue;
      }
      return abandon();
    }
    if (!lineEmpty_) penX_ = nextX;
    DrawGlyph(text.substr(pos_, bytes));
    lineEmpty_ = false;
    // A lead byte at the very end has no second byte, so the position is held at the end.
    pos_ = std::min(pos_ + bytes, text.size());
    widest_ = std::max(widest_, penX_ + style_.rightMargin);
    if (pos_ >= text.size() && endsLayoutPass()) NewLine();
  }
  finalBottom_ = lineBottom_;
}

bool TextRenderer::TakeTag(std::string_view text) {
  if (text[pos_] != '<') return false;
  const std::string_view rest = text.substr(pos_ + 1, kTagSearch);
  const size_t close = rest.find('>');
  if (close == std::string_view::npos || close == 0 || !ParseTag(rest.substr(0, close))) return false;
  // Skips the content and both brackets: "<c=1>" has close = 3 and moves 5 bytes.
  pos_ += close + 2;
  return true;
}

void TextRenderer::NewLine() {
  // Height and bottom are kept from the layout pass, while position, pen and style go back, so the
  // tags are applied again as the glyphs are drawn.
  if (!measuring_ && !drawingPass_) {
    drawingPass_ = true;
    pos_ = lineStartPos_;
    penX_ = lineStartX_;
    lineEmpty_ = true;
    SetStyle(lineStartStyle_);
    return;
  }
  linesWithoutProgress_ = pos_ == lineStartPos_ ? linesWithoutProgress_ + 1 : 0;
  lineTop_ += style_.rowSpace + lineHeight_;
  penX_ = style_.leftMargin;
  lineStartX_ = penX_;
  // When drawing, a blank line still takes the height of the current font.
  lineHeight_ = measuring_ ? 1 : style_.size;
  lineBottom_ = lineTop_ + lineHeight_;
  lineStartPos_ = pos_;
  lineStartStyle_ = style_;
  lineEmpty_ = true;
  drawingPass_ = false;
}

void TextRenderer::DrawGlyph(std::string_view character) {
  int64_t advance = character.size() == 1 ? halfSize_ : style_.sizeCopy;
  if (penX_ + advance >= width_) {
    // Cuts the glyph at the target's right edge: pen 90, width 100 and advance 16 leave 10
    // columns.
    advance = width_ - penX_;
    if (advance <= 0) return;
  }
  const int size = style_.size;
  if (lineHeight_ < size) {
    lineHeight_ = size;
    lineBottom_ = lineTop_ + size;
  }
  const int64_t top = lineBottom_ - size;
  // In the layout pass and when measuring, the pen moves but nothing is painted; the same holds
  // without a font.
  if (!drawingPass_ || top < 0 || penX_ < style_.leftMargin || advance <= 0 || size <= 0 || !font_) {
    penX_ += advance;
    return;
  }
  const int cellWidth = int(advance);
  font_->DrawChar(character, {cell_.data(), cellWidth, size, kMaxSize});
  const uint8_t b = (drawColour_ >> 16) & 0xFF;
  const uint8_t g = (drawColour_ >> 8) & 0xFF;
  const uint8_t r = drawColour_ & 0xFF;
  // The cell is clipped to the target on every side; a negative left margin
  // may put the pen left of the target.
  const int rows = int(std::min<int64_t>(size, height_ - top));
  // With the pen at -5, columns 0 to 4 of the cell are skipped.
  const int64_t hidden = std::max<int64_t>(0, -penX_);
  if (hidden >= cellWidth) {
    penX_ += advance;
    return;
  }
  const int firstColumn = int(hidden);
  for (int i = 0; i < rows; ++i) {
    const uint8_t* coverageRow = cell_.data() + size_t(i) * kMaxSize;
    const int64_t rowStart = (top + i) * width_ + penX_;
    for (int j = firstColumn; j < cellWidth; ++j) {
      const uint32_t c = coverageRow[j];
      if (c == 0) continue;
      uint8_t* p = pixels_ + size_t(rowStart + j) * 4;
      // An empty pixel takes the plain colour with coverage as its alpha; blending would mix in
      // the colour bytes of a transparent pixel.
      if (p[3] == 0) {
        p[0] = b;
        p[1] = g;
        p[2] = r;
        p[3] = uint8_t(c);
      } else {
        // Dividing by 256 keeps this to a shift: text 200 over 100 at coverage 128 gives 149, and
        // 255 at full coverage gives 254.
        p[0] = uint8_t((b * c + p[0] * (255 - c)) >> 8);
        p[1] = uint8_t((g * c + p[1] * (255 - c)) >> 8);
        p[2] = uint8_t((r * c + p[2] * (255 - c)) >> 8);
        p[3] = std::max(p[3], uint8_t(c));
      }
    }
  }
  // Clears just the area handed to DrawChar, so this glyph's coverage does not show in the next
  // one.
  for (int i = 0; i < size; ++i) std::fill_n(cell_.data() + size_t(i) * kMaxSize, cellWidth, uint8_t{0});
  penX_ += advance;
}
