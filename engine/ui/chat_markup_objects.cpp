// Object tags: pictures, animations, buttons and emoticons, each one control
// glyph. Only registered pictures are shown; markup never loads one.

#include "engine/ui/chat_markup_parser.h"
#include "engine/ui/chat_markup_url.h"
#include "engine/ui/chat_markup_values.h"
#include "platform/text.h"

namespace {

constexpr const char* kPictureCopyText = "[图片]";

// W and H of a four-part value replace the frame's size when they are sizes
// an object may have; anything else keeps the frame's size.
FrameSize SizeFrom(FrameSize size, const std::vector<TypedValue>& parts, size_t wIndex) {
  if (parts.size() != 4) return size;
  auto take = [](const TypedValue& part, uint16_t& side) {
    int n = part.ToInt();
    if (n > 0 && n <= ChatMarkupParser::kMaxObjectSize) side = uint16_t(n);
  };
  take(parts[wIndex], size.width);
  take(parts[wIndex + 1], size.height);
  return size;
}

}  // namespace

bool ChatMarkupParser::ParseObjectTag(std::string_view body) {
  bool accepted = false;
  if (TryPicture(body, "z=", MarkupObjectKind::kPicture, accepted)) return accepted;
  if (TryPicture(body, "m=", MarkupObjectKind::kAnimation, accepted)) return accepted;
  if (TryButton(body, accepted) && accepted) return true;
  if (settings_.chat && TryChatButton(body, accepted) && accepted) return true;
  return TryEmoticon(body);
}

void ChatMarkupParser::AppendObject(MarkupObject object, FrameSize size) {
  GlyphRecord glyph;
  glyph.flags = kGlyphControl;
  glyph.width = size.width;
  glyph.height = size.height;
  glyph.object = int32_t(run_->objects.size());
  object.width = size.width;
  object.height = size.height;
  run_->objects.push_back(std::move(object));
  run_->glyphs.push_back(glyph);
}

// Answers whether the key was there; then no other kind is tried, and
// `accepted` says whether the value had a part.
bool ChatMarkupParser::TryPicture(std::string_view body, std::string_view key, MarkupObjectKind kind,
                                  bool& accepted) {
  size_t at = FindMarkupKey(body, key);
  if (at == std::string_view::npos) return false;
  std::vector<TypedValue> parts = MarkupParts(body, at, key);
  accepted = !parts.empty();
  if (!accepted) return true;
  int frame = kind == MarkupObjectKind::kPicture && parts.size() >= 2 ? parts[1].ToInt() : 0;
  std::optional<FrameSize> size = host_.FindFrame(parts[0].GetText(), frame);
  if (!size) return true;
  MarkupObject object;
  object.kind = kind;
  object.picture = parts[0].GetText();
  object.frame = frame;
  object.copyText = kPictureCopyText;
  AppendObject(std::move(object), SizeFrom(*size, parts, 2));
  return true;
}

// A button needs links on and an address that may be opened; without them
// the next kind is tried.
bool ChatMarkupParser::TryButton(std::string_view body, bool& accepted) {
  size_t at = FindMarkupKey(body, "url_btn=");
  if (at == std::string_view::npos) return false;
  std::vector<TypedValue> parts = MarkupParts(body, at, "url_btn=");
  accepted = settings_.links && parts.size() >= 2 && IsOpenableUrl(parts[0].GetText());
  if (!accepted) return true;
  if (std::optional<FrameSize> size = host_.FindFrame(parts[1].GetText(), 0)) {
    MarkupObject object;
    object.kind = MarkupObjectKind::kButton;
    object.picture = parts[1].GetText();
    object.address = parts[0].GetText();
    object.copyText = parts[0].GetText();
    AppendObject(std::move(object), SizeFrom(*size, parts, 2));
  }
  return true;
}

bool ChatMarkupParser::TryChatButton(std::string_view body, bool& accepted) {
  size_t at = FindMarkupKey(body, "url_btn2=");
  if (at == std::string_view::npos) return false;
  std::vector<TypedValue> parts = MarkupParts(body, at, "url_btn2=");
  accepted = settings_.links && parts.size() >= 3 && IsOpenableUrl(parts[0].GetText());
  if (!accepted) return true;
  std::optional<FrameSize> size = host_.FindFrame(parts[1].GetText(), 0);
  if (size && host_.FindFrame(parts[2].GetText(), 0)) {
    MarkupObject object;
    object.kind = MarkupObjectKind::kChatUrlButton;
    object.picture = parts[1].GetText();
    object.tip = parts[2].GetText();
    object.address = parts[0].GetText();
    object.copyText = parts[0].GetText();
    AppendObject(std::move(object), *size);
  }
  return true;
}

// The four bytes behind the body's first byte are the code; they must end on
// a character boundary, so the scan never resumes inside a character.
bool ChatMarkupParser::TryEmoticon(std::string_view body) {
  size_t at = FindMarkupKey(body, "#");
  if (at == std::string_view::npos || body.size() < 5) return false;
  size_t end = 1;
  while (end < 5) end += platform::IsGbkLeadByte(body[end]) ? 2 : 1;
  if (end != 5) return false;
  std::string_view code = body.substr(1, 4);
  std::string picture = "zqf" + std::string(code);
  std::optional<FrameSize> size = host_.FindFrame(picture, 0);
  if (!size) return false;
  MarkupObject object;
  object.kind = MarkupObjectKind::kAnimation;
  object.picture = std::move(picture);
  object.copyText = "#" + std::string(code);
  AppendObject(std::move(object), *size);
  return true;
}
