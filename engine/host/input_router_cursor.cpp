// The router's cursor: a loaded cursor picture, by its name or its id, or a
// system cursor by name.

#include <string>

#include "engine/host/input_router.h"

void InputRouter::SetCursorByName(const char* name) {
  if (name == nullptr) return;
  // A cursor the scene loaded under this name (the game's own arrow) before
  // a system cursor of the name.
  if (ResourceManager::CursorHandle loaded = ::GetResourceManager().FindCursor(name)) {
    cursorPicture_ = std::move(loaded);
    cursorName_.clear();
  } else {
    cursorName_ = name;
    cursorPicture_.reset();
  }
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
