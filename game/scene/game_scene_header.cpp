// The header a new round writes into the chat.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/host/game_host_window.h"
#include "engine/host/game_table_host.h"
#include "game/scene/game_scene.h"

namespace {

// Announces a new round by writing a blank line to the host window and the round's number, title
// and base score to the chat, then sets each seat's name colour and hides its ready sign, with
// host, chat and seats tested apart so that a null one skips only its own step.
constexpr uint32_t kOwnNameColour = 0x00FFFF;
constexpr uint32_t kOtherNameColour = 0xFFFF00;

}  // namespace

void GameScene::ShowRoundHeader() {
  if (GameTableHost* host = GetHostView()) host->Window().ShowChatNotice("\r\n");
  if (parts_.chat != nullptr) {
    // The title comes from the server: read no further than its field.
    const std::string title(state_.Game.LevelTitle, strnlen(state_.Game.LevelTitle, sizeof state_.Game.LevelTitle));
    char text[256];
    // snprintf writes at most 255 bytes and a terminator, so a very long title costs the end of
    // the text.
    std::snprintf(text, sizeof text, "【第%d局】<c=255>%s <>\r\n         基础分：<c=255>%d<> 分\r\n", state_.RoundNo,
                  title.c_str(), state_.BaseScore);
    std::string header = text;
    if (state_.Game.LevelMode == 1) header += "<c=255>隐藏关卡,输赢×2!\r\n";
    parts_.chat->AppendChatText(header);
  }
  if (parts_.seats != nullptr) {
    for (int chair = 0; chair < kChairCount; ++chair) {
      parts_.seats->SetNameColour(chair, chair == ownChair_ ? kOwnNameColour : kOtherNameColour);
      parts_.seats->HideReadySign(chair);
    }
  }
}
