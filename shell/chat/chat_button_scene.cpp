/*
 * Lays picture buttons over a skin canvas and turns their messages into calls on a listener and a
 * tip window, either of which may be null. ClearScreen makes the canvas and OnStart the buttons;
 * both are then sized and placed by OnResized, which skips what does not exist yet. Entities are
 * kept by id and looked up at each use. The tip scene follows the same pattern with one canvas
 * that is redrawn whenever its text or size changes.
 */
#include "shell/chat/chat_button_scene.h"

#include <memory>

#include "engine/core/control_record.h"
#include "engine/core/entity.h"
#include "engine/core/input_event.h"
#include "engine/render/canvas_entity.h"
#include "engine/resource/resource_manager.h"
#include "engine/script/typed_value.h"
#include "engine/ui/button_image.h"
#include "engine/ui/button_messages.h"
#include "engine/ui/fit_caption.h"
#include "platform/file.h"

namespace {

constexpr int kLayer = 3;
constexpr uint32_t kTransparent = 0xFF00FF;

struct ButtonSpec {
  ChatBarCommand command;
  const char* picture;
  const char* tip;  // null: no tip
  int x;            // the picture's centre; -1: at the right edge
};

// The order matters: buttons_ is filled by the same index, and GetButton and OnResized pair the
// two arrays by position.
constexpr ButtonSpec kButtons[ChatButtonScene::kButtonCount] = {
    {kChatBarSend, "lq发送按钮", nullptr, -1},  // its tip text, set below, has no tip routes
    {kChatBarFaces, "lq表情按钮", "表情", 20},
    {kChatBarClear, "lq清屏按钮", "清屏", 50},
    {kChatBarScreenshot, "lq截屏按钮", "截屏", 80},
    {kChatBarComplaint, "lq投诉按钮", nullptr, 117},
};
constexpr int kButtonY = 13;  // the icons' centre line, clear of the input below
constexpr int kSendBottomMargin = 5;

}  // namespace

void ChatButtonScene::OnAttachHost() { backgroundPicture_ = GetResourceManager()->FindImageRecord("lq聊天框皮肤"); }

void ChatButtonScene::ClearScreen() {
  WindowScene::ClearScreen();
  // Position and size are only placeholders: centre (50, 25) for 100 x 50 puts the corner at the
  // origin until OnResized fits the canvas to the client area.
  Entity* canvas = CreateCanvasEntity(kLayer, 50, 25, 100, 50, kTransparent);
  if (canvas == nullptr) return;
  background_ = canvas->GetId();
  canvas->Show();
}

void ChatButtonScene::OnStart() {
  for (size_t i = 0; i < buttons_.size(); ++i) {
    const ButtonSpec& spec = kButtons[i];
    ImageButton* button = World().RegisterObject(std::make_unique<ImageButton>());
    button->Create(spec.picture, spec.command, nullptr, 0);
    if (spec.tip != nullptr) {
      button->SetTipText(TypedValue::FromText(spec.tip));
      if (ControlRecord* record = button->GetControl()) {
        // The hover route carries its own copy of the tip as payload, which OnSceneMessage reads
        // back. Without these two routes a button has tip text but never opens the tip window.
        record->SetRoute(kEvHover, kChatBarShowTip, 0, std::make_unique<ButtonTextBlock>(spec.tip));
        record->SetRoute(kEvHoverMove, kChatBarHideTip, 0, nullptr);
      }
    } else if (spec.command == kChatBarSend) {
      button->SetTipText(TypedValue::FromText("发送信息"));
    }
    button->Show();
    buttons_[i] = button;
  }
  OnResized();
}

// Null for an unknown command, and for every command until OnStart has created the buttons.
ImageButton* ChatButtonScene::GetButton(ChatBarCommand command) const {
  for (size_t i = 0; i < buttons_.size(); ++i)
    if (kButtons[i].command == command) return buttons_[i];
  return nullptr;
}

// Repaints from scratch: the skin at the canvas's full size, then the top line, which has to come
// last or the skin would cover it. Without a skin only the line is drawn.
void ChatButtonScene::DrawBackground() {
  Entity* canvas = World().GetEntity(background_);
  if (canvas == nullptr) return;
  CanvasEntity::Clear(*canvas);
  if (const EngineImage* image = backgroundPicture_ != 0 ? GetImage(backgroundPicture_) : nullptr) {
    PictureRef picture{backgroundPicture_, 0, 0, image->width, image->height};
    CanvasEntity::DrawImage(*canvas, 0, 0, picture, canvas->GetWidth(), canvas->GetHeight(), 0, 1.0, kTransparent);
  }
  CanvasEntity::SetPenColor(*canvas, kTopLineColour);
  CanvasEntity::DrawLine(*canvas, 0, 0, canvas->GetWidth() - 1, 0);
  canvas->Refresh();
}

