#pragma once
// Parses chat markup into glyphs and the objects they carry: escapes, colour
// letters, emoticon codes, "<>" and tag bodies with style attributes or one
// object. The result is data; the rich text box lays it out and makes the
// links and embedded items of its objects.
//
// The text is outside input: every index is checked, the text is scanned
// GBK-aware (the second byte of a character is never taken for "#", "<" or a
// key), addresses must pass IsOpenableUrl, and markup never fails a text:
// the worst case is literal text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/rich_text_faces.h"
#include "engine/ui/rich_text_glyph.h"

enum class MarkupObjectKind {
  kLink = 0,         // a link run: address and hover picture
  kPicture = 1,      // one frame of a picture
  kAnimation = 2,    // a picture cycling through its frames (also emoticons)
  kButton = 4,       // a picture that opens an address
  kChatUrlButton = 5,  // a button with a tip picture (chat only)
};

struct MarkupObject {
  MarkupObjectKind kind = MarkupObjectKind::kPicture;
  std::string picture;  // registered image name (emoticons: "zqf" + code)
  std::string tip;      // link hover picture, or the chat button's tip picture
  std::string address;  // links and buttons
  int frame = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  std::string copyText;  // what copying the object gives
};

struct UrlImageRequest {
  std::string name;
  std::string url;
  bool save = false;
  std::optional<std::string> extra;
};

struct FrameSize {
  uint16_t width = 0;
  uint16_t height = 0;
};

// What the parser asks of the box.
class ChatMarkupHost {
 public:
  virtual ~ChatMarkupHost() = default;
  // The size of frame `frame` of the registered picture `name`, or nothing
  // when no such picture or frame exists. Never loads by address.
  virtual std::optional<FrameSize> FindFrame(std::string_view name, int frame) = 0;
  // Starts fetching a picture by address; nonzero when it is (or is being)
  // registered.
  virtual int LoadUrlImage(const UrlImageRequest& request) = 0;
};

struct ChatMarkupSettings {
  bool chat = false;      // the chat's variant: "e=l", "s=", "f=", "url_btn2="
  bool links = false;     // links and buttons are made
  bool urlImages = false; // "url_load=" is honoured
  int maxFontSize = 1000;
};

struct MarkupRun {
  std::vector<GlyphRecord> glyphs;
  std::vector<MarkupObject> objects;
};

class ChatMarkupParser {
 public:
  // Longest text one append parses; the rest is dropped (at a character
  // boundary), so one line cannot make an unbounded number of glyphs.
  static constexpr size_t kMaxTextBytes = 8192;
  // Longest tag body; a longer one is shown as text.
  static constexpr size_t kMaxTagBytes = 2304;
  // Sizes markup may give an embedded object.
  static constexpr int kMaxObjectSize = 4096;

  ChatMarkupParser(ChatMarkupHost& host, RichTextFaces& faces) : host_(host), faces_(faces) {}

  ChatMarkupSettings& Settings() { return settings_; }

  // Parses the text up to its first NUL in the box's style `base`; the style
  // never carries over to the next text.
  MarkupRun Scan(std::string_view text, const RichTextStyle& base);

  // One tag body (or a "#" and its letter): nonzero when it held a style
  // attribute, which then changed the current style.
  bool ParseTagAttribute(std::string_view body);
  // One tag body (or a "#" and an emoticon code): nonzero when it was taken as
  // an object.
  bool ParseObjectTag(std::string_view body);

 private:
  // Appends the glyph of the character at the front of `text`; answers its
  // byte count (1 or 2).
  size_t AppendChar(std::string_view text);
  void AppendText(std::string_view text);
  void AppendLink(std::string_view address, std::string_view shown, std::string_view hover);
  void AppendObject(MarkupObject object, FrameSize size);
  std::optional<int> TryUrlLoad(std::string_view body);
  bool TryUrlText(std::string_view body);
  bool TryPicture(std::string_view body, std::string_view key, MarkupObjectKind kind, bool& accepted);
  bool TryButton(std::string_view body, bool& accepted);
  bool TryChatButton(std::string_view body, bool& accepted);
  bool TryEmoticon(std::string_view body);

  ChatMarkupHost& host_;
  RichTextFaces& faces_;
  ChatMarkupSettings settings_;
  RichTextStyle style_;
  MarkupRun* run_ = nullptr;
};
