// Arbitrary bytes as what the chat's rich text box is given: the server's
// system texts (chat markup, with the large size cap the chat allows them),
// interleaved with scrolls, trims and the ticks that lay the text out, in a
// box with its own scroll bar, links and pictures by address (the fake
// desktop's downloads fail). The view must stay within the text and the
// box's own bar must stand where the view is (the checks trap).
//
// Input: byte 0 picks the style bits; then pieces separated by NUL bytes,
// each a byte that picks the action and its text or number.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/scroll_bar.h"
#include "fuzz/driver/fuzz_seeds.h"
#include "platform/text.h"
#include "tests/engine/ui/rich_text_box_fixture.h"

namespace {

enum Action : uint8_t { kAppend, kTick, kScroll, kTrim, kActionCount };

constexpr int32_t kStyles[] = {kRtbScrollBar | kRtbFollowEnd, kRtbScrollBar | kRtbLinks | kRtbUrlImages,
                               kRtbFollowEnd | kRtbSelectable | kRtbLinks, kRtbScrollBar | kRtbFollowEnd | kRtbLinks |
                                                                               kRtbUrlImages | kRtbBackgroundColour};
constexpr int kSystemMaxFontSize = 3000 / 15;

class FuzzedBox : public RichTextBoxTest {
 public:
  void TestBody() override {}

  void Play(std::string_view input) {
    if (input.empty()) return;
    ChatBox* box = Box(kStyles[static_cast<uint8_t>(input[0]) % std::size(kStyles)]);
    box->SetMaxFontSize(kSystemMaxFontSize);
    input.remove_prefix(1);
    while (!input.empty()) {
      const size_t end = std::min(input.find('\0'), input.size());
      const std::string_view piece = input.substr(0, end);
      input.remove_prefix(std::min(end + 1, input.size()));
      if (piece.empty()) continue;
      const std::string_view rest = piece.substr(1);
      const int32_t number = platform::ParseInt(rest);
      switch (static_cast<Action>(static_cast<uint8_t>(piece[0]) % kActionCount)) {
        case kAppend: box->AppendText(rest); break;
        case kTick:
          Tick();
          if (ScrollBar* bar = box->GetOwnScrollBar(); bar != nullptr && bar->GetPosition() != box->GetScrollPos()) {
            __builtin_trap();
          }
          break;
        case kScroll: box->ScrollTo(number); break;
        case kTrim: box->SetMaxLines(number % 50); break;
        case kActionCount: break;
      }
      Check(*box);
    }
    Tick();
    Check(*box);
  }

 private:
  static void Check(const ChatBox& box) {
    const int last = std::max(box.GetTextHeight() - box.GetPageHeight(), 0);
    if (box.GetScrollPos() < 0 || box.GetScrollPos() > last) __builtin_trap();
  }
};

std::string Piece(Action action, const std::string& text) { return std::string(1, char(kActionCount + action)) + text + '\0'; }

}  // namespace

// System texts as the server and the chat write them.
std::vector<std::string> FuzzSeeds() {
  std::string lines;
  for (int i = 0; i < 12; ++i) lines += Piece(kAppend, "<c=255>line " + std::to_string(i) + "\r\n");
  return {
      std::string(1, '\0') + Piece(kAppend, "<z=lq系统通知>#g系统<s=180,c=255,e=b>大字\n<>") + Piece(kTick, "") +
          lines + Piece(kTick, "") + Piece(kScroll, "28") + Piece(kTrim, "3"),
      std::string(1, '\1') + Piece(kAppend, "<url_btn=http://a.cn/x,lq紫晶> #b加入<url_load=http://a.cn/p.bmp,pic,1>\n") +
          Piece(kAppend, "<e=l>http://a.cn/p\n") + Piece(kTick, ""),
      std::string(1, '\3') + lines + Piece(kTick, "") + Piece(kTrim, "1") + Piece(kTick, ""),
  };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedBox box;
  box.Play({reinterpret_cast<const char*>(data), size});
  return 0;
}
