#pragma once
// The game's main frame: the dialog bar on top, then the game pane at its
// width beside the right column's four panes (operate bar, score board,
// player list, chat), in the skin splitters. Stand-alone, the own player
// sits at chair 0 of a table the local rules run.

#include <memory>

#include "client/player_list.h"
#include "client/qt/portrait_lists.h"
#include "client/qt/game_frame_window.h"
#include "shell/chat/chat_input_controller.h"

class ChatView;
class HookGameApp;
class HookGameFrame;
class HookGameSkinManager;
class HookGameRules;
class OperateBar;
class PlayerDetailsDialog;
class PlayerView;
class ScoreBoardView;
class SkinSplitterWnd;
class TablePaneView;

class MainFrame : public GameFrameWindow, public PlayerListHost, public ChatCommandHost {
 public:
  MainFrame(HookGameApp& app, SkinEngine& engine, HookGameSkinManager& skins, CommWaitDialog* waitDialog);
  ~MainFrame() override;

  HookGameApp& App() { return app_; }
  TablePaneView& GamePane() { return *gamePane_; }
  OperateBar& Operate() { return *operate_; }
  ScoreBoardView& ScoreBoard() { return *scoreBoard_; }
  PlayerView& PlayerPane() { return *players_; }
  // Null until the first details were shown.
  PlayerDetailsDialog* Details() { return details_; }
  // Null when the chat could not be made (the white pane stands in).
  ChatView* Chat() { return chat_; }
  SkinSplitterWnd& Outer() { return *outer_; }
  SkinSplitterWnd& Inner() { return *inner_; }
  QWidget& DialogBar() { return *dialogBar_; }

  // The panes at the frame's size: the game pane at its width, the right
  // column's heights, the chat the rest.
  void LayOutPanes();
  // The operate bar's commands.
  void OnCommand(int command);
  // To the foreground, shown maximised and drawn anew.
  void BringToFront();

  // FrameWindowSide: chat, player pane, game pane, then the score board.
  void SendGameEntered() override;
  // The lobby's details of a user: a looker-on's with the watched player's
  // name, in the one details dialog, left of the player pane at the game
  // pane's top.
  void ShowUserDetails(const PlayerRecord& record) override;

  // PlayerListHost.
  void SetChatInput(const std::string& text) override;
  void RequestUserDetails(int32_t userId) override;
  void ShowCallNotice(std::span<const uint8_t> notice) override;
  platform::Rect MainWindowRect() const override;
  void ShowRequestPopup(int32_t userId, const RequestPopupPlacement& placement) override;

  // ChatCommandHost: the game's commands reach the scene once the game pane
  // has set it up (the auto-play switch at any time).
  bool RunDebugCommand(const std::string& text) override;
  void CheckOnline() override;
  void ToggleAutoPlay() override;
  void SendTimeUp() override;
  void ResumeOrRelogin() override;
  void AppendChatText(const std::string& markup) override;
  void OpenUrl(const std::string& url) override { GameFrameWindow::OpenUrl(url, false); }
  using GameFrameWindow::OpenUrl;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The first show: the panes at their sizes, then the game's screen made.
  void showEvent(QShowEvent* event) override;

 private:
  void CreatePanes();
  void AttachScene();
  void ApplySkinToPanes();

  HookGameApp& app_;
  HookGameSkinManager& skins_;
  HookGameFrame* frame_ = nullptr;
  QWidget* dialogBar_ = nullptr;
  SkinSplitterWnd* outer_ = nullptr;
  SkinSplitterWnd* inner_ = nullptr;
  TablePaneView* gamePane_ = nullptr;
  OperateBar* operate_ = nullptr;
  ScoreBoardView* scoreBoard_ = nullptr;
  PlayerView* players_ = nullptr;
  PlayerDetailsDialog* details_ = nullptr;
  ChatView* chat_ = nullptr;
  // The application's portraits, which the player list shows.
  PortraitLists portraits_;
  std::unique_ptr<HookGameRules> rules_;
  bool shown_ = false;
};
