#pragma once
// A rich text box in a world driven through the router, with fake fonts, a
// fake desktop (browser, clipboard, Ctrl key, downloads) and registered
// pictures.

#include <gtest/gtest.h>

#include <string>

#include "control_fixture.h"
#include "engine/core/entity.h"
#include "engine/resource/resource_types.h"
#include "engine/ui/rich_text_box.h"
#include "tests/engine/render/fake_fonts.h"
#include "tests/platform/fake_desktop.h"

// The chat's markup on, as the chat's box has it.
class ChatBox : public RichTextBox {
 public:
  ChatBox() { MarkupSettings().chat = true; }
};

// Frames of `frameMs` each when nonzero.
inline void RegisterPicture(const char* name, int width, int height, int frames, uint32_t frameMs = 0) {
  if (GetResourceManager().FindImageRecord(name) != 0) return;
  EngineImagePtr image(new EngineImage);
  image->width = uint16_t(width);
  image->height = uint16_t(height);
  image->frameCount = uint16_t(frames);
  image->pixelBytes = uint32_t(width * height * 4 * frames);
  image->pixels = new uint8_t[image->pixelBytes]();
  if (frameMs != 0) {
    image->flags |= kImageDurations;
    image->durations = new uint32_t[size_t(frames)];
    for (int i = 0; i < frames; ++i) image->durations[i] = frameMs;
  }
  GetResourceManager().RegisterGenerated(std::string(name) + ".imge", RF_LOADED, kTypeImage, kFormatPps,
                                         std::move(image));
}

// A 2 x 2 picture of 24 bits, rows bottom-up and padded to 4 bytes.
inline std::string TinyBmp() {
  std::string b = "BM";
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 0xFF);
  };
  auto put16 = [&](uint16_t v) {
    b += char(v & 0xFF);
    b += char(v >> 8);
  };
  put32(70);
  put32(0);
  put32(54);
  put32(40);
  put32(2);
  put32(2);
  put16(1);
  put16(24);
  put32(0);
  put32(16);
  put32(2835);
  put32(2835);
  put32(0);
  put32(0);
  for (int row = 0; row < 2; ++row) b += std::string("\x10\x20\x30\x40\x50\x60\0\0", 8);
  return b;
}

class RichTextBoxTest : public ControlTest {
 protected:
  RichTextBoxTest() { RegisterPicture("lq紫晶", 16, 14, 1); }

  // 200 x 100 at centre (200, 150): the text area's top left is (100, 100).
  ChatBox* Box(int32_t style = kRtbFollowEnd | kRtbBackgroundColour) {
    ChatBox* box = Add(std::make_unique<ChatBox>());
    box->Create(200, 100, style, 0);
    box->MoveTo(200, 150);
    box->Show();
    return box;
  }
  void Tick() {
    clock->Advance(100);
    world->RunApplies();
    Drain();
  }
  std::string Drawn() {
    std::string s = fonts.DrawnText();
    fonts.drawn.clear();
    return s;
  }
  EngineControl* Object(uint32_t id) {
    ControlRecord* record = world->GetControl(id);
    return record != nullptr ? dynamic_cast<EngineControl*>(record->owner) : nullptr;
  }
  InputEventBlock At(int x, int y) {
    InputEventBlock b;
    b.x = x;
    b.y = y;
    return b;
  }

  FakeFontRasterizer fonts;
  FakeDesktop desktop;
};

