// Toasts and message boxes: canvases on the top layer that fade in and out;
// the debug commands' figures shown as toasts.

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "engine/host/game_base.h"
#include "engine/render/canvas_entity.h"
#include "engine/render/engine_screen.h"
#include "engine/render/text_renderer.h"
#include "engine/resource/resource_manager.h"
#include "engine/script/script_interpreter.h"
#include "engine/sound/sound_player.h"
#include "engine/ui/button_text.h"
#include "platform/text.h"

namespace {

// A marker, not a position: a toast cannot be placed at exactly -1000 on either axis.
constexpr int kCentred = -1000;
constexpr int kToastLayer = 4;
constexpr uint32_t kKeyColour = 0xFF00FF;
constexpr uint32_t kBoxFill = 4178025;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0;
constexpr uint32_t kHighlight = 255;
constexpr size_t kToastTextBytes = 1023;
constexpr uint32_t kBoxControlFlags = 0x90;
constexpr uint32_t kBoxButtonBinding = 0x1802F;
constexpr int kLeftDragEvent = 10;
// The same number as SC_DRAG_BY in game_base_commands.cpp; the two must change together, or boxes
// can no longer be dragged.
constexpr uint32_t kDragByCommand = 45;

// The alpha step of a toast's fade-out for its duration.
double FadeOutStep(int duration) {
  // The middle branch meets both fixed values: 1000 ms gives -0.1 and 10000 ms gives -0.01. In
  // between, 2000 ms gives -0.05, so alpha falls from 1 to 0 in 20 steps. Zero and negative
  // durations end in this first line and never reach the division.
  if (duration <= 999) return -0.1;
  if (duration <= 10000) return -100.0 / duration;
  return -0.01;
}

// A count as the figure printed; past INT_MAX it stays there.
int Figure(size_t count) { return static_cast<int>(std::min<size_t>(count, INT_MAX)); }

}  // namespace

void GameBase::ShowToast(const char* text, int mode, int duration, int x, int y, int width, int height,
                         uint32_t firstButtonCode, uint32_t secondButtonCode, EngineObject* buttonOwner) {
  ToastRecord record;
  record.flags = mode;
  record.text = std::string(platform::GbkCut(text != nullptr ? text : "", kToastTextBytes));
  record.firstButtonCode = firstButtonCode;
  record.secondButtonCode = secondButtonCode;
  record.buttonOwner = buttonOwner;
  record.width = width;
  record.height = height;
  record.duration = duration;
  const ScreenViewport& view = screen_->Viewport();
  if (x == kCentred) x = view.width / 2;
  if (y == kCentred) y = view.height / 2;
  Entity* canvas = CreateCanvasEntity(kToastLayer, x, y, width, height, kKeyColour);
  if (canvas == nullptr) return;
  record.canvasId = canvas->GetId();
  // The box gets its text, size and buttons while the canvas is not yet shown by this method. The
  // hook finds the canvas through canvasId, so that has to be set first.
  ShowMessageBox(record);

  // Starts at the fade's first level, so the box does not flash up at full strength before the
  // fade-in begins.
  canvas->SetAlpha(0.1);
  ShowEntity(canvas, 1);
  const double fadeOut = FadeOutStep(duration);
  if (mode == 0) {
    // Both fades carry the same id, which ties the fade-out to the fade-in.
    const uint32_t chain = NewEventId();
    QueueFade(canvas, 0.1, 1.0, chain, 0, 0, MessageData{}, 0, 0);
    QueueFade(canvas, fadeOut, 0.0, chain, 0, 0, MessageData{}, 1, 0);
  } else {
    QueueFade(canvas, 0.1, 1.0, 0, 0, 0, MessageData{}, 0, 0);
    // The fade-out is queued but put on hold at once, which is why a box of any mode but 0 stays
    // up.
    HoldApply(QueueFade(canvas, fadeOut, 0.0, 0, 0, 0, MessageData{}, 0, 0), 0);
  }
}

void GameBase::ShowMessageBox(ToastRecord& record) {
  Entity* canvas = core_.GetEntity(record.canvasId);
  if (canvas == nullptr) return;
  // Gives a layer from 10000 to 19999, in front of the scene. Which of two open boxes lies on top
  // is therefore left to chance.
  canvas->SetLayer(std::rand() % 10000 + 10000);
  CanvasEntity::SetFillColor(*canvas, kHighlight);
  TextRenderer& renderer = SharedTextRenderer();
  CanvasEntity::SetTextRenderer(*canvas, &renderer, true);
  // The font size is the unit for the button row, so the boxes grow with the shared renderer's
  // style.
  const int s = renderer.GetStyle().size;
  CanvasEntity::FitToText(*canvas, record.text);
  CanvasData* data = CanvasEntity::Data(*canvas);
  if (data == nullptr) return;
  if (record.flags == 1 || record.flags == 8) {
    // Makes room below the text for buttons. With text 60 high and s = 20 the canvas becomes 100
    // high, and the entity is then given 120.
    CanvasEntity::Resize(*canvas, data->buffer.width, data->buffer.height + 2 * s);
  }
  canvas->SetSize(data->buffer.width, data->buffer.height + s);
  CanvasEntity::SetFillColor(*canvas, kBoxFill);
  CanvasEntity::SetPenColor(*canvas, kWhite);
  CanvasEntity::DrawText(*canvas, 0, 0, record.text);
  CanvasEntity::DrawBorder(*canvas, kBlack);
  canvas->Refresh();
  // Every box can be dragged by its background.
  if (ControlRecord* control = core_.CreateControlForEntity(canvas->GetId(), kBoxControlFlags)) {
    control->SetRoute(kLeftDragEvent, kDragByCommand, 0, nullptr);
  }
  if (record.flags == 8) {
    // Splits the width in thirds: with left 100 and width 300 the two buttons are centred at 200
    // and 300.
    const int left = canvas->GetLeft();
    const int width = canvas->GetWidth();
    AddBoxButton(*canvas, "确定", record.firstButtonCode, record.buttonOwner, left + width / 3, s);
    AddBoxButton(*canvas, "取消", record.secondButtonCode, record.buttonOwner, left + 2 * width / 3, s);
  } else if (record.flags == 1) {
    AddBoxButton(*canvas, "确定", record.firstButtonCode, record.buttonOwner, canvas->GetX(), s);
  }
}

