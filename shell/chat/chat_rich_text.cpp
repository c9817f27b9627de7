/*
 * Adapts the rich text box to the chat: it ignores placeholder links, starts picture downloads
 * without waiting for them, and builds the chat's link buttons, leaving other markup objects to
 * the base class.
 */
#include "shell/chat/chat_rich_text.h"

#include <memory>

#include "engine/core/engine_core.h"
#include "shell/chat/chat_url_button.h"

void ChatRichText::OpenLink(std::string_view address) {
  if (address != "#") RichTextBox::OpenLink(address);
}

int ChatRichText::FetchUrlImage(const UrlImageRequest& request) {
  fetches_.Start(request);
  return 1;
}

void ChatRichText::SelectDefaultFont() {
  SetTextColour(0);
  SetFontHeight(kFontHeight);
}

uint32_t ChatRichText::MakeObject(const MarkupObject& object) {
  if (object.kind != MarkupObjectKind::kChatUrlButton || core == nullptr) return RichTextBox::MakeObject(object);
  ChatUrlButton* button = core->RegisterObject(std::make_unique<ChatUrlButton>());
  const uint32_t id = button->Create(object.picture, object.tip, GetControlId());
  // The button was registered before Create, so on failure it is destroyed here and 0 tells the
  // caller there is no object.
  if (id == 0) {
    button->Destroy();
    return 0;
  }
  button->SetUrl(object.address);
  button->SetDisplayText(object.copyText);
  return id;
}
