// Style attributes of a tag body.

#include <algorithm>

#include "engine/ui/chat_markup_parser.h"
#include "engine/ui/chat_markup_url.h"
#include "engine/ui/chat_markup_values.h"
#include "platform/text.h"

namespace {

constexpr std::string_view kNoHover{};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// Six hexadecimal digits in the order red, green, blue as a COLORREF; a
// missing or other character counts 0.
uint32_t HexColour(std::string_view digits) {
  auto pair = [&](size_t i) {
    int high = i < digits.size() ? HexDigit(digits[i]) : 0;
    int low = i + 1 < digits.size() ? HexDigit(digits[i + 1]) : 0;
    return uint32_t(high * 16 + low);
  };
  // Red ends up in the lowest byte: "FF8000" gives 0xFF, 0x80 and 0, together 0x0080FF.
  return pair(0) | pair(2) << 8 | pair(4) << 16;
}

// The values hold blue in the high byte and red in the low one, so 0xFF0000 is blue and 0x00FFFF
// is yellow. An unknown letter leaves `colour` as it was, which lets the caller pass the current
// style's colour directly.
bool ColourLetter(char c, uint32_t& colour) {
  switch (c) {
    case 'b': case 'B': colour = 0xFF0000; return true;
    case 'g': case 'G': colour = 0x00FF00; return true;
    case 'k': case 'K': colour = 0; return true;
    case 'r': case 'R': colour = 0x0000FF; return true;
    case 'w': case 'W': colour = 0xFFFFFF; return true;
    case 'y': case 'Y': colour = 0x00FFFF; return true;
    default: return false;
  }
}

bool Has(std::string_view body, std::string_view key) {
  return FindMarkupKey(body, key) != std::string_view::npos;
}

}  // namespace

// Each key is searched for on its own, so one body can set several attributes. When two set the
// same thing, the order of the tests below decides, not the order in the body: "color=" overrides
// "c=", and "size=" overrides "s=". Changes are made to style_ and therefore hold for the
// characters that follow, until "<>" or the end of the text.
bool ChatMarkupParser::ParseTagAttribute(std::string_view body) {
  // Such a body is swallowed whole: it counts as handled, nothing else in it is read and the style
  // stays as it is.
  if (Has(body, "notify")) return true;
  bool found = false;
  auto flag = [&](std::string_view key, int32_t bits) {
    if (Has(body, key)) {
      style_.flags |= bits;
      found = true;
    }
  };
  flag("e=b", kGlyphBold);
  flag("e=u", kGlyphUnderline);
  flag("e=i", kGlyphItalic);
  if (settings_.chat && Has(body, "e=l")) {
    // Counted as found even with links off, so the tag itself is not shown as text; the characters
    // behind it then keep their plain look.
    found = true;
    if (settings_.links) {
      style_.colour = kColourBlue;
      style_.flags |= kGlyphTextLink | kGlyphUnderline;
    }
  }
  if (size_t at = FindMarkupKey(body, "c="); at != std::string_view::npos) {
    // The number is already in COLORREF order: "c=255" is pure red.
    style_.colour = uint32_t(MarkupNumber(body, at, "c="));
    found = true;
  }
  if (size_t at = FindMarkupKey(body, "color="); at != std::string_view::npos) {
    // The key is 6 bytes long, so at + 6 is at most the body's size and substr accepts it. A short
    // value is filled up with zeros: "color=FF" is red.
    style_.colour = HexColour(body.substr(at + 6, 6));
    found = true;
  }
  if (size_t at = FindMarkupKey(body, "#"); at != std::string_view::npos && at + 1 < body.size()) {
    // Only the first "#" of the body is looked at. The scanner's two-byte bodies such as "#r" are
    // handled here too.
    if (ColourLetter(body[at + 1], style_.colour)) found = true;
  }
  // A size never leaves 1 .. the maximum, so glyph sizes stay positive.
  auto setHeight = [&](int height) {
    // std::clamp needs its lower bound not above its upper one, so the configured maximum is first
    // brought into 1 .. 0xFFFF. That upper end is also the largest height a glyph's 16-bit fields
    // can hold.
    style_.height = std::clamp(height, 1, std::clamp(settings_.maxFontSize, 1, 0xFFFF));
    found = true;
  };
  if (size_t at = FindMarkupKey(body, "s="); settings_.chat && at != std::string_view::npos) {
    // The value is in fifteenths of a height unit: "s=300" gives 20. Below 15 the division yields
    // 0, which setHeight raises to 1.
    setHeight(MarkupNumber(body, at, "s=") / 15);
  }
  if (size_t at = FindMarkupKey(body, "size="); at != std::string_view::npos) {
    setHeight(MarkupNumber(body, at, "size="));
  }
  if (size_t at = FindMarkupKey(body, "f="); settings_.chat && at != std::string_view::npos) {
    style_.face = platform::GbkCut(MarkupValue(body, at, "f="), RichTextFaces::kMaxFaceBytes);
    found = true;
  }
  if (size_t at = FindMarkupKey(body, "face="); at != std::string_view::npos) {
    style_.face = platform::GbkCut(MarkupValue(body, at, "face="), RichTextFaces::kMaxFaceBytes);
    found = true;
  }
  if (size_t at = FindMarkupKey(body, "url="); at != std::string_view::npos) {
    std::string_view address = MarkupValue(body, at, "url=");
    // The address doubles as the visible text. AppendLink puts colour and flags back, so this adds
    // glyphs without restyling what follows.
    AppendLink(address, address, kNoHover);
    found = true;
  }
  if (settings_.chat) {
    // This tests whether a request was made at all, not its result: in chat the tag is taken even
    // when the loader answers 0. Outside chat the loader's answer itself decides.
    if (TryUrlLoad(body)) found = true;
    if (TryUrlText(body)) found = true;
  } else {
    if (TryUrlText(body)) found = true;
    if (std::optional<int> loaded = TryUrlLoad(body)) found = *loaded != 0;
  }
  return found;
}

