#pragma once
// The chat's link button in the text ("url_btn2="): a picture button that
// opens its address, with a tip picture that fades in over the mouse and
// follows it, kept inside the box's screen.

#include <cstdint>
#include <string_view>

#include "engine/ui/embedded_item.h"

class ChatUrlButton : public EmbeddedItem {
 public:
  int OnMessage(EngineMessage* msg) override;
  void SetClipRect(const platform::Rect& rect) override;
  void HideItem() override;

  // The button's picture and the tip's (both colour key magenta); the
  // control id.
  uint32_t Create(std::string_view picture, std::string_view tipPicture, uint32_t owner);
  void ShowTip(int x, int y);
  // The tip's right end stays on the screen and its top below the screen's top.
  void MoveTip(int x, int y);
  Entity* GetTip() const;

 private:
  uint32_t tip_ = 0;
};