void ChatButtonScene::OnResized() {
  const platform::Rect area = GetClientRect();
  if (Entity* canvas = World().GetEntity(background_)) {
    CanvasEntity::Resize(*canvas, area.Width(), area.Height());
    canvas->SetSize(area.Width(), area.Height());
    // Positions are centres, so half the width and height put the canvas's top left corner at the
    // origin.
    canvas->MoveTo(area.Width() / 2, area.Height() / 2);
    DrawBackground();
  }
  for (size_t i = 0; i < buttons_.size(); ++i) {
    Entity* picture = buttons_[i] != nullptr ? buttons_[i]->GetPicture() : nullptr;
    if (picture == nullptr) continue;
    const int w = picture->GetWidth();
    const int h = picture->GetHeight();
    // Halves are rounded up. In a 200 x 60 area a 41 x 20 picture gets x = 200 - 21 = 179 and y =
    // 60 - 5 - 10 = 45.
    if (kButtons[i].x < 0) buttons_[i]->MoveTo(area.Width() - (w + 1) / 2, area.Height() - kSendBottomMargin - (h + 1) / 2);
    else buttons_[i]->MoveTo(kButtons[i].x, kButtonY);
  }
}

// A picture that cannot be loaded leaves the present skin in place. When the canvas does not exist
// yet the new id is still kept, and the next OnResized draws it.
void ChatButtonScene::SetBackgroundFile(const std::string& path) {
  if (!platform::FileExists(path)) return;
  const uint32_t id = LoadKeyedImage(path, true, nullptr, kTransparent, false);
  if (id == 0) return;
  backgroundPicture_ = id;
  DrawBackground();
}

int ChatButtonScene::OnSceneMessage(uint32_t code, MessageData& data, uint32_t /*target*/) {
  switch (code) {
    case kChatBarSend:
    case kChatBarFaces:
    case kChatBarClear:
    case kChatBarScreenshot:
    case kChatBarComplaint:
      if (listener_ != nullptr) listener_->OnChatBarCommand(static_cast<ChatBarCommand>(code));
      return 1;
    case kChatBarShowTip:
      if (const auto* text = data.As<ButtonTextBlock>(); text != nullptr && tip_ != nullptr) tip_->ShowTip(text->text);
      return 0;  // the text stays with its button
    case kChatBarHideTip:
      if (tip_ != nullptr) tip_->HideTip();
      return 1;
    default:
      return 1;
  }
}

void ChatTipScene::OnStart() {
  // One pixel is enough here, since OnResized below gives the canvas its real size and draws it.
  Entity* canvas = CreateCanvasEntity(kLayer, 0, 0, 1, 1, 0xFFFFFF);
  if (canvas == nullptr) return;
  canvas_ = canvas->GetId();
  canvas->Show();
  OnResized();
}

void ChatTipScene::OnResized() {
  Entity* canvas = World().GetEntity(canvas_);
  if (canvas == nullptr) return;
  const platform::Rect area = GetClientRect();
  CanvasEntity::Resize(*canvas, area.Width(), area.Height());
  canvas->SetSize(area.Width(), area.Height());
  canvas->MoveTo(area.Width() / 2, area.Height() / 2);
  Redraw();
}

void ChatTipScene::SetTipText(const std::string& text) {
  text_ = text;
  Redraw();
}

void ChatTipScene::Redraw() {
  Entity* canvas = World().GetEntity(canvas_);
  if (canvas == nullptr) return;
  CanvasEntity::Clear(*canvas);
  CanvasData* data = CanvasEntity::Data(*canvas);
  if (data != nullptr && !text_.empty()) {
    // The fit works on a copy, so GetTipText still returns the text exactly as it was set.
    std::string text = text_;
    const CaptionPosition at = FitCaption(canvas->GetWidth(), canvas->GetHeight(), text, data->style, 0, 0, 0);
    CanvasEntity::DrawText(*canvas, at.x, at.y, text);
  }
  canvas->Refresh();
}
