// Arbitrary bytes as the chat's installed text files: byte 0 picks the phrase
// file (read from a scratch file into the input's list) or the emoticon index
// of the faces pack; the rest is the file. A phrase taken is one line, cut to
// its cap on a character boundary, without surrounding spaces; an emoticon
// code is two double-byte characters (the checks trap).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/driver/fuzz_scratch_file.h"
#include "fuzz/driver/fuzz_seeds.h"
#include "game/game_log.h"
#include "platform/text.h"
#include "shell/chat/chat_input_controller.h"
#include "tests/client/notify_fixtures.h"
#include "tests/shell/chat/recording_chat_sink.h"

namespace {

class NoHost : public ChatCommandHost {
 public:
  bool RunDebugCommand(const std::string&) override { return false; }
  void CheckOnline() override {}
  void ToggleAutoPlay() override {}
  void SendTimeUp() override {}
  void ResumeOrRelogin() override {}
  void AppendChatText(const std::string&) override {}
  void OpenUrl(const std::string&) override {}
};

class NoWindow : public ChatTextWindow {
 public:
  void ClearText() override {}
  void EnableLinks(bool) override {}
};

// Checks every phrase as the list takes it.
class CheckingInput : public ChatInput {
 public:
  std::string GetText() const override { return {}; }
  void SetText(const std::string&) override {}
  void FocusAtEnd() override {}
  void AddHistory(const std::string& phrase) override {
    if (phrase.empty() || phrase.size() > ChatInputController::kMaxPhraseBytes ||
        phrase.find('\n') != std::string::npos || phrase.front() == ' ' || phrase.back() == ' ' ||
        platform::GbkCut(phrase, phrase.size()).size() != phrase.size()) {
      __builtin_trap();
    }
  }
};

}  // namespace

std::vector<std::string> FuzzSeeds() {
  return {std::string(1, '\0') + "你好!\r\n  gg  \n\n" + std::string(1100, 'x') + "\r\n再来一局",
          std::string(1, '\1') + "微笑=0|大笑=1|x=2|哭泣=-7|||生气"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FuzzScratchFile scratch("chat-phrases-fuzz", ".txt");
  if (size < 1) return 0;
  const std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    SetGameLogSink([](const char*) {});
    for (const FaceIndexEntry& entry : ParseFaceIndex(file)) {
      if (entry.code.size() != 4) __builtin_trap();
    }
    return 0;
  }
  std::ofstream(scratch.path, std::ios::binary) << file;
  static clienttest::NotifyTestApp app;
  NoHost host;
  CheckingInput input;
  NoWindow window;
  chattest::RecordingChatSink sink;
  ChatInputController controller(app, host, input, window, sink);
  if (!controller.LoadPhraseFile(scratch.path)) __builtin_trap();
  return 0;
}
