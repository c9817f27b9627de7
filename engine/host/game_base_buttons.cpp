// The buttons the host makes and resets: the message box's dialog buttons and
// the animated buttons of a button table.

#include <memory>

#include "engine/core/anim_entity.h"
#include "engine/core/control_record.h"
#include "engine/core/entity.h"
#include "engine/host/game_base.h"
#include "engine/host/input_router.h"
#include "engine/ui/button_frame.h"
#include "engine/ui/button_text.h"

DialogButton* GameBase::CreateDialogButton(uint32_t code, EngineObject* owner, int x, int y, int width,
                                           int height, int shown) {
  DialogButton* button = core_.RegisterObject(std::make_unique<DialogButton>());
  const uint32_t target = owner != nullptr && owner->GetControl() != nullptr ? owner->GetControl()->id : 0;
  button->Create(target, code, nullptr, x, y, width, height, shown);
  return button;
}

void GameBase::ResetAnimationControls(BUTTONFRAME& frame) {
  InputRouter* router = GetRouter();
  for (size_t i = 0; i < frame.GetCount(); ++i) {
    ControlRecord* record = frame.GetButton(i);
    if (record == nullptr || record->entity == nullptr || record->entity->GetType() != kEntityAnim) continue;
    const uint32_t id = record->id;
    AnimEntity::SetBackColor(*record->entity, 0);
    record->entity->Refresh();
    record->SetEnabled(1);
    // The owner heard 70 and may have let the button go.
    record = core_.GetControl(id);
    if (record != nullptr && router != nullptr) router->FireSceneRoute(record->GetRoute(kEvLeave));
  }
}
