/*
 * Resolves a table entry by control id and falls back on the creator when that finds nothing.
 */
#include "engine/ui/button_frame.h"

#include "engine/base/engine_log.h"
#include "engine/core/engine_core.h"

ControlRecord* BUTTONFRAME::GetButton(size_t index) {
  if (index >= entries_.size()) {
    EngineLog("BUTTONFRAME::GetButton错误,一个越界的请求");
    return nullptr;
  }
  ButtonFrameEntry& entry = entries_[index];
  entry.record = entry.controlId != 0 ? world_.GetControl(entry.controlId) : nullptr;
  if (entry.record == nullptr) {
    creator_.CreateFrameButton(*this, index);
    // Read anew after the creator call, which may have given the entry another id.
    ButtonFrameEntry& made = entries_[index];
    made.record = made.controlId != 0 ? world_.GetControl(made.controlId) : nullptr;
  }
  return entries_[index].record;
}
