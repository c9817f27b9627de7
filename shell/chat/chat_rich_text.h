#pragma once
// The chat's rich text box: the chat's markup with its link buttons that
// show a tip, a link to "#" that opens nothing, and the chat's own font
// before each append.

#include <string_view>

#include "engine/ui/rich_text_box.h"

// Follow the end, selectable, right-click menu, pictures by address.
constexpr int32_t kChatRichTextStyle = 0x80E;

class ChatRichText : public RichTextBox {
 public:
  static constexpr int kFontHeight = 12;

  ChatRichText() { MarkupSettings().chat = true; }

  void OpenLink(std::string_view address) override;
  // 12 pixels, black (drawn as 0x010101).
  void SelectDefaultFont();

 protected:
  // The chat's own link button with its tip picture.
  uint32_t MakeObject(const MarkupObject& object) override;
};
