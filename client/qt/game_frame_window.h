#pragma once
// The main frame's window: a QMainWindow without a menu bar whose title is
// set once, skinned by the skin engine (border, caption and the skin menu
// button), over the frame's logic (client/game_frame.h). The game's frame
// derives from it for its panes.

#include <functional>
#include <memory>

#include <QMainWindow>

#include "client/game_frame.h"

class CommWaitDialog;
class SkinEngine;
class SkinManager;

class GameFrameWindow : public QMainWindow, public FrameWindowSide {
 public:
  // Makes the frame's logic for its window; the game's frame gives its own.
  using FrameFactory = std::function<std::unique_ptr<GameFrame>(FrameWindowSide&)>;

  // `waitDialog` may be null; without a factory the platform's own frame.
  GameFrameWindow(GameClientApp& app, SkinEngine& engine, SkinManager& skins, CommWaitDialog* waitDialog,
                  const FrameFactory& makeFrame = nullptr);
  ~GameFrameWindow() override;

  GameFrame& Frame() { return *frame_; }

  // FrameWindowSide.
  bool HasMainWindow() const override { return !closing_; }
  void DestroyWindow() override;
  void QuitLoop() override;
  void Minimise() override { showMinimized(); }
  void RestoreAndRelayout() override;
  int MessageBoxCountdown(CountdownBoxSettings& settings) override;
  void ShowNotice(const CountdownBoxSettings& settings) override;
  void SendGameEntered() override {}
  void ShowUserDetails(const PlayerRecord& /*record*/) override {}
  void OpenUrl(const std::string& url, bool sign) override;
  void SendSkinToWaitDialog(const std::string& skinIniPath) override;
  std::string SkinPathOfIndex(int index) const override;
  bool IsCurrentSkin(const std::string& path) const override;
  void SetChosenSkinPath(const std::string& path) override;
  std::string ChosenSkinPath() const override;
  void SetSkinPath(const std::string& path) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void OnSkinMenuButton(const QRect& button);

  GameClientApp& app_;
  SkinManager& skins_;
  CommWaitDialog* waitDialog_;
  std::unique_ptr<GameFrame> frame_;
  bool closing_ = false;
};
