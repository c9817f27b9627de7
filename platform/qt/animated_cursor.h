#pragma once
// A widget's cursor from a cursor picture: an animated one plays its steps,
// each for its own length, round and round, by swapping the widget's QCursor
// on a timer.

#include <memory>
#include <vector>

#include <QCursor>
#include <QTimer>
#include <QWidget>

#include "platform/cursor_file.h"

namespace platform {

class AnimatedCursor {
 public:
  explicit AnimatedCursor(QWidget& widget);
  AnimatedCursor(const AnimatedCursor&) = delete;
  AnimatedCursor& operator=(const AnimatedCursor&) = delete;

  // The picture already shown keeps playing where it is.
  void Show(std::shared_ptr<const CursorPicture> picture);
  // A plain shape; the animation stops.
  void ShowShape(Qt::CursorShape shape);
  // The step of the picture on show.
  size_t Step() const { return step_; }

 private:
  void ShowStep();
  void Advance();

  QWidget& widget_;
  QTimer timer_;
  std::shared_ptr<const CursorPicture> picture_;
  std::vector<QCursor> cursors_;  // one per picture image
  size_t step_ = 0;
};

}  // namespace platform
