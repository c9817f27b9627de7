#pragma once
// Where the chat's lines go: the chat text window, through the view's append.

#include <string>

class ChatTextSink {
 public:
  virtual ~ChatTextSink() = default;
  // Chat markup, GBK.
  virtual void AppendChatMarkup(const std::string& markup) = 0;
};
