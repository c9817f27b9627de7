// The message pump and the engine's system commands (codes 31 to 96).

#include <cstdio>

#include "engine/base/engine_log.h"
#include "engine/host/game_base.h"
#include "engine/host/game_host_window.h"
#include "engine/host/game_table_host.h"
#include "engine/host/input_router.h"
#include "engine/host/scene_queue.h"
#include "engine/render/engine_screen.h"
#include "engine/script/toast_text.h"

namespace {

// These numbers are shared with the controls' routes: a record stores the bare code, as the
// message box in game_base_toast.cpp does with 45. Changing a value here silently redirects such
// routes.
enum SystemCommand : uint32_t {
  SC_EVENT_BASE = 34,  // + input event: the look commands 35 to 65
  SC_LOOK_HOVER = 37,
  SC_LOOK_NORMAL = 38,
  SC_LOOK_PRESSED = 39,
  SC_LOOK_RELEASED = 40,
  SC_CLICK_SOUND = 43,
  SC_DRAG_BY = 45,
  SC_LOOK_LAST = 65,
  SC_ANIMATION_FIRST = 66,
  SC_RESET_BUTTONS = 67,
  SC_ANIMATION_LAST = 68,
  SC_MOUSE_FIRST = 81,
  SC_PRINT_MOUSE = 82,
  SC_DRAG_TO_CURSOR = 83,
  SC_RECHECK_HOVER = 84,
  SC_SET_CURSOR = 85,
  SC_EDGE_SCROLL = 86,
  SC_MOUSE_LAST = 87,
  SC_SHOW_TIP = 91,
  SC_HIDE_TIP = 92,
};

constexpr int kClickSoundRoute = 25;
// Width of the scroll band along each side of the viewport, and also where the cursor is put back.
// Both uses must agree: a cursor set to exactly kEdge or w - kEdge is just outside the band.
constexpr int kEdge = 10;

}  // namespace

// The results of both handlers are dropped, so the 0 or 1 they return has no effect on the pump.
void GameBase::PumpMessages() {
  DrainSceneQueue(
      core_,
      [this](EngineMessage& msg) { OnSystemCommand(msg); },
      [this](EngineMessage& msg) { OnSceneMessage(msg.code, msg.data, msg.target); });
}

// The ranges are tested before the switch, so a new code between 35 and 68 never reaches a case
// there. Data of the wrong type reads as null and is checked before use: such a command does
// nothing, yet still returns its usual value.
int GameBase::OnSystemCommand(EngineMessage& msg) {
  const uint32_t code = msg.code;
  if (code > SC_EVENT_BASE && code <= SC_LOOK_LAST) return LookCommand(msg);
  if (code >= SC_ANIMATION_FIRST && code <= SC_ANIMATION_LAST) {
    if (code == SC_RESET_BUTTONS) {
      if (const auto* table = msg.data.As<ButtonFrameBlock>(); table != nullptr && table->frame != nullptr) {
        ResetAnimationControls(*table->frame);
      }
    }
    // 66 and 68 end here without an action, which also keeps them out of the warning in the
    // default branch.
    return 0;
  }
  const auto* input = msg.data.As<InputEventData>();
  switch (code) {
    case SC_MOUSE_FIRST:
    case SC_MOUSE_LAST:
      return 0;
    case SC_PRINT_MOUSE:
      if (input != nullptr && host_ != nullptr) {
        char line[64];
        std::snprintf(line, sizeof line, "MousePoint:(%d,%d)\r\n", input->block.x, input->block.y);
        host_->Window().ShowChatNotice(line);
        std::snprintf(line, sizeof line, "GetObject:%u\r\n", input->block.hoveredControl);
        host_->Window().ShowChatNotice(line);
      }
      return 1;
    case SC_DRAG_TO_CURSOR:
      if (input != nullptr) {
        // The block carries an id, not a pointer. It is looked up only now because the control may
        // have been deleted while the message waited in the queue.
        ControlRecord* record = core_.GetControl(input->block.hoveredControl);
        if (record != nullptr && record->entity != nullptr) {
          // The event position has to be converted to the entity's own layer before MoveTo can use
          // it.
          SpritePoint at = record->entity->ToLayer(input->block.x, input->block.y);
          record->entity->MoveTo(at.x, at.y);
          record->entity->Refresh();
        }
      }
      return 1;
    case SC_RECHECK_HOVER:
      if (InputRouter* router = GetRouter()) router->RecheckHover();
      return 0;
    case SC_SET_CURSOR:
      if (const auto* id = msg.data.As<TargetIdBlock>()) SetCursorById(id->id);
      return 0;
    case SC_EDGE_SCROLL:
      if (input != nullptr) EdgeScroll(input->block);
      return 1;
    case SC_SHOW_TOAST:
      if (const auto* toast = msg.data.As<ToastTextBlock>()) {
        // Mode 1 gives a box with one button that stays until it is closed. With -1000 for both
        // coordinates it is centred, and with no owner the button's code 0 goes to target 0.
        ShowToast(toast->text.c_str(), 1, 1000, -1000, -1000, 100, 80, 0, 0, nullptr);
      }
      return 1;
    case SC_SHOW_TIP:
      return OnShowTip(msg.data);
    case SC_HIDE_TIP:
      return OnHideTip();
    case kMsgDestroyObject:
    case kMsgDestroyEntity:
    case kMsgDeleteControl:
      core_.RunDestroyCommand(msg);
      return 0;
    default:
      EngineLog("警告：一个未响应的系统回调命令:%u", code);
      return 1;
  }
}

