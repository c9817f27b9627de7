// A round's end: the animations, the result lines in the chat, the hit-rate
// panel and the result box.
#include <cstdio>
#include <string>

#include "engine/core/anim_entity.h"
#include "engine/core/entity.h"
#include "engine/render/canvas_entity.h"
#include "engine/ui/button_image.h"
#include "engine/ui/chat_markup_escape.h"
#include "engine/ui/number_display.h"
#include "game/game_limits.h"
#include "game/scene/hook_game.h"
#include "game/scene/round_flow.h"
#include "game/scene/scene_events.h"
#include "game/scene/scene_pictures.h"

namespace {

constexpr uint32_t kKeyColour = 0xFF00FF;
constexpr uint32_t kOwnRowPen = 0x0000FF;
constexpr uint32_t kOtherRowPen = 0x00FFD8;

// Tries to the nearest whole percentage, halves away from zero.
int HitRate(int hits, int tries) {
  // No tries give a rate of 0, which also keeps a zero divisor out of the division below.
  if (tries < 1) return 0;
  // Doubling both terms keeps the rounding in whole numbers: 1 hit in 8 tries is 12.5 percent and
  // gives (200 + 8) / 16 = 13.
  return (hits * 200 + tries) / (2 * tries);
}

}  // namespace

// In mode 2 the chair plays no part: the seats win or lose together by the object count.
// OnGameOver makes the same test for the animations, so the two must change together.
bool RoundFlow::SeatWon(int chair, const RoundResultRecord& result) const {
  const GameStateRecord& game = game_.Scene().GetGameState();
  if (game.LevelMode == 2) return game.ObjectCount < 2;
  return result.Money[chair] > 0;
}

void RoundFlow::OnGameOver(const RoundResultRecord& result) {
  GameScene& scene = game_.Scene();
  const GameStateRecord& game = scene.GetGameState();
  // ShowResultBox runs from an event queued for two seconds later and is passed no result, so a
  // copy is kept for it and for NextRoundStartsByItself.
  result_ = result;
  for (int chair = 0; chair < kSeatCount; ++chair) {
    scene.SetReadyMark(chair, 0);
    MinerSeat* seat = game_.Seats().Seat(chair);
    if (seat == nullptr) continue;
    if (seat->IsFrozen()) seat->Unfreeze(false);
    // SwingHook::Unfreeze ends by showing the rope, so the hook is hidden after the thaw and not
    // before it.
    if (SwingHook* hook = seat->Hook()) hook->Hide();
    const bool won = game.LevelMode == 2 ? game.ObjectCount <= 1 : result.Money[chair] > 0;
    if (won) {
      seat->PlayWon();
    } else {
      seat->PlayLost();
    }
  }
  scene.QueuePlaySound("Snd游戏结束", 0, 0, MessageData{}, 0);
  ShowResultText(result);
  scene.QueueWait(2000, kEvShowResultBox, MessageData{}, 0, 0);
  scene.StartBackgroundMusic();
  if (game.LevelMode == 2 && game.ObjectCount <= 1) game_.Field().StartBossFall();
}

// The name is escaped so that markup characters in it show as text instead of restyling the chat
// line.
std::string RoundFlow::ChatName(int chair) const { return EscapeChatMarkup(game_.Seats().PlayerName(chair)); }

void RoundFlow::ShowResultText(const RoundResultRecord& result) {
  GameScene& scene = game_.Scene();
  TableStateRecord& state = scene.GetTableState();
  scene.KillRoundClockTimer();
  char line[256];
  if (result.ResultKind == 2) {
    std::snprintf(line, sizeof line, "【第%d局】平局。<>\r\n", state.RoundNo);
  } else {
    const int winner = result.RankOrder[0];
    std::snprintf(line, sizeof line, "【第%d局】胜利：<c=255>%s <>\r\n", state.RoundNo,
                  ChatName(IsSeat(winner) ? winner : -1).c_str());
  }
  std::string text = line;
  game_.Client().ShowRoundResultInPlayerList(result);
  for (int place = 0; place < kSeatCount; ++place) {
    const int chair = result.RankOrder[place];
    // The order comes from the server: a word that names no chair names no line.
    if (!IsSeat(chair)) continue;
    // The markup takes its colour as a decimal number, so 0xFF0000 goes out as 16711680. The name
    // is padded to 12 bytes to line up the scores.
    std::snprintf(line, sizeof line, "<c=%d>%-12s  得分:%-4d  命中率#r%d#b%%\r\n", 0xFF0000,
                  ChatName(chair).c_str(), result.SeatScore[chair],
                  HitRate(result.SeatHits[chair], result.SeatTries[chair]));
    text += line;
  }
  game_.Client().AppendChatText(text);
  if (NumberDisplay* clock = scene.RoundClock()) clock->Hide();
  state.StatusFlags = 0;
  ShowHitRate(result);
}

