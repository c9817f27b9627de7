// Input forwarding to the world's router, and the hover checks after an
// entity under the cursor was shown, hidden or moved.

#include <cmath>

#include "engine/base/engine_log.h"
#include "engine/host/game_base.h"
#include "engine/host/input_router.h"

namespace {

constexpr double kPi = 3.14159;

}  // namespace

// Null when there is no router or it is of another type, so callers check the result.
InputRouter* GameBase::GetRouter() const { return dynamic_cast<InputRouter*>(GetInputRouter()); }

void GameBase::OnMouse(const MouseInput& input) {
  InputRouter* router = GetRouter();
  if (router == nullptr) return;
  MouseInput scaled = input;
  // Multiplies before dividing to keep integer precision: at device width 1600 and logical width
  // 800, x = 1001 becomes 500. A device width of 0, before the size is known, leaves x unscaled
  // instead of dividing by zero.
  if (deviceWidth_ != logicalWidth_ && deviceWidth_ != 0) scaled.x = input.x * logicalWidth_ / deviceWidth_;
  if (deviceHeight_ != logicalHeight_ && deviceHeight_ != 0) scaled.y = input.y * logicalHeight_ / deviceHeight_;
  router->OnMouse(scaled);
}

void GameBase::OnKey(KeyAction action, uint32_t key, uint32_t repeatCount, uint32_t flags) {
  if (InputRouter* router = GetRouter()) router->OnKey(action, key, repeatCount, flags);
}

void GameBase::OnHoverTick(uint32_t /*timerId*/) {
  if (InputRouter* router = GetRouter()) router->OnTick();
}

void GameBase::OnMouseLeave() {
  if (InputRouter* router = GetRouter()) router->OnMouseLeave();
}

void GameBase::SetHoverDelay(uint32_t ms) {
  if (InputRouter* router = GetRouter()) router->SetHoverDelay(ms);
}

// Sets the route on the router's own control record, without data. Events from 30 up are logged
// and dropped.
void GameBase::SetMouseRoute(int event, uint32_t command, uint32_t target) {
  EngineNode* router = GetInputRouter();
  if (event >= 30) {
    EngineLog("%s", "鼠标控件设置错误，不合理的状态值");
    return;
  }
  if (router != nullptr && router->GetControl() != nullptr) {
    router->GetControl()->SetRoute(event, command, target, nullptr);
  }
}

// Turns the cursor back by the entity's angle, so a plain width and height test is enough. For a
// 99 by 11 entity at 90 degrees with the cursor 10 right of its centre, (10, 0) becomes (0, -10).
// As 10 is not below 6, the cursor is outside, though unrotated it would be inside.
bool GameBase::CursorInside(const Entity& entity) const {
  InputRouter* router = GetRouter();
  if (router == nullptr) return false;
  const InputEventBlock& block = router->GetEventBlock();
  // Turn the cursor about the entity's centre into its unrotated frame (y up).
  const double rad = -entity.GetAngle() * kPi / 180.0;
  const double u = block.x - entity.GetX();
  const double v = entity.GetY() - block.y;
  const double u2 = std::round(u * std::cos(rad) - v * std::sin(rad));
  const double v2 = std::round(v * std::cos(rad) + u * std::sin(rad));
  return std::fabs(u2) < (entity.GetWidth() + 1) / 2 && std::fabs(v2) < (entity.GetHeight() + 1) / 2;
}

bool GameBase::IsHovered(const Entity& entity) const {
  InputRouter* router = GetRouter();
  return router != nullptr && router->GetEventBlock().hoveredEntity == entity.GetId();
}

void GameBase::ShowEntity(Entity* entity, int shown) {
  if (entity == nullptr) {
    EngineLog("%s", "物体隐藏错误，一个不存在的物体");
    return;
  }
  // Read before the entity changes, because the test below needs to know what was hovered until
  // now.
  const bool wasHovered = IsHovered(*entity);
  if (shown) {
    entity->Show();
  } else {
    entity->Hide();
  }
  entity->Refresh();
  if (!entity->IsMouseSensitive()) return;
  InputRouter* router = GetRouter();
  if (router == nullptr) return;
  // The hover can change only if a shown entity now lies under the cursor, or a hidden one was the
  // hovered one. Other calls skip the recheck.
  if (shown ? CursorInside(*entity) : wasHovered) router->RecheckHover();
}

bool GameBase::MoveEntityTo(Entity* entity, int x, int y) {
  if (entity == nullptr) {
    EngineLog("%s", "物体移动错误，一个不存在的物体");
    return false;
  }
  // Becomes a relative move, so refresh, hover check and result are those of MoveEntityBy. The
  // null test above must come first, as the entity's position is read here.
  return MoveEntityBy(entity, x - entity->GetX(), y - entity->GetY());
}

bool GameBase::MoveEntityBy(Entity* entity, int dx, int dy) {
  if (entity == nullptr) {
    EngineLog("%s", "物体移动错误，一个不存在的物体");
    return false;
  }
  entity->MoveBy(dx, dy);
  entity->Refresh();
  // Read before RecheckHover, which may pick another entity; the caller learns whether this one
  // was hovered when it moved.
  const bool hovered = IsHovered(*entity);
  if (entity->IsMouseSensitive() && !CursorInside(*entity)) {
    if (InputRouter* router = GetRouter()) router->RecheckHover();
  }
  return hovered;
}

// Works on the control's entity, so a record not yet bound to one is logged and left alone.
void GameBase::ShowControl(ControlRecord* record, int shown) {
  if (record == nullptr) {
    EngineLog("%s", "控件操作（显示）错误，控件不存在");
    return;
  }
  if (record->entity == nullptr) {
    EngineLog("%s", "控件操作（显示）错误，控件未与实体绑定");
    return;
  }
  ShowEntity(record->entity, shown);
}