// Applies a look to the hovered control's entity. It returns 1 when there is no input data,
// control or entity to work on, otherwise 0, also for codes in the range that have no case.
int GameBase::LookCommand(EngineMessage& msg) {
  const auto* input = msg.data.As<InputEventData>();
  if (input == nullptr) return 1;
  ControlRecord* record = core_.GetControl(input->block.hoveredControl);
  if (record == nullptr || record->entity == nullptr) return 1;
  Entity* entity = record->entity;
  switch (msg.code) {
    case SC_LOOK_HOVER:
    case SC_LOOK_RELEASED:
      entity->SetAlpha(1.0);
      entity->Refresh();
      break;
    case SC_LOOK_NORMAL:
      entity->SetAlpha(0.8);
      entity->Refresh();
      break;
    case SC_LOOK_PRESSED:
      entity->SetAlpha(0.3);
      entity->Refresh();
      break;
    case SC_CLICK_SOUND:
      if (const EventRoute* route = record->GetRoute(kClickSoundRoute)) {
        // Data stored on the route is only lent, since the route keeps it for the next click.
        // Without any, the message gets its own copy of the current input block, so the receiver
        // still learns where the click was.
        MessageData data = route->data ? MessageData::Lend(route->data.get())
                                       : MessageData::Fresh(std::make_unique<InputEventData>(input->block));
        core_.DispatchMessage(EngineMessage{route->command, std::move(data), route->target}, 0);
      }
      break;
    case SC_DRAG_BY:
      // Moves by the step of the event, not to the cursor, so the point where the entity was
      // grabbed stays under the cursor.
      entity->MoveBy(input->block.dx, input->block.dy);
      entity->Refresh();
      break;
    default:
      break;
  }
  return 0;
}

// The four sides are tested separately, so a corner scrolls both ways. With a viewport 800 wide
// and x = 795, the cursor goes back to 790 and the screen scrolls right by mouseSpeed_. Positions
// outside the viewport match no side.
void GameBase::EdgeScroll(const InputEventBlock& block) {
  const ScreenViewport& view = screen_->Viewport();
  const int w = view.width;
  const int h = view.height;
  const int x = block.x;
  const int y = block.y;
  auto moveCursor = [&](int cx, int cy) {
    // Adds the view's place on the desktop, as the window expects screen coordinates. Without a
    // host the cursor stays put but the scrolling still runs.
    if (host_ != nullptr) host_->Window().SetCursorScreenPos(viewLeft_ + cx, viewTop_ + cy);
  };
  if (x > w - kEdge && x <= w) {
    moveCursor(w - kEdge, y);
    screen_->ScrollBy(mouseSpeed_, 0);
  }
  if (x >= 0 && x < kEdge) {
    moveCursor(kEdge, y);
    screen_->ScrollBy(-mouseSpeed_, 0);
  }
  if (y >= 0 && y < kEdge) {
    moveCursor(x, kEdge);
    screen_->ScrollBy(0, -mouseSpeed_);
  }
  if (y > h - kEdge && y <= h) {
    moveCursor(x, h - kEdge);
    screen_->ScrollBy(0, mouseSpeed_);
  }
}
