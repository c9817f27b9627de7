/*
 * Carries out a control's operations on the entity bound to it and keeps the hover state right
 * while things change under a resting cursor. Changes to the entity run through Apply, which does
 * nothing without an entity, refreshes after the change and, where the result can alter what the
 * cursor is over, calls RecheckHover. That compares the new geometry with the last known hover
 * state and sends SC_RECHECK_HOVER only when they disagree. Focus changes send it without
 * comparing.
 */
#include "engine/ui/engine_control.h"

#include <cmath>

#include "engine/core/control_record.h"
#include "engine/core/engine_core.h"
#include "engine/core/entity.h"

namespace {
constexpr double kPi = 3.14159;
constexpr uint32_t kBindControlFlags = kControlOwnsEntity | kControlDiesWithEntity;
}  // namespace

// The entity's position is its centre. For a turned entity the point is turned back around that
// centre, and the result is tested against the upright box.
bool EntityContainsPoint(const Entity& entity, int x, int y) {
  int cx = entity.GetX();
  int cy = entity.GetY();
  if (entity.GetAngle() != 0.0) {
    // With a centre of (100, 100), an angle of 90 and the point (100, 90), u is 0 and v is 10;
    // turned back they become 10 and 0, so (110, 100) is tested.
    double rad = -entity.GetAngle() * kPi / 180.0;
    double u = x - cx;
    // Screen y grows downwards; the sign is flipped here for the rotation and flipped back when y
    // is stored.
    double v = cy - y;
    double u2 = u * std::cos(rad) - v * std::sin(rad);
    double v2 = v * std::cos(rad) + u * std::sin(rad);
    x = cx + static_cast<int>(std::round(u2));
    y = cy - static_cast<int>(std::round(v2));
  }
  // The division is done in integers: widths 11 and 12 both give 6. The comparisons below are
  // strict, so both cover cx - 5 to cx + 5.
  double halfW = (entity.GetWidth() + 1) / 2;
  double halfH = (entity.GetHeight() + 1) / 2;
  return cx - halfW < x && x < cx + halfW && cy - halfH < y && y < cy + halfH;
}

Entity* EngineControl::GetBoundEntity() const { return control != nullptr ? control->entity : nullptr; }

template <class Change>
void EngineControl::Apply(Change change, bool recheck) {
  Entity* e = GetBoundEntity();
  if (e == nullptr) return;
  // The order matters: the hover test reads the entity's position, size and visibility, so it must
  // run after the change.
  change(*e);
  e->Refresh();
  if (recheck) RecheckHover();
}

void EngineControl::BindEntity(Entity* entity) {
  if (core != nullptr) core->BindControl(control, entity, kBindControlFlags);
}

void EngineControl::MoveBy(int dx, int dy) {
  Apply([&](Entity& e) { e.MoveBy(dx, dy); }, true);
}
void EngineControl::MoveTo(int x, int y) {
  Apply([&](Entity& e) { e.MoveTo(x, y); }, true);
}
void EngineControl::SetLayer(int z) {
  Apply([&](Entity& e) { e.SetLayer(z); }, true);
}
void EngineControl::SetSize(int width, int height) {
  Apply([&](Entity& e) { e.SetSize(width, height); }, true);
}
void EngineControl::Scale(double fx, double fy) {
  Apply([&](Entity& e) { e.Scale(fx, fy); }, true);
}
void EngineControl::SetAlpha(double alpha) {
  // No hover check: RecheckHover looks at visibility and geometry, which alpha does not alter.
  Apply([&](Entity& e) { e.SetAlpha(alpha); }, false);
}
void EngineControl::SetDrawFlags(uint32_t flags) {
  Apply([&](Entity& e) { e.SetDrawFlags(flags); }, true);
}
void EngineControl::SetClipRect(const platform::Rect& rect) {
  // The clip takes no part in EntityContainsPoint, so a new one cannot change the outcome of a
  // hover check.
  Apply([&](Entity& e) { e.SetClipRect(rect); }, false);
}
void EngineControl::RotateBy(double degrees) {
  Apply([&](Entity& e) { e.RotateBy(degrees); }, true);
}
void EngineControl::RotateTo(double degrees) {
  Apply([&](Entity& e) { e.SetAngle(degrees); }, true);
}
void EngineControl::RotateAround(int x, int y, double degrees) {
  Apply([&](Entity& e) { e.RotateAround(x, y, degrees); }, true);
}
void EngineControl::Show() {
  Apply([](Entity& e) { e.Show(); }, true);
}
void EngineControl::Hide() {
  Apply([](Entity& e) { e.Hide(); }, true);
}

void EngineControl::SetEnabled(int on) {
  if (control == nullptr) return;
  // This changes the control and not its entity, so it bypasses Apply and has to ask for the hover
  // check itself.
  control->SetEnabled(on);
  RecheckHover();
}

void EngineControl::SetFocus() {
  if (core == nullptr || control == nullptr) return;
  core->SetFocus(control->id);
  SendMessage(SC_RECHECK_HOVER, MessageData(), 0, 1);
}

void EngineControl::KillFocus() {
  if (core == nullptr || control == nullptr) return;
  core->KillFocus(control->id);
  SendMessage(SC_RECHECK_HOVER, MessageData(), 0, 1);
}

uint32_t EngineControl::SetCapture() {
  if (core == nullptr || control == nullptr) return 0;
  return core->SetCaptureControl(control->id);
}

void EngineControl::ReleaseCapture() {
  // Id 0 stands for no control. The call does not check that this control holds the capture, so it
  // ends a capture held by another one too.
  if (core != nullptr) core->SetCaptureControl(0);
}

int EngineControl::AttachToParentId(uint32_t parentId) {
  if (core == nullptr || control == nullptr) return 0;
  return core->AddChildControlById(parentId, control->id);
}

int EngineControl::AttachToParent(EngineObject* parent) {
  if (core == nullptr || parent == nullptr) return 0;
  return core->AddChildControl(parent->GetControl(), control);
}

void EngineControl::SetRoute(int event, uint32_t command, std::unique_ptr<DataBlock> param) {
  // When the route is refused, `param` is freed with the call, since ownership has already passed
  // in.
  if (event < 0 || event >= kRouteCount || control == nullptr) return;
  // 0 means "send the event under its own number", so it cannot be used as a command of its own.
  if (command == 0) command = static_cast<uint32_t>(event);
  control->SetRoute(event, command, control->id, std::move(param));
}

void EngineControl::RecheckHover() {
  Entity* e = GetBoundEntity();
  if (e == nullptr || !e->IsMouseSensitive()) return;
  const InputEventBlock* state = GetHoverState();
  if (state == nullptr) return;
  // A hidden entity counts as not under the cursor, so hiding one that is hovered is reported as a
  // change.
  bool inside = e->IsVisible() && EntityContainsPoint(*e, state->x, state->y);
  bool hovered = state->hoveredEntity == e->GetId();
  // Entering or leaving under a resting cursor: the router must tell.
  if (inside != hovered) SendMessage(SC_RECHECK_HOVER, MessageData(), 0, 1);
}

int EngineControl::GetLayer() const {
  Entity* e = GetBoundEntity();
  // Without an entity the answer is 0, which a caller cannot tell from a real layer 0.
  return e != nullptr ? e->GetLayer() : 0;
}

int EngineControl::IsVisible() const {
  Entity* e = GetBoundEntity();
  return e != nullptr && e->IsVisible() ? 1 : 0;
}
