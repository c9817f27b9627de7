/*
 * Turns one lobby record into the labelled texts of the details dialog. Plain counts and record
 * texts are copied as they are, while the two rates are computed from the wins, losses and draws.
 */
#include "shell/player_details.h"

#include "client/lobby_records.h"
#include "client/text_helpers.h"
#include "platform/text.h"

namespace {

std::string Number(int32_t value) { return platform::Format("%d", value); }

// part / games x 100 with two decimals; `none` when no game was played. The
// sum is taken in floating point, so large counts cannot overflow it.
std::string Rate(int32_t part, const PlayerRecord& r, const char* none) {
  // With 3 wins, 1 loss and no draws the win rate is 75.00%. The zero test below keeps the
  // division from running without games.
  const double games = static_cast<double>(r.Wins) + r.Losses + r.Draws;
  if (games == 0) return none;
  return platform::Format("%.2f%%", part / games * 100);
}

}  // namespace

// The array must keep exactly kPlayerDetailsItems rows: one too many does not compile, but one too
// few leaves a last item with id 0 and a null label.
std::array<PlayerDetailsItem, kPlayerDetailsItems> PlayerDetailsTexts(const PlayerRecord& r) {
  const char* yes = "是";
  return {{
      {1040, "", std::string(RecordText(r.UserName))},
      {1042, "昵称", std::string(RecordText(r.NickName))},
      {1043, "财富等级", GetWealthTitle(r.Silver)},
      {1044, "银子", platform::Format("%d两", r.Silver)},
      {1047, "级别", std::string(RecordText(r.LevelName))},
      {1049, "积分", Number(r.Score)},
      {1045, "经验", Number(r.ExperienceMinutes)},
      {1048, "断线率", Rate(r.DisconnectCount, r, "0.00%")},
      {1046, "网速", Number(r.NetSpeed)},
      {1050, "赢", Number(r.Wins)},
      {1051, "输", Number(r.Losses)},
      {1052, "和", Number(r.Draws)},
      {1053, "胜率", Rate(r.Wins, r, "100%")},
      {1054, "我的好友", r.FriendFlag != 0 ? yes : ""},
      {1055, "不受欢迎", r.UnwelcomeFlag != 0 ? yes : ""},
      {1056, "正在旁观", std::string(RecordText(r.WatchedName))},
  }};
}
