#include "shell/chat/chat_rich_text.h"

void ChatRichText::OpenLink(std::string_view address) {
  if (address != "#") RichTextBox::OpenLink(address);
}

void ChatRichText::SelectDefaultFont() {
  SetTextColour(0);
  SetFontHeight(kFontHeight);
}
