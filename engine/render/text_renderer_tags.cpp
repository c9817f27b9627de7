// The inline tags: "<" items ">" where an item is name=value and items are
// separated by ";". Names and values are compared lower-cased.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/base/text_helpers.h"
#include "engine/render/text_renderer.h"
#include "platform/text.h"

namespace {

// Layout passes at most 255 bytes, so this limit only matters to direct callers of ParseTag.
constexpr size_t kTagLimit = 256;

// ';', '=', ':' and ' ' are below every GBK trail byte, so plain byte scans
// never stop inside a character.
std::string_view NextTagItem(std::string_view text, size_t& pos, char stop) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
  const size_t start = pos;
  while (pos < text.size() && text[pos] != stop) ++pos;
  return text.substr(start, pos - start);
}

// Stops at ';' as well as '=', so an item without a value, such as "/color", does not swallow the
// next one.
std::string_view TagItemName(std::string_view text, size_t& pos) {
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == ';')) ++pos;
  const size_t start = pos;
  while (pos < text.size() && text[pos] != '=' && text[pos] != ';') ++pos;
  return text.substr(start, pos - start);
}

// For an item without a value the position already rests on ';', so the value is empty and the
// next name scan skips the separator.
std::string_view TagItemValue(std::string_view text, size_t& pos) {
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '=')) ++pos;
  const size_t start = pos;
  while (pos < text.size() && text[pos] != ';') ++pos;
  return text.substr(start, pos - start);
}

int Number(std::string_view value) { return platform::ParseInt(value); }

// Margins, pitch and row space from a tag, kept within the target's size on
// either side: anything beyond puts nothing on the target anyway.
int Bounded(std::string_view value, int64_t extent) {
  // On a target 800 wide, a pitch of 5000 becomes 800.
  return int(std::clamp<int64_t>(Number(value), -extent, extent));
}

// COLORREF of "r,g,b"; false unless the value has exactly three parts.
bool ParseRgb(std::string_view value, uint32_t& colour) {
  std::vector<std::string> parts;
  if (SplitComma(value, parts) != 3) return false;
  // Keeps the low eight bits rather than clamping: 300 becomes 44. "255,128,0" gives 0x0080FF, red
  // in the lowest byte.
  const auto byte = [&](int i) { return uint32_t(Number(parts[i])) & 0xFF; };
  colour = byte(0) | (byte(1) << 8) | (byte(2) << 16);
  return true;
}

}  // namespace

bool TextRenderer::ParseTag(std::string_view content) {
  std::string text(content.substr(0, kTagLimit));
  platform::LowerAsciiGbk(text);
  size_t pos = 0;
  const std::string_view first = NextTagItem(text, pos, ':');
  // Such a tag is taken without effect, so its text is not drawn. The word must stand alone or
  // before a ':'.
  if (first == "script" || first == "//") return true;
  pos = 0;
  bool applied = false;
  while (pos < text.size()) {
    const std::string_view name = TagItemName(text, pos);
    // A trailing ';' or space ends the tag without counting as an unknown item.
    if (name.empty() && pos >= text.size()) break;
    const std::string_view value = TagItemValue(text, pos);
    // Items before an unknown one stay applied and those after it are ignored: "size=20;foo=1;c=5"
    // changes only the size and still counts as a tag.
    if (!ApplyTagItem(name, value)) break;
    applied = true;
  }
  return applied;
}

bool TextRenderer::ApplyTagItem(std::string_view name, std::string_view value) {
  TextStyle& s = style_;
  const TextStyle& start = startStyle_;
  if (name == "color" || name == "c" || name == "rgb") {
    uint32_t colour = uint32_t(Number(value));
    if (name == "rgb" && !ParseRgb(value, colour)) return false;
    // Remembers one colour back: after colours 1 and 2, "/color" returns to 1, and a second
    // "/color" stays there. The other closing tags return to the style the text began with.
    startStyle_.colour = s.colour;
    SetColor(colour);
  } else if (name == "/color") {
    SetColor(start.colour);
  } else if (name == "size") {
    // Size, face and weight changes switch italic and underline off, so those items must come
    // after them.
    SetFontSize(Number(value));
  } else if (name == "/size") {
    SelectFont(start.size, s.weight, s.face, 0, 0);
  } else if (name == "fontname") {
    // The value is a view into ParseTag's lower-cased copy; SelectFont stores its own string.
    SelectFont(s.size, s.weight, StripQuotes(value), 0, 0);
  } else if (name == "/fontname") {
    SelectFont(s.size, s.weight, start.face, 0, 0);
  } else if (name == "bold") {
    SelectFont(s.size, value.empty() ? 700 : Number(value), s.face, 0, 0);
  } else if (name == "/bold") {
    SelectFont(s.size, start.weight, s.face, 0, 0);
  } else if (name == "underline" || name == "/underline") {
    // The name alone decides on or off; a value is ignored.
    SelectFont(s.size, s.weight, s.face, s.italic, name == "underline");
  } else if (name == "italic" || name == "/italic") {
    SelectFont(s.size, s.weight, s.face, name == "italic", s.underline);
  } else if (name == "rowspace") {
    s.rowSpace = Bounded(value, height_);
  } else if (name == "/rowspace") {
    s.rowSpace = start.rowSpace;
  } else if (name == "pitch") {
    s.pitch = Bounded(value, width_);
  } else if (name == "/pitch") {
    s.pitch = start.pitch;
  } else if (name == "leftmargin") {
    s.leftMargin = Bounded(value, width_);
    // The pen is not moved here. With a line start of 0 and a margin of 40, the rewind for the
    // drawing pass puts the pen at 40; a smaller margin leaves the start where it was.
    lineStartX_ = std::max<int64_t>(lineStartX_, s.leftMargin);
  } else if (name == "/leftmargin") {
    s.leftMargin = start.leftMargin;
  } else if (name == "rightmargin") {
    s.rightMargin = Bounded(value, width_);
  } else if (name == "/rightmargin") {
    s.rightMargin = start.rightMargin;
  } else if (name == "break") {
    // Layout sees the pen at the limit after the tag and calls NewLine. When drawing, the tag is
    // met in both passes: first to rewind, then to move down.
    penX_ = RightLimit();
  } else {
    return false;
  }
  return true;
}
