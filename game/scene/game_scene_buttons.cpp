// The scene's picture buttons: program sounds for press and hover, and a
// hover tip shown by the scene.
#include <memory>
#include <string>

#include "engine/core/control_record.h"
#include "engine/core/entity.h"
#include "engine/script/typed_value.h"
#include "engine/ui/button_image.h"
#include "engine/ui/button_messages.h"
#include "game/scene/game_scene.h"

namespace {

// Builds a picture button for the scene and hands back a plain pointer, or null when the world
// does not register it. Create runs before the rest, because the picture and the control record
// are then fetched from the button. Sounds are set in any case, but hover routes are added only
// for a tip with visible text.
constexpr int kPressSound = 29010;
constexpr int kHoverSound = 29011;
constexpr int kButtonZ = 100000;
constexpr int kEventHover = 12;
constexpr int kEventHoverEnd = 13;
constexpr uint32_t kShowTip = 91;
constexpr uint32_t kHideTip = 92;

// Text of nothing but blanks gives an empty string; blanks inside the text are kept.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

ImageButton* GameScene::CreateImageButton(const char* picture, uint32_t code, const std::string& tip,
                                          uint32_t drawFlags) {
  // The world takes the unique_ptr, so callers must not delete the button.
  ImageButton* button = World().RegisterObject(std::make_unique<ImageButton>());
  if (button == nullptr) return nullptr;
  button->Create(picture, code, nullptr, 0);
  button->SetSounds(TypedValue::FromInt(kPressSound), TypedValue::FromInt(kHoverSound), TypedValue());
  if (Entity* e = button->GetPicture()) {
    e->SetDrawFlags(drawFlags);
    e->SetLayer(kButtonZ);
  }
  const std::string text = Trimmed(tip);
  if (!text.empty()) {
    button->SetTipText(TypedValue::FromText(text));
    if (ControlRecord* record = button->GetControl()) {
      // The show route carries the tip's text with it; the hide route needs no block.
      record->SetRoute(kEventHover, kShowTip, 0, std::make_unique<ButtonTextBlock>(text));
      record->SetRoute(kEventHoverEnd, kHideTip, 0, nullptr);
    }
  }
  return button;
}