bool ChatMarkupParser::TryUrlText(std::string_view body) {
  size_t at = FindMarkupKey(body, "url_text=");
  if (at == std::string_view::npos) return false;
  std::vector<TypedValue> parts = MarkupParts(body, at, "url_text=");
  // The parts are address, shown text and an optional hover picture. With fewer than two there is
  // nothing to show, and the tag is not taken here.
  if (parts.size() < 2) return false;
  AppendLink(parts[0].GetText(), parts[1].GetText(), parts.size() >= 3 ? parts[2].GetText() : kNoHover);
  return true;
}

// The download's result when honoured: only with URL pictures on, an http or https address and a name
// that stays inside the picture folder when the picture is saved.
std::optional<int> ChatMarkupParser::TryUrlLoad(std::string_view body) {
  size_t at = FindMarkupKey(body, "url_load=");
  if (at == std::string_view::npos || !settings_.urlImages) return std::nullopt;
  std::vector<TypedValue> parts = MarkupParts(body, at, "url_load=");
  if (parts.size() < 2 || !IsOpenableUrl(parts[0].GetText()) || !IsSafeImageName(parts[1].GetText())) return std::nullopt;
  UrlImageRequest request;
  request.url = parts[0].GetText();
  request.name = parts[1].GetText();
  // A missing third part means the picture is not saved, and a missing fourth leaves `extra` unset
  // rather than empty.
  request.save = parts.size() >= 3 && parts[2].ToBool() != 0;
  if (parts.size() >= 4) request.extra = std::string(parts[3].GetText());
  // The caller can tell an answer of 0 from no request at all, which is nullopt.
  return host_.LoadUrlImage(request);
}

// The colour and flags in force come back after the link's text. An address
// that is not plain http or https makes no link: its text shows as it is.
void ChatMarkupParser::AppendLink(std::string_view address, std::string_view shown, std::string_view hover) {
  uint32_t colour = style_.colour;
  int32_t flags = style_.flags;
  // Marks where the link's glyphs will begin, since the run may already hold others.
  size_t first = run_->glyphs.size();
  bool link = settings_.links && IsOpenableUrl(address);
  if (link) {
    // Has to happen before AppendText, because AppendChar copies the style into each glyph as it
    // is made.
    style_.colour = kColourBlue;
    style_.flags |= kGlyphObjectLink | kGlyphUnderline;
  }
  AppendText(shown);
  // An empty text adds no glyph. Without this test an object would be made that no glyph carries,
  // and run_->glyphs[first] would be out of range.
  if (link && run_->glyphs.size() > first) {
    MarkupObject object;
    object.kind = MarkupObjectKind::kLink;
    object.address = address;
    object.tip = hover;
    object.copyText = shown;
    // Taken before the push, so it is the position the new object gets. Glyphs refer to objects by
    // this index, so the order of run_->objects must not change afterwards.
    int32_t index = int32_t(run_->objects.size());
    run_->objects.push_back(std::move(object));
    for (size_t i = first; i < run_->glyphs.size(); ++i) run_->glyphs[i].object = index;
    // A link of one character gets both the first and the last mark on the same glyph.
    run_->glyphs[first].flags |= kGlyphLinkFirst;
    run_->glyphs.back().flags |= kGlyphLinkLast;
  }
  style_.colour = colour;
  style_.flags = flags;
}
