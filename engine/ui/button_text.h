#pragma once
// Text buttons: a caption on a canvas, optionally filled and framed, whose
// alpha follows the mouse (1.0 hovered, 0.8 normal, 0.3 pressed or
// disabled). A click, or the hot key, sends the stored click message. The
// dialog button also ends itself, or the whole box it is bound into, when
// clicked.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/data_block.h"
#include "engine/core/picture_ref.h"
#include "engine/render/blitter.h"
#include "engine/ui/button_click.h"
#include "engine/ui/engine_control.h"

// State bits of a text button.
enum TextButtonStateBits : int {
  kButtonHovered = 1,
  kButtonNormal = 2,
  kButtonPressed = 4,  // also: disabled
};

// Fill modes.
constexpr int kButtonFillColour = 2;
constexpr int kButtonFillPicture = 3;

constexpr size_t kTextButtonCaptionMax = 255;

// What MSG_SAVE_STATE and MSG_RESTORE_STATE copy: the look, the caption and
// the settings. The click message and the user data stay with the button.
struct TextButtonState {
  int fillMode = 0;
  std::string caption;  // GBK with inline tags, at most 255 bytes
  int captionX = 0;
  int captionY = 0;
  uint32_t backColour = kNoColour;
  uint32_t fillColour = kNoColour;
  uint32_t borderColour = kNoColour;  // kNoColour: no border
  PictureRef picture;                 // fill mode 3
  double pictureOpacity = 1.0;
  double pictureAngle = 0.0;
  int state = kButtonHovered | kButtonNormal;
  int hotKey = 0;  // virtual-key code, 0 = none
  int hoverSound = 0;  // program sound ids, 0 = none
  int pressSound = 0;
  int leaveSound = 0;
};

struct TextButtonStateBlock : DataBlock {
  TextButtonState state;
};

class TextButton : public EngineControl {
 public:
  // Routes enter, leave, press, release and click to the button itself.
  void OnAttached() override;
  // Frees the user data and withdraws queued clicks lending the click data.
  void ReleaseData() override;
  int OnMessage(EngineMessage* msg) override;

  virtual void ResetAlpha();

  // A canvas on layer 4 at (x, y), keyed and filled with 0xFF00FF, bound to
  // the button, which owns it; the click message {code, data, target}.
  void Create(uint32_t target, uint32_t code, std::unique_ptr<DataBlock> data, int x, int y, int width,
              int height, int shown);
  // A hidden canvas entity named "高级按钮" at z-order `z` on layer 4, with the click code only.
  void CreateCanvas(uint32_t code, int x, int y, int width, int height, int z);

  // Fits the text into the canvas (shortened with ".." when it does not fit).
  void SetCaption(std::string_view text, int hMargin, int vMargin, int repaint, int fixedSize);
  void SetBackColour(uint32_t colour, int repaint);
  void SetBorderColour(uint32_t colour, int repaint);
  void SetFillPicture(const PictureRef& picture, double opacity, double angle);
  void SetBackgroundColour(uint32_t colour);
  void Resize(int width, int height, int hMargin);
  void SetHotKey(int key) { state_.hotKey = key; }
  void SetSounds(int hover, int press, int leave);
  // The size of the user data block that MSG_GET_USER_DATA and
  // MSG_SET_USER_DATA read and write; zero-filled.
  void SetUserDataSize(size_t size) { userData_.assign(size, 0); }
  void Repaint();

  const TextButtonState& GetState() const { return state_; }
  const ButtonClick& GetClick() const { return click_; }
  Entity* GetCanvas() const;

 protected:
  // Plays the press sound and sends the click when the key is the hot key,
  // the click route is set and enabled, and the canvas is shown.
  void OnKey(const EngineMessage& msg);
  void Look(double alpha) { SetAlpha(alpha); }

  TextButtonState state_;
  ButtonClick click_;
  std::vector<uint8_t> userData_;
};

class DialogButton : public TextButton {
 public:
  // After a click the button's canvas is destroyed, or with the close flag
  // the canvas's parent entity (the box) and every button bound into it.
  int OnMessage(EngineMessage* msg) override;
  void SetCloseOnClick(int flag) { closeOnClick_ = flag; }

 private:
  int closeOnClick_ = 0;
};