void RoundFlow::ShowHitRate(const RoundResultRecord& result) {
  GameScene& scene = game_.Scene();
  Entity* panel = scene.HitRatePanel();
  if (panel == nullptr) return;
  const int own = scene.GetOwnChair();
  // When the own chair is no seat, the panel shows zeros and the seat arrays are not indexed.
  const int tries = IsSeat(own) ? result.SeatTries[own] : 0;
  const int hits = IsSeat(own) ? result.SeatHits[own] : 0;
  const int values[3] = {tries, hits, HitRate(hits, tries)};
  for (int i = 0; i < 3; ++i) {
    if (NumberDisplay* display = scene.HitRateDisplay(i)) display->SetValue(values[i]);
  }
  const PlayAreaOffset offset = scene.Offset();
  // The panel is placed at 830 first, because the queued move then slides it 130 pixels left at
  // the same height.
  scene.MoveEntityTo(panel, offset.x + 830, offset.y + 50);
  scene.ShowEntity(panel, 1);
  scene.QueueMove(panel, 0, offset.x + 700, offset.y + 50, 15, 0, 0, MessageData{}, 0);
}

void RoundFlow::ShowResultBox() {
  GameScene& scene = game_.Scene();
  Entity* box = scene.ResultBox();
  if (box == nullptr) return;
  const RoundResultRecord& result = result_;
  const int own = scene.GetOwnChair();
  CanvasEntity::Clear(*box);
  CanvasEntity::DrawImage(*box, 0, 0, RegisteredPicture("Gui结果框"), 0, 0, 0.0, 1.0, kKeyColour);
  CanvasEntity::SetFont(*box, 15, 400, "宋体");
  int y = 185;
  for (int place = 0; place < kSeatCount; ++place) {
    const int chair = result.RankOrder[place];
    // A skipped place does not advance y, so the rows close up: the first one printed stands at
    // 185, the second at 225.
    if (!IsSeat(chair)) continue;
    CanvasEntity::SetPenColor(*box, chair == own ? kOwnRowPen : kOtherRowPen);
    char number[16];
    // The plain name is used here, not ChatName: this text is drawn on the canvas and does not
    // pass through the chat's markup.
    CanvasEntity::DrawText(*box, 130, y, game_.Seats().PlayerName(chair));
    std::snprintf(number, sizeof number, "%d", result.SeatScore[chair]);
    CanvasEntity::DrawText(*box, 255, y, number);
    std::snprintf(number, sizeof number, "%d", result.Money[chair]);
    CanvasEntity::DrawText(*box, 365, y, number);
    if (chair == own) {
      if (Entity* outcome = scene.OutcomePicture()) {
        const PictureRef picture = RegisteredPicture(SeatWon(chair, result) ? "胜利" : "失败");
        AnimEntity::SetPicture(*outcome, picture.pictureId, 0, 0, picture.width, picture.height, kKeyColour);
        outcome->SetSize(picture.width, picture.height);
        scene.ShowEntity(outcome, 1);
      }
    }
    y += 40;
  }
  box->Refresh();
  const int winner = result.RankOrder[0];
  MinerSeat* winnerSeat = IsSeat(winner) ? game_.Seats().Seat(winner) : nullptr;
  Entity* crown = scene.Crown();
  // The crown needs positive money even in mode 2, where SeatWon ignores money. With the anchor at
  // (400, 300) it lands at (395, 253).
  if (winnerSeat != nullptr && crown != nullptr && result.Money[winner] > 0 && winnerSeat->Anchor() != nullptr) {
    const Entity& anchor = *winnerSeat->Anchor();
    scene.MoveEntityTo(crown, anchor.GetX() - 5, anchor.GetY() - 47);
    scene.ShowEntity(crown, 1);
  }
  const PlayAreaOffset offset = scene.Offset();
  scene.MoveEntityTo(box, offset.x + 390, offset.y + 430);
  // Alpha goes to 0 before the box is shown; otherwise it could appear at full strength before the
  // fade starts.
  box->SetAlpha(0.0);
  scene.ShowEntity(box, 1);
  if (ImageButton* restart = scene.RestartButton()) scene.ShowControl(restart->GetControl(), 1);
  scene.QueueFade(box, 0.04, 1.0, 0, 0, 0, MessageData{}, 0, 0);
  // Here the ready event is queued without a click, five seconds after the box appears.
  if (NextRoundStartsByItself()) scene.QueueWait(5000, kEvReadyButton, MessageData{}, 0, 0);
}

bool RoundFlow::NextRoundStartsByItself() const {
  return game_.Scene().GetGameState().LevelMode == 2 && result_.HeroPending != 0;
}
