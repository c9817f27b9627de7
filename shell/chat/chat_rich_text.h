#pragma once
// The chat's rich text box: the chat's markup with its link buttons that
// show a tip, a link to "#" that opens nothing, pictures by address that
// never hold the chat up, and the chat's own font before each append.

#include <string_view>

#include "engine/ui/rich_text_box.h"
#include "shell/chat/chat_image_fetch.h"

// Follow the end, selectable, right-click menu, pictures by address.
constexpr int32_t kChatRichTextStyle = 0x80E;

class ChatRichText : public RichTextBox {
 public:
  static constexpr int kFontHeight = 12;

  ChatRichText() { MarkupSettings().chat = true; }

  void OpenLink(std::string_view address) override;
  // Downloads still under way.
  int PendingFetches() const { return fetches_.Running(); }
  // 12 pixels, black (drawn as 0x010101).
  void SelectDefaultFont();

 protected:
  // The chat's own link button with its tip picture.
  uint32_t MakeObject(const MarkupObject& object) override;
  // On a thread of its own (1 at once); the picture is registered once it
  // is back on this thread, and a failed download registers nothing.
  int FetchUrlImage(const UrlImageRequest& request) override;

 private:
  ChatImageFetches fetches_{[this](const UrlImageRequest& request, DownloadedImage picture) {
    StoreUrlImage(request, std::move(picture));
  }};
};
