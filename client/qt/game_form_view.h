#pragma once
// The base of every pane of the main frame: it paints its whole background
// itself (nothing is erased first), notices only real size changes, and
// shows or hides itself on the frame's request. The game pane's base adds
// the cursor state, the background colour word and the table hooks.

#include <QPixmap>
#include <QWidget>

#include "client/table_frame.h"
#include "client/text_helpers.h"
#include "client/view_rules.h"

class GameFormView : public QWidget {
 public:
  explicit GameFormView(QWidget* parent = nullptr);

  void ShowView(bool show) { setVisible(show); }
  // Repaints the whole view at once.
  void RedrawView() { repaint(); }
  int ViewWidth() const { return size_.Width(); }
  int ViewHeight() const { return size_.Height(); }

 protected:
  // True when the size really changed.
  virtual bool OnSize(int width, int height) { return size_.Update(width, height); }
  void resizeEvent(QResizeEvent* event) override;

 private:
  ViewSize size_;
};

class GameTableViewBase : public GameFormView, public TableViewEvents {
 public:
  explicit GameTableViewBase(QWidget* parent = nullptr);

  // 0 arrow, 1 hand, 2 size-all; other states keep the cursor shown.
  void SetCursorState(int state);
  int CursorState() const { return cursorState_; }
  // The fill under the operate bar's tiles; 0 in this program.
  ColorRef BackgroundColor() const { return backgroundColor_; }
  // A background picture stretched over the view; none in this program.
  void SetBackground(const QPixmap& picture);
  const QPixmap& StretchedBackground() const { return stretched_; }

  // The table hooks do nothing in the base.
  void OnTableReset() override {}
  void OnPlayerSatDown(const PlayerRecord&) override {}
  void OnUserLeft(const PlayerRecord&) override {}
  void OnTableInfo() override {}

 protected:
  bool OnSize(int width, int height) override;

 private:
  void StretchBackground();

  int cursorState_ = 0;
  ColorRef backgroundColor_ = 0;
  QPixmap background_;
  QPixmap stretched_;
};