void GameBase::AddBoxButton(Entity& box, const char* caption, uint32_t code, EngineObject* owner, int x, int s) {
  // The button is 2 * s high and centred s above the bottom, so its lower edge meets the box's.
  DialogButton* button = CreateDialogButton(code, owner, x, box.GetBottom() - s, 3 * s, 2 * s, 1);
  Entity* canvas = button->GetCanvas();
  if (canvas == nullptr) return;
  button->SetBackColour(kWhite, 0);
  button->SetBorderColour(kBlack, 0);
  button->SetCaption(caption, 0, 0, 1, 0);
  // One above the box, whose own layer must already be set, or the box would cover its buttons.
  button->SetLayer(box.GetLayer() + 1);
  canvas->Refresh();
  // A click ends the box, and the buttons follow it in everything.
  button->SetCloseOnClick(1);
  core_.AttachChildEntity(&box, canvas, kBoxButtonBinding);
}

void GameBase::ShowGameSettings() {
  char text[512];
  // Each figure takes three arguments: highlight colour, value, and white to switch back. A new
  // figure needs all three in this order.
  std::snprintf(text, sizeof text,
                "屏幕逻辑宽度:/c(%d)%d/c(%d)/n 屏幕逻辑高度:/c(%d)%d/c(%d)/n\t屏幕设备宽度:/c(%d)%d/c(%d)/n "
                "屏幕设备高度:/c(%d)%d/c(%d)/n 鼠标移动速度:/c(%d)%d/c(%d)/n",
                kHighlight, logicalWidth_, kWhite, kHighlight, logicalHeight_, kWhite, kHighlight, deviceWidth_,
                kWhite, kHighlight, deviceHeight_, kWhite, kHighlight, mouseSpeed_, kWhite);
  ShowToast(text, 1, 1000, kCentred, kCentred, 100, 80, 0, 0, nullptr);
}

void GameBase::ShowStatistics() {
  const ResourceManager& resources = ::GetResourceManager();
  // Null without a sound player of this type; its figure is then 0, as are the script figures
  // without a script engine.
  const auto* sound = dynamic_cast<const SoundPlayer*>(core_.GetSoundPlayer());
  // The order is that of the labels in the format string below, which are matched only by index. A
  // new figure needs an entry here, a label and its three arguments.
  const size_t figures[] = {
      core_.GetEntityCount(),
      core_.GetControlCount(),
      core_.GetApplyCount(),
      resources.GetResourceCount(),
      resources.GetPaletteCount(),
      core_.GetObjectCount(),
      resources.GetOwnedBytes(),
      core_.GetMessageCount(),
      sound != nullptr ? sound->Library().GetSampleCount() : 0,
      scriptEngine_ != nullptr ? scriptEngine_->GetLoadedScriptCount() : 0,
      scriptEngine_ != nullptr ? scriptEngine_->GetRunningScriptCount() : 0,
  };
  // The format prints with %d, so the size_t counts are first brought into int range; a byte total
  // of 3000000000 shows as 2147483647.
  int f[std::size(figures)];
  std::transform(std::begin(figures), std::end(figures), f, Figure);
  char text[1024];
  std::snprintf(text, sizeof text,
                "<rightmargin=20;leftmargin=20> 实体：<color=%d>%d<color=%d;break> 控件：<color=%d>%d<color=%d;break> "
                "动画申请：<color=%d>%d<color=%d;break> 资源：<color=%d>%d<color=%d;break> "
                "调色板：<color=%d>%d<color=%d;break> 核心类：<color=%d>%d<color=%d;break> "
                "系统内存：<color=%d>%d<color=%d;break> 消息：<color=%d>%d<color=%d;break> "
                "音效：<color=%d>%d<color=%d;break> 加载脚本：<color=%d>%d<color=%d;break> "
                "运行脚本：<color=%d>%d<color=%d;break>",
                kHighlight, f[0], kWhite, kHighlight, f[1], kWhite, kHighlight, f[2], kWhite, kHighlight, f[3],
                kWhite, kHighlight, f[4], kWhite, kHighlight, f[5], kWhite, kHighlight, f[6], kWhite, kHighlight,
                f[7], kWhite, kHighlight, f[8], kWhite, kHighlight, f[9], kWhite, kHighlight, f[10], kWhite);
  ShowToast(text, 1, 1000, kCentred, kCentred, 100, 80, 0, 0, nullptr);
}
