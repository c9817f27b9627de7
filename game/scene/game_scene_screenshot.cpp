// Scene event 210004: the game's own frame saved as a JPEG.
#include <cstdio>
#include <string>
#include <vector>

#include "game/scene/game_scene.h"
#include "game/scene/table_client.h"
#include "platform/clock.h"
#include "platform/path.h"

// Saves the scene's frame as a JPEG in the program's temp folder, given a client and a device size
// above zero. Present draws into a buffer of four bytes per pixel, which must live until the write
// is done because frame only points at it. The chat notice follows only a successful write.
void GameScene::SaveScreenshot() {
  if (client_ == nullptr || GetDeviceWidth() <= 0 || GetDeviceHeight() <= 0) return;
  // The frame the game drew, never the desktop.
  std::vector<uint8_t> pixels(size_t(GetDeviceWidth()) * GetDeviceHeight() * 4);
  PixelBuffer frame{pixels.data(), GetDeviceWidth(), GetDeviceHeight()};
  Present(frame);
  const platform::LocalTime now = platform::GetLocalTime();
  char name[160];
  // The time is packed into one number: 14:05:09 gives 140509.
  std::snprintf(name, sizeof name, "%s_%d_%d%d_%d", client_->GameCode().c_str(), client_->UserId(), now.year,
                now.month * 100 + 100 + now.day, now.hour * 10000 + now.minute * 100 + now.second);
  const std::string path = platform::ProgramDir() + "temp\\" + name + ".jpg";
  if (!client_->WriteJpeg(frame, path, 75)) return;
  char notice[400];
  std::snprintf(notice, sizeof notice, "<c=255>[系统]：<c=%d>游戏截图已保存到%s\r\n", 0xFF0000, path.c_str());
  client_->ShowChatNotice(notice);
}
