// The router's cursor: a system cursor by name or a loaded cursor picture.

#include <string>

#include "engine/host/input_router.h"

void InputRouter::SetCursorByName(const char* name) {
  if (name == nullptr) return;
  cursorName_ = name;
  cursorPicture_.reset();
  ApplyCursor();
}

void InputRouter::SetCursorById(uint32_t resourceId) {
  ResourceManager::CursorHandle cursor = ::GetResourceManager().FindCursor(std::to_string(resourceId));
  if (!cursor) return;
  cursorPicture_ = std::move(cursor);
  cursorName_.clear();
  ApplyCursor();
}

void InputRouter::ApplyCursor() {
  if (sink_ == nullptr) return;
  if (cursorPicture_) {
    sink_->ShowCursorPicture(cursorPicture_);
  } else {
    sink_->ShowSystemCursor(cursorName_);
  }
}
