#pragma once
// A web view as a child control of a form: it takes the place of a
// placeholder widget.

#include "client/qt/fix_html_view.h"

class QWidget;

class HtmlCtrl : public FixHtmlView {
 public:
  // Replaces the direct child of `parent` whose object name is the item id
  // (a placeholder) by a visible browser with the same id and geometry.
  // False when there is no such child or no browser could be made.
  bool CreateFromStatic(int itemId, QWidget* parent);
};
