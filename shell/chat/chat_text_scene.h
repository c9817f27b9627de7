#pragma once
// The chat text window's scene and its scroll rules: the chat's rich text on
// a green page, a vertical scroll bar at the right edge that shows while the
// text overflows (the text then 17 pixels narrower), three lines a wheel
// notch. The bar itself belongs to the window. UI thread only.

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/host/window_scene.h"

class ChatPopupMenu;
class ChatRichText;

// The window's vertical scroll bar, with the toolkit's range rules: the
// largest position is max - page.
class ChatScrollBar {
 public:
  virtual ~ChatScrollBar() = default;
  virtual bool IsShown() const = 0;
  virtual void SetShown(bool shown) = 0;
  virtual void SetRange(int maximum, int page, int position) = 0;
  virtual void SetPosition(int position) = 0;
  virtual int GetMaximum() const = 0;
  virtual int GetPage() const = 0;
};

// The scroll codes of the bar.
enum class ChatScrollCode { kLineUp, kLineDown, kPageUp, kPageDown, kThumb, kEnd };

class ChatTextScene : public WindowScene {
 public:
  ChatTextScene();
  ~ChatTextScene() override;

  static constexpr int kScrollBarWidth = 17;
  static constexpr uint32_t kPageColour = 0xCFE8CC;
  static constexpr int kLinesPerNotch = 3;

  void OnAttachHost() override;
  void ClearScreen() override;
  void OnResized() override;

  void SetScrollBar(ChatScrollBar* bar) { bar_ = bar; }
  ChatRichText* GetRichText() const { return box_; }
  ChatPopupMenu* GetPopupMenu() const { return menu_.get(); }

  // Appends in the chat's font; when that made the bar appear or go, the
  // text is laid out again and scrolled to its end.
  void AppendText(std::string_view markup);
  void ClearText();
  // Whether the bar appeared or went.
  bool UpdateScrollBar();
  void OnScroll(ChatScrollCode code, int position);
  // Wheel deltas of 120 a notch; less than a notch does nothing.
  void OnWheel(int delta);

 private:
  bool Overflows() const;

  ChatRichText* box_ = nullptr;  // owned by the world
  std::unique_ptr<ChatPopupMenu> menu_;
  ChatScrollBar* bar_ = nullptr;
};
