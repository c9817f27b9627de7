/*
 * Passes the game's questions and orders on to HookGameApp, so answers are read from the
 * application at the moment of asking and nothing is cached here. PlayerAt turns a seat's raw
 * record into a SeatPlayer, and WriteJpeg reorders pixel bytes before the file is written.
 */
#include "shell/hook_game_client.h"

#include <vector>

#include "client/jpeg_writer.h"
#include "engine/core/pixel_buffer.h"
#include "shell/hook_game_app.h"

// Gives nullopt for a chair outside the scene's range and for an empty seat, which is a record
// whose UserId is zero or negative. The range is tested first because the chair then picks the
// record.
std::optional<SeatPlayer> HookGameClient::PlayerAt(int chair) const {
  if (chair < 0 || chair >= GameScene::kChairCount) return std::nullopt;
  const PlayerRecord& record = app_.PlayerSlot(chair);
  if (record.UserId <= 0) return std::nullopt;
  SeatPlayer player;
  player.name = std::string(RecordText(record.UserName));
  player.levelName = std::string(RecordText(record.LevelName));
  player.gender = record.Gender;
  player.member = (record.Flags & PlayerRecord::kMember) != 0;
  return player;
}

bool HookGameClient::IsLookerOn() const { return app_.IsLookerOn(); }
bool HookGameClient::IsResumedGame() const { return app_.IsResumedGame(); }
// A relaunched program does not show the picture, even in wait-for-table mode.
bool HookGameClient::ShowsWaitingPicture() const { return app_.IsWaitForTableMode() && !app_.IsRelaunched(); }
bool HookGameClient::HasGemSlotOption() const { return app_.HasGemSlotOption(); }
int HookGameClient::SwingSpeedFactor() const { return app_.GetSwingSpeedFactor(); }
int32_t HookGameClient::UserId() const { return app_.GetUserId(); }
std::string HookGameClient::GameCode() const { return app_.GetGameCode(); }

bool HookGameClient::SendReady(std::string& refusal) { return app_.Connection().SendReady(refusal); }

void HookGameClient::ShowInformation(const std::string& text) { app_.ShowMessageBox(text, 0x40, 30); }

bool HookGameClient::ResumeOrRelogin() { return app_.ResyncOrRelogin(); }

void HookGameClient::BringMainWindowToFront() { app_.BringMainWindowToFront(); }
void HookGameClient::CloseMainWindow() { app_.CloseMainWindow(); }

// The connection is closed before the box is shown, and the window is told to close only after the
// box call returns.
void HookGameClient::EndForLostConnection() {
  app_.CloseConnection();
  ShowInformation("网络连接中断，请重新登录大厅");
  app_.CloseMainWindow();
}

void HookGameClient::ShowRoundResultInPlayerList(const RoundResultRecord& result) {
  app_.ShowRoundResultInPlayerList(result);
}

void HookGameClient::ShowChatNotice(const std::string& text) { app_.AppendChatText(text); }

bool HookGameClient::WriteJpeg(const PixelBuffer& frame, const std::string& path, int quality) {
  // Only 4-byte pixels are accepted, because the loop below steps through the frame four bytes at
  // a time.
  if (frame.pixels == nullptr || frame.bytesPerPixel != 4 || frame.width <= 0 || frame.height <= 0) return false;
  std::vector<uint8_t> rgb(size_t(frame.width) * frame.height * 3);
  // Swaps blue-green-red-spare into red-green-blue and drops the fourth byte. Pixel 1 reads bytes
  // 6, 5 and 4 and fills bytes 3, 4 and 5. Rows are read as one run, with no padding between them.
  for (size_t i = 0, n = size_t(frame.width) * frame.height; i < n; ++i) {
    rgb[3 * i] = frame.pixels[4 * i + 2];
    rgb[3 * i + 1] = frame.pixels[4 * i + 1];
    rgb[3 * i + 2] = frame.pixels[4 * i];
  }
  return SaveRgbAsJpeg(path, rgb, frame.width, frame.height, quality);
}

void HookGameClient::AppendChatText(const std::string& text) { app_.AppendChatText(text); }

void HookGameClient::RefreshScoreBoardRanking() {
  ScoreBoardEvents* board = app_.GetScoreBoard();
  // Without an advert address there is no page whose link could be clicked. The notification
  // handler makes the same click after a round result.
  if (board != nullptr && app_.HasAdvertUrl()) board->ClickAdvertLink("刷新排名");
}

// Counterpart of HookGameNotifyHandler::OnLookNotice, which sets this flag to 1.
void HookGameClient::ClearLookNotice() { app_.Store().SetLookFlag(0); }
