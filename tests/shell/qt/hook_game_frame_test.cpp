// The hero-mode rule of the game's frame: only the user's close, while the
// server answers, is kept in a hero round not yet won.

#include "shell/qt/hook_game_frame.h"

#include <gtest/gtest.h>

#include "client/skin/skin_library.h"
#include "platform/thread_queue.h"
#include "shell/hook_game_app.h"

namespace {

// Stands in for the real window side and keeps just two traces: the texts of the boxes shown and
// the number of times the window was destroyed.
class QuietWindow : public FrameWindowSide {
 public:
  bool HasMainWindow() const override { return true; }
  void DestroyWindow() override { ++destroyed; }
  void QuitLoop() override {}
  void Minimise() override {}
  void RestoreAndRelayout() override {}
  // Answers OK at once, so no countdown runs and the test never waits.
  int MessageBoxCountdown(CountdownBoxSettings& s) override {
    boxes.push_back(s.text);
    return kBoxOk;
  }
  void ShowNotice(const CountdownBoxSettings&) override {}
  void SendGameEntered() override {}
  void ShowUserDetails(const PlayerRecord&) override {}
  void OpenUrl(const std::string&, bool) override {}
  void SendSkinToWaitDialog(const std::string&) override {}
  std::string SkinPathOfIndex(int) const override { return {}; }
  bool IsCurrentSkin(const std::string&) const override { return false; }
  void SetChosenSkinPath(const std::string&) override {}
  std::string ChosenSkinPath() const override { return {}; }
  void SetSkinPath(const std::string&) override {}
  int destroyed = 0;
  std::vector<std::string> boxes;
};

class NoSkin : public SkinLibrary {
 public:
  int LoadSkin(const std::string&, int) override { return 1; }
  void RemoveSkin() override {}
  void ChangeSkin(const std::string&, int) override {}
};

// Replaces the connection check with a plain field, so a test picks the state without a server.
class ConnectedFrame : public HookGameFrame {
 public:
  using HookGameFrame::HookGameFrame;
  bool connected = true;

 protected:
  bool IsConnected() const override { return connected; }
};

TEST(HookGameFrame, OnlyTheUsersCloseWhileConnectedStaysInAHeroRoundNotYetWon) {
  struct Case {
    int levelMode, heroPending;
    bool connected;
    bool refused;
  };
  // The first row is the one that refuses. Each later row changes one of its three conditions, the
  // pending flag, the level mode or the connection, and that alone lets the close through.
  const Case cases[] = {
      {2, 1, true, true}, {2, 0, true, false}, {1, 1, true, false}, {2, 1, false, false},
  };
  for (const Case& c : cases) {
    // Everything is built anew for each case, so the box count starts at zero.
    platform::ThreadQueue queue;
    HookGameApp app(true);
    QuietWindow window;
    NoSkin skin;
    ConnectedFrame frame(app, window, skin);
    frame.connected = c.connected;
    app.Store().GetTableRecord().Game.LevelMode = c.levelMode;
    app.Store().GetResultRecord().HeroPending = c.heroPending;
    EXPECT_EQ(frame.RefuseUserClose(), c.refused) << c.levelMode << c.heroPending << c.connected;
    // A refusal tells the user why in exactly one box; a permitted close shows none.
    EXPECT_EQ(window.boxes.size(), c.refused ? 1u : 0u);
  }
}

TEST(HookGameFrame, TheProgramsOwnCloseGoesThroughInAHeroRound) {
  platform::ThreadQueue queue;
  HookGameApp app(true);
  QuietWindow window;
  NoSkin skin;
  ConnectedFrame frame(app, window, skin);
  // Mode 2, a pending hero round and the default connected state are the very conditions under
  // which the user's own close is refused.
  app.Store().GetTableRecord().Game.LevelMode = 2;
  app.Store().GetResultRecord().HeroPending = 1;
  // The kCloseByProgram value carried in the message is what marks this close as the program's.
  platform::Message close{WM_CLOSE, kCloseByProgram, 0, nullptr};
  frame.HandleMessage(close);
  EXPECT_TRUE(window.boxes.empty());
  EXPECT_EQ(window.destroyed, 1);
}

}  // namespace
