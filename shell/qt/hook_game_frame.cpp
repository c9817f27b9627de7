/*
 * Puts the hero-mode check in front of the platform frame's handling of a close; other messages go
 * straight to the base.
 */
#include "shell/qt/hook_game_frame.h"

#include "shell/hook_game_app.h"

namespace {
constexpr int32_t kHeroMode = 2;
}  // namespace

HookGameFrame::HookGameFrame(HookGameApp& app, FrameWindowSide& window, SkinLibrary& skin)
    : GameFrame(app, window, skin), app_(app), window_(window) {}

bool HookGameFrame::RefuseUserClose() {
  GameInfoStore& store = app_.Store();
  // The mode comes from the table record and the pending mark from the last result, so both must
  // be current.
  if (store.GetTableRecord().Game.LevelMode != kHeroMode || store.GetResultRecord().HeroPending == 0) return false;
  if (!IsConnected()) return false;
  CountdownBoxSettings box;
  box.text = "生命不息，战斗不止，请继续游戏。\r\n(如果有玩家长时间不活动，请您等待2分钟后再退出)";
  box.seconds = 5;
  box.type = 33;
  window_.MessageBoxCountdown(box);
  return true;
}

intptr_t HookGameFrame::HandleMessage(platform::Message& message) {
  // Returning 0 swallows the close; kCloseByProgram skips the check.
  if (message.code == WM_CLOSE && message.wparam != kCloseByProgram && RefuseUserClose()) return 0;
  return GameFrame::HandleMessage(message);
}
