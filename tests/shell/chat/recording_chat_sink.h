#pragma once
// A chat text window that keeps what was appended.

#include <string>
#include <vector>

#include "shell/chat/chat_text_sink.h"

namespace chattest {

class RecordingChatSink : public ChatTextSink {
 public:
  void AppendChatMarkup(const std::string& markup) override { lines.push_back(markup); }
  std::vector<std::string> lines;
};

}  // namespace chattest
