#pragma once
// The chat's three engine windows on Qt: the text window with its scroll
// bar, the button bar with its tip window, and the emoticon picker, which
// hides when it loses the focus to anything but itself. Each shows a scene
// its owner keeps, which must outlive the window. GUI thread only.

#include <QScrollBar>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/host/qt/window_scene_view.h"
#include "shell/chat/chat_button_scene.h"
#include "shell/chat/chat_face_scene.h"
#include "shell/chat/chat_text_scene.h"

class ChatTextWindowView : public WindowSceneView, public ChatScrollBar {
 public:
  ChatTextWindowView(ChatTextScene& scene, int width, int height, QWidget* parent);

  // ChatScrollBar
  bool IsShown() const override { return !bar_->isHidden(); }
  void SetShown(bool shown) override { bar_->setVisible(shown); }
  void SetRange(int maximum, int page, int position) override;
  void SetPosition(int position) override;
  int GetMaximum() const override { return bar_->maximum() + bar_->pageStep(); }
  int GetPage() const override { return bar_->pageStep(); }
  QScrollBar& Bar() { return *bar_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void OnBarAction(int action);

  ChatTextScene& scene_;
  QScrollBar* bar_;  // a child
  bool settingBar_ = false;
};

// A small window that never takes the focus, over everything.
class ChatTipView : public WindowSceneView, public ChatTipWindow {
 public:
  ChatTipView(ChatTipScene& scene, QWidget* owner);
  void ShowTip(const std::string& text) override;
  void HideTip() override;

 private:
  ChatTipScene& scene_;
};

class ChatButtonBarView : public WindowSceneView {
 public:
  ChatButtonBarView(ChatButtonScene& scene, int width, int height, QWidget* parent);
  ~ChatButtonBarView() override;
  ChatTipView& Tip() { return *tip_; }

 private:
  ChatTipScene tipScene_;
  std::unique_ptr<ChatTipView> tip_;  // goes before its scene
};

class ChatFaceWindowView : public WindowSceneView {
 public:
  ChatFaceWindowView(ChatFaceScene& scene, QWidget* owner);
  // The tick of the last hiding; 0 before the first.
  uint32_t GetHideTick() const { return hideTick_; }
  void HidePicker();

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  ChatFaceScene& scene_;
  uint32_t hideTick_ = 0;
};
