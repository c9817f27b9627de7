#pragma once
// The objects a rich text box carries in its text: `EmbeddedItem` takes the
// place of one glyph (a picture, an animation or a button that opens an
// address), `LinkButton` is the invisible object behind a run of link text.
// Both live in the box's world and die with the glyphs that carry them.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/engine_object.h"
#include "engine/ui/engine_control.h"

// Posted by the box's items and links to their box: open this address.
// The data is an `OpenUrlBlock`.
constexpr uint32_t RTB_OPEN_URL = 200007;
// An item's own wait for the end of its current animation frame.
constexpr uint32_t kMsgItemFrameDue = 200001;

struct OpenUrlBlock : DataBlock {
  explicit OpenUrlBlock(std::string_view address) : url(address) {}
  std::string url;
};

enum EmbeddedKind : int32_t {
  kItemPicture = 1,
  kItemAnimation = 2,
  kItemButton = 4,
};

class EmbeddedItem : public EngineControl {
 public:
  EmbeddedItem();

  int OnMessage(EngineMessage* msg) override;

  // A width or height of 0 keeps the frame's. Each answers the control id.
  virtual uint32_t CreateImage(const FrameRect& frame, int width, int height);
  virtual uint32_t CreateAnimation(std::string_view imageName, int width, int height);
  virtual uint32_t CreateButton(std::string_view imageName, uint32_t owner, int width, int height);
  virtual void SetUrl(std::string_view address) { address_ = address; }
  // Shown by the box's render at its time; an animation picks its frame from
  // the time since the item was made, so equal animations run in step.
  virtual void ShowItem(uint32_t time);
  virtual void HideItem();
  virtual void SetDisplayText(std::string_view text) { copyText_ = text; }
  // What copying the item gives: its copy text, else a word for its kind.
  virtual std::string GetDisplayText() const;

  int32_t GetKind() const { return kind_; }
  uint32_t GetPendingWait() const { return pending_; }

 private:
  uint32_t Make(const FrameRect& frame, int width, int height, int32_t kind);
  void StartAnimation();
  void OnFrameDue();
  void SetFrame(int frame);

  std::string copyText_;
  std::string address_;
  int32_t kind_ = 0;
  uint32_t pending_ = 0;
  uint32_t created_ = 0;
  uint32_t owner_ = 0;
};

class LinkButton : public EngineControl {
 public:
  LinkButton() = default;
  ~LinkButton() override;

  // An empty hover name makes no hover picture.
  virtual void Create(std::string_view address, std::string_view hoverPicture, uint32_t owner);
  virtual void OnClick();
  virtual void OnEnter();
  virtual void OnLeave();
  virtual void OnMove();

  Entity* GetHoverPicture() const;

 private:
  std::string address_;
  uint32_t hoverId_ = 0;
  uint32_t owner_ = 0;
};
