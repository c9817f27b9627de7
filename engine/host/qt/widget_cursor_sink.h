#pragma once
// Shows a scene router's cursor on the widget that hosts the scene.

#include <QWidget>

#include "engine/host/input_router.h"
#include "platform/qt/animated_cursor.h"
#include "platform/qt/qt_cursor.h"

class WidgetCursorSink : public CursorSink {
 public:
  explicit WidgetCursorSink(QWidget& widget) : cursor_(widget) {}
  void ShowSystemCursor(std::string_view name) override { cursor_.ShowShape(platform::SystemCursorShape(name)); }
  // An animated cursor plays its steps.
  void ShowCursorPicture(const ResourceManager::CursorHandle& cursor) override { cursor_.Show(cursor); }

 private:
  platform::AnimatedCursor cursor_;
};
