// Arbitrary bytes as chat markup, parsed and laid out. Byte 0 picks the
// parser's settings and the box's width; the rest is the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/chat_markup_escape.h"
#include "engine/ui/chat_markup_parser.h"
#include "engine/ui/rich_text_faces.h"
#include "engine/ui/rich_text_layout.h"
#include "fuzz/driver/fuzz_seeds.h"

namespace {

// Two registered pictures; loads by address are taken and never done.
class Host : public ChatMarkupHost {
 public:
  // Both pictures have frames 0 to 7, each 24 by 16. Any other name or frame number gives nullopt,
  // so markup can reach the found and the not-found path alike.
  std::optional<FrameSize> FindFrame(std::string_view name, int frame) override {
    if (frame < 0 || frame >= 8 || (name != "zqf悟空" && name != "lq紫晶")) return std::nullopt;
    return FrameSize{24, 16};
  }
  int LoadUrlImage(const UrlImageRequest&) override { return 1; }
};

}  // namespace

std::vector<std::string> FuzzSeeds() {
  // The leading bytes 7, 3, 5 and 1 all keep the chat setting on and vary links and URL images.
  // Their upper five bits are zero, so each seed is laid out at the narrowest width, 8.
  return {std::string(1, 7) + EscapeChatMarkup("玩家<说>: #你好 http://a.b/c"),
          std::string(1, 3) + "#r红色#n<b=1;s=20>大字</>#悟空<lq紫晶,2><url=http://x.y/z;text=链接>",
          std::string(1, 5) + "<img=lq紫晶;w=30;h=20><btn=lq紫晶;url=https://q.r/s><url_load=n;http://h/p.png>",
          std::string(1, 1) + "<c=FF0000>色</c><e=l><f=宋体>字<url_btn2=lq紫晶,lq紫晶,http://u/v>"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Byte 0 must exist before it is read, and with size 0 the text length size - 1 would wrap
  // round.
  if (size < 1) return 0;
  Host host;
  RichTextFaces faces;
  ChatMarkupParser parser(host, faces);
  parser.Settings().chat = data[0] & 1;
  parser.Settings().links = data[0] & 2;
  parser.Settings().urlImages = data[0] & 4;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const MarkupRun run = parser.Scan(text, RichTextStyle{});
  for (const GlyphRecord& g : run.glyphs) {
    // A control glyph refers to its object by index, so an index outside run.objects would make a
    // later lookup read out of bounds.
    if ((g.flags & kGlyphControl) && (g.object < 0 || static_cast<size_t>(g.object) >= run.objects.size())) {
      __builtin_trap();
    }
  }
  // The top five bits give 0 to 31, hence widths 8 to 256: byte 0x1F gives 3 and a width of 32.
  RichTextLayout layout(8 + (data[0] >> 3) * 8, 60);
  layout.SetMaxLines(20);
  layout.Append(run.glyphs);
  // The second append runs on a layout that already holds text.
  layout.Append(run.glyphs);
  layout.ScrollToEnd();
  layout.GlyphAt(10, layout.GetScrollPos() + 5);
  layout.PageUp();
  // A width of 5 is below any starting width and narrower than the host's pictures, so the text
  // already held must cope with a box too small for it.
  layout.Resize(5, 10);
  return 0;
}
