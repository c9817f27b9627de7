// The hover tip of the scene's buttons: a box sized to its text that fades
// in at the cursor.
#include <string>

#include "engine/core/entity.h"
#include "engine/core/input_event_block.h"
#include "engine/render/canvas_entity.h"
#include "engine/sound/sound_player.h"
#include "engine/ui/button_messages.h"
#include "game/scene/game_scene.h"
#include "game/scene/scene_pictures.h"

namespace {

constexpr int kTipHeight = 35;
constexpr uint32_t kTipPen = 0xFF0000;
constexpr int kDeveloperLayer = 4;

}  // namespace

// One tip box serves each call: it is resized and cleared before drawing, so nothing of a longer
// earlier text stays. A message without a ButtonTextBlock, or a scene without the box, changes
// nothing and still returns 1.
int GameScene::OnShowTip(MessageData& data) {
  const auto* block = data.As<ButtonTextBlock>();
  Entity* tip = TipBox();
  if (block == nullptr || tip == nullptr) return 1;
  const std::string& text = block->text;
  // Counts 7.5 pixels per byte, not per character, plus 16 for the margins; the text starts at x =
  // 8. Ten bytes give 75 + 16 = 91. Multiplying before halving keeps the half pixels until the
  // end.
  const int width = static_cast<int>(text.size()) * 15 / 2 + 16;
  // Alpha goes to 0 before the box is shown, so it isn't seen at its old place or size before the
  // fade.
  tip->SetAlpha(0.0);
  ShowEntity(tip, 1);
  CanvasEntity::Resize(*tip, width, kTipHeight);
  CanvasEntity::Clear(*tip);
  tip->SetSize(width, kTipHeight);
  const PictureRef frame = RegisteredPicture("提示框");
  // With no hover state the box stays where it last was.
  if (const InputEventBlock* cursor = GetHoverState()) {
    MoveEntityTo(tip, cursor->x, cursor->y - frame.height / 2);
  }
  if (frame.pictureId != 0) CanvasEntity::DrawImage(*tip, 0, 0, frame, width, kTipHeight, 0.0, 1.0, 0xFF00FF);
  CanvasEntity::SetPenColor(*tip, kTipPen);
  CanvasEntity::SetFont(*tip, 15, 400, "宋体");
  CanvasEntity::DrawText(*tip, 8, 8, text);
  tip->Refresh();
  QueueFade(tip, 0.15, 0.8, 0, 0, 0, MessageData{}, 0, 0);
  return 1;
}

int GameScene::OnHideTip() {
  if (Entity* tip = TipBox()) ShowEntity(tip, 0);
  return 1;
}

void GameScene::OnDeveloperCommand() {
  if (sound_ != nullptr) sound_->PlayEffectFile("quillfern.mp3");
  Entity* picture = CreatePicture(kDeveloperLayer, 0, "quillfern");
  if (picture == nullptr) return;
  ScreenViewport view;
  GetViewport(&view);
  // Centred on the current viewport.
  picture->MoveTo(view.width / 2, view.height / 2);
  picture->SetAlpha(0.0);
  ShowEntity(picture, 1);
  // In, out again, then gone: one chain, one step after the other.
  const uint32_t chain = NewEventId();
  QueueFade(picture, 0.01, 1.3, chain, 0, 0, MessageData{}, 0, 0);
  QueueFade(picture, -0.01, 0.0, chain, 0, 0, MessageData{}, 1, 0);
}
