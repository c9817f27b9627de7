/*
 * Swaps a placeholder child for a web view that takes over its object name and geometry, and gives
 * up before destroying anything if either one is missing.
 */
#include "client/qt/html_ctrl.h"

#include <QWidget>

bool HtmlCtrl::CreateFromStatic(int itemId, QWidget* parent) {
  if (parent == nullptr) return false;
  const QString name = QString::number(itemId);
  QWidget* placeholder = parent->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
  if (placeholder == nullptr) return false;
  std::unique_ptr<platform::WebView> view = platform::MakeWebView(parent);
  if (!view || view->Widget() == nullptr) return false;
  // Read before the delete, as the placeholder is gone afterwards.
  const QRect area = placeholder->geometry();
  delete placeholder;
  QWidget* widget = view->Widget();
  widget->setObjectName(name);
  widget->setGeometry(area);
  widget->show();
  AttachWebView(std::move(view));
  return true;
}
