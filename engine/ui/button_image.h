#pragma once
// The picture button: a picture of four frames one under another (normal,
// hover, pressed, disabled), a caption canvas bound on top that follows every
// change of the picture, sounds for hover, leave and press, and a tip text.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/data_block.h"
#include "engine/script/typed_value.h"
#include "engine/ui/button_click.h"
#include "engine/ui/engine_control.h"

enum ImageButtonFrame : int {
  kFrameNormal = 0,
  kFrameHover = 1,
  kFramePressed = 2,
  kFrameDisabled = 3,
};

constexpr size_t kImageButtonCaptionMax = 259;

class ImageButton : public EngineControl {
 public:
  // Routes enter, leave, press, release and click to the button itself.
  void OnAttached() override;
  // Withdraws queued clicks lending the click data.
  void ReleaseData() override;
  int OnMessage(EngineMessage* msg) override;

  // Frame 0 of the named picture on layer 4 (parked off screen until moved),
  // bound to the button, with a caption canvas of its size bound to it.
  virtual void Create(std::string_view pictureName, uint32_t code, std::unique_ptr<DataBlock> data,
                      uint32_t target);
  virtual void SetState(int frame);

  // Another picture, showing the same frame index.
  void SetPicture(std::string_view pictureName);
  void SetCaption(std::string_view text, int hMargin, int vMargin, int fixedSize);
  // Each an integer program sound id, a sound file name, or unset for none.
  void SetSounds(const TypedValue& press, const TypedValue& hover, const TypedValue& leave);
  void SetTipText(const TypedValue& text) { tip_ = text; }
  const TypedValue& GetTipText() const { return tip_; }
  void SetHotKey(int key) { hotKey_ = key; }

  Entity* GetPicture() const;
  Entity* GetCaptionCanvas() const;
  const std::string& GetCaption() const { return caption_; }

 private:
  void OnKey(const EngineMessage& msg);

  uint32_t captionId_ = 0;  // the caption canvas, looked up by id: the picture's destruction takes it along
  std::string caption_;
  TypedValue hoverSound_;
  TypedValue leaveSound_;
  TypedValue pressSound_;
  TypedValue tip_;
  ButtonClick click_;
  int hotKey_ = 0;
};
