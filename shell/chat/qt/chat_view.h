#pragma once
// The chat pane: the text window, the button bar under it with the input
// line over the bar, and the emoticon picker. It writes the table's lines
// (Notices), takes what others append (AppendChatText), and runs the input
// through the controller. ChatView2 is the plain white pane the frame uses
// when the chat cannot be made. GUI thread only.

#include <QComboBox>
#include <QWidget>

#include <memory>
#include <string>

#include "shell/chat/chat_button_scene.h"
#include "shell/chat/chat_face_scene.h"
#include "shell/chat/chat_input_controller.h"
#include "shell/chat/chat_notices.h"
#include "shell/chat/chat_text_scene.h"
#include "shell/chat/chat_text_sink.h"

class ChatButtonBarView;
class ChatFaceWindowView;
class ChatTextWindowView;
class GameClientApp;

class ChatView : public QWidget,
                 public ChatInput,
                 public ChatTextWindow,
                 public ChatTextSink,
                 public ChatBarListener,
                 public ChatFaceListener {
 public:
  static constexpr int kBarHeight = 50;
  static constexpr int kMaxFontSize = 300;  // fifteenths of a pixel
  static constexpr int kSystemMaxFontSize = 3000;
  static constexpr uint32_t kPickerReopenGuardMs = 500;

  // Opens the chat's two resource packs from the program folder.
  ChatView(GameClientApp& app, ChatCommandHost& host, QWidget* parent = nullptr);
  ~ChatView() override;

  ChatNotices& Notices() { return notices_; }
  ChatInputController& Controller() { return controller_; }
  ChatTextScene& TextScene() { return textScene_; }
  ChatFaceScene& FaceScene() { return faceScene_; }
  ChatButtonScene& ButtonScene() { return barScene_; }
  ChatFaceWindowView& FaceWindow() { return *faceWindow_; }
  QComboBox& Input() { return *input_; }

  // The table was entered: the input shows and the welcome line is written.
  void OnGameEntered();
  // The skin folder's bar picture, when it has one.
  void LoadControlBarBackground(const std::string& skinFolder);
  // The picker, with the faces of the emoticon index read on first use.
  void ShowFacePicker();

  // ChatInput
  std::string GetText() const override;
  void SetText(const std::string& gbk) override;
  void AddHistory(const std::string& gbk) override;
  void FocusAtEnd() override;
  // ChatTextWindow
  void ClearText() override { textScene_.ClearText(); }
  void EnableLinks(bool on) override;
  // ChatTextSink: everyone's lines come here.
  void AppendChatMarkup(const std::string& markup) override { textScene_.AppendText(markup); }
  // A text of the program's own: links on, and sizes up to 200 pixels for
  // this text only.
  void AppendSystemText(const std::string& markup);
  void OnChatBarCommand(ChatBarCommand command) override;
  void OnFacePicked(const std::string& codeText, int index) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void LoadFaces();
  void PlacePicker();

  GameClientApp& app_;
  // The scenes outlive their windows, which go first.
  ChatTextScene textScene_;
  ChatButtonScene barScene_;
  ChatFaceScene faceScene_;
  std::unique_ptr<ChatTextWindowView> textWindow_;
  std::unique_ptr<ChatButtonBarView> bar_;
  std::unique_ptr<ChatFaceWindowView> faceWindow_;
  QComboBox* input_;  // a child
  ChatNotices notices_;
  ChatInputController controller_;
  bool facesLoaded_ = false;
};

class ChatView2 : public QWidget {
 public:
  explicit ChatView2(QWidget* parent = nullptr);
};
