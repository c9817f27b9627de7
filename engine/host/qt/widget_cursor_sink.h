#pragma once
// Shows a scene router's cursor on the widget that hosts the scene.

#include <QWidget>

#include "engine/host/input_router.h"
#include "platform/qt/qt_cursor.h"

class WidgetCursorSink : public CursorSink {
 public:
  explicit WidgetCursorSink(QWidget& widget) : widget_(widget) {}
  void ShowSystemCursor(std::string_view name) override { widget_.setCursor(platform::SystemCursorShape(name)); }
  void ShowCursorPicture(const ResourceManager::CursorHandle& cursor) override {
    if (cursor) widget_.setCursor(platform::ToQCursor(*cursor));
  }

 private:
  QWidget& widget_;
};
