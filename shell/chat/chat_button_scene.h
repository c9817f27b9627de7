#pragma once
// The chat's button bar scene: five picture buttons (send, faces, clear,
// screenshot, complaint) on the bar's skin, with tips for the middle three
// in a small window of their own; and the tip window's scene. UI thread only.

#include <array>
#include <cstdint>
#include <string>

#include "engine/host/window_scene.h"

class ImageButton;

// The bar's commands, each to the chat view.
enum ChatBarCommand : uint32_t {
  kChatBarSend = 210001,
  kChatBarFaces = 210002,
  kChatBarClear = 210003,
  kChatBarScreenshot = 210004,
  kChatBarComplaint = 210005,
};
constexpr uint32_t kChatBarShowTip = 210006;
constexpr uint32_t kChatBarHideTip = 210007;

class ChatBarListener {
 public:
  virtual ~ChatBarListener() = default;
  virtual void OnChatBarCommand(ChatBarCommand command) = 0;
};

// The tip window as the bar moves it.
class ChatTipWindow {
 public:
  virtual ~ChatTipWindow() = default;
  // The tip's text at (10, -30) from the cursor.
  virtual void ShowTip(const std::string& text) = 0;
  virtual void HideTip() = 0;
};

class ChatButtonScene : public WindowScene {
 public:
  static constexpr int kButtonCount = 5;
  static constexpr uint32_t kTopLineColour = 0x646464;

  void SetListener(ChatBarListener* listener) { listener_ = listener; }
  void SetTipWindow(ChatTipWindow* tip) { tip_ = tip; }

  void OnAttachHost() override;
  void ClearScreen() override;
  void OnStart() override;
  int OnSceneMessage(uint32_t code, MessageData& data, uint32_t target) override;
  void OnResized() override;
  // A skin's picture file (colour key magenta) in place of the bar's own;
  // nothing when the file is not there.
  void SetBackgroundFile(const std::string& path);

  ImageButton* GetButton(ChatBarCommand command) const;
  // The picture drawn under the buttons; 0 for none.
  uint32_t GetBackgroundPicture() const { return backgroundPicture_; }

 private:
  void DrawBackground();

  ChatBarListener* listener_ = nullptr;
  ChatTipWindow* tip_ = nullptr;
  uint32_t backgroundPicture_ = 0;
  uint32_t background_ = 0;  // canvas entity
  std::array<ImageButton*, kButtonCount> buttons_{};  // owned by the world
};

// The tip window's scene: its text fitted into a white box.
class ChatTipScene : public WindowScene {
 public:
  void OnStart() override;
  void OnResized() override;
  void SetTipText(const std::string& text);
  const std::string& GetTipText() const { return text_; }

 private:
  void Redraw();

  std::string text_;
  uint32_t canvas_ = 0;
};
