#pragma once
// The game's main frame: the platform's frame window with the game pane
// hosting the game scene. Stand-alone, the own player sits at chair 0 of a
// table the local rules run.

#include <memory>

#include "client/qt/game_frame_window.h"

class HookGameApp;
class HookGameRules;
class TablePaneView;

class MainFrame : public GameFrameWindow {
 public:
  MainFrame(HookGameApp& app, SkinEngine& engine, SkinManager& skins, CommWaitDialog* waitDialog);
  ~MainFrame() override;

  TablePaneView& GamePane() { return *gamePane_; }

  void SendGameEntered() override;

 private:
  void CreatePanes();

  HookGameApp& app_;
  TablePaneView* gamePane_ = nullptr;
  std::unique_ptr<HookGameRules> rules_;
};
