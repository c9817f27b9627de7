// The scanner: escapes, colour letters, emoticon codes and tags, character
// by character.

#include <algorithm>

#include "engine/ui/chat_markup_parser.h"
#include "platform/text.h"

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The first ">" that is a character of its own in text[from..], within the
// longest body a tag may have, or npos.
size_t FindTagEnd(std::string_view text, size_t from) {
  // A body of exactly kMaxTagBytes bytes puts its ">" at from + 2304, so the limit lies one past
  // that index.
  size_t limit = std::min(text.size(), from + ChatMarkupParser::kMaxTagBytes + 1);
  for (size_t i = from; i < limit; ++i) {
    if (platform::IsGbkLeadByte(text[i])) {
      ++i;
    } else if (text[i] == '>') {
      return i;
    }
  }
  return std::string_view::npos;
}

}  // namespace

MarkupRun ChatMarkupParser::Scan(std::string_view text, const RichTextStyle& base) {
  text = text.substr(0, text.find('\0'));
  text = platform::GbkCut(text, kMaxTextBytes);
  MarkupRun run;
  // The append methods write through run_, so it must point at the local run before the first
  // character is handled; it is cleared again before the run is handed back.
  run_ = &run;
  style_ = base;
  size_t pos = 0;
  while (pos < text.size()) {
    char c = text[pos];
    std::string_view rest = text.substr(pos);
    if (c == '#' && rest.size() >= 2) {
      char next = rest[1];
      if (next == '#' || next == '/' || next == '<' || next == '>') {
        // Only the second byte is shown: "##" gives one "#", and "#<" gives a "<" that opens no
        // tag.
        AppendChar(rest.substr(1, 1));
        pos += 2;
      } else if (IsAsciiLetter(next)) {
        if (ParseTagAttribute(rest.substr(0, 2))) {
          pos += 2;
        } else {
          // For a letter that names no colour only the "#" is shown here; the letter comes round
          // as ordinary text.
          pos += AppendChar(rest);
        }
      } else if (IsDigit(next) && rest.size() >= 3 && IsDigit(rest[2])) {
        // Two digits behind the "#" rule out an emoticon code, so "#12" stays text.
        pos += AppendChar(rest);
      } else if (rest.size() >= 5 && ParseObjectTag(rest.substr(0, 5))) {
        pos += 5;
      } else {
        pos += AppendChar(rest);
      }
    } else if (c == '<') {
      size_t end = FindTagEnd(text, pos + 1);
      // "<>" has its ">" directly behind the "<". It drops every change made so far and goes back
      // to the box's style.
      if (end == pos + 1) {
        style_ = base;
        pos += 2;
      } else if (end != std::string_view::npos &&
                 (ParseTagAttribute(text.substr(pos + 1, end - pos - 1)) ||
                  ParseObjectTag(text.substr(pos + 1, end - pos - 1)))) {
        // The style attributes are tried first, so a body that holds one never reaches
        // ParseObjectTag.
        pos = end + 1;
      } else {
        // Only the "<" becomes a glyph; the bytes behind it are scanned again and may hold escapes
        // or tags of their own.
        pos += AppendChar(rest);
      }
    } else if (c == '\r') {
      // Dropped, so "\r\n" makes one line break.
      ++pos;
    } else {
      pos += AppendChar(rest);
    }
  }
  run_ = nullptr;
  return run;
}

size_t ChatMarkupParser::AppendChar(std::string_view text) {
  GlyphRecord glyph;
  int height = style_.height;
  // A lead byte that ends the text has no partner and becomes a single-byte glyph, so the count
  // returned never passes the end.
  bool pair = platform::IsGbkLeadByte(text[0]) && text.size() >= 2;
  glyph.code[0] = text[0];
  if (pair) {
    glyph.code[1] = text[1];
    glyph.width = uint16_t(height);
    glyph.flags = kGlyphDoubleByte;
  } else {
    // A single-byte character is half as wide as it is high: at height 16 it takes 8, a
    // double-byte one 16.
    glyph.width = uint16_t(height / 2);
    glyph.flags = kGlyphSingleByte;
    if (text[0] == '\n') glyph.flags |= kGlyphLineBreak;
  }
  glyph.height = uint16_t(height);
  glyph.flags |= style_.flags;
  glyph.colour = style_.colour;
  glyph.face = faces_.FindOrAdd(style_.face);
  run_->glyphs.push_back(glyph);
  return pair ? 2 : 1;
}

void ChatMarkupParser::AppendText(std::string_view text) {
  for (size_t i = 0; i < text.size();) i += AppendChar(text.substr(i));
}
