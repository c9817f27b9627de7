/*
 * Plays a cursor picture on one widget by chaining single-shot timeouts. Show builds the QCursors
 * and puts up step 0; each timeout moves on one step and arms the timer for the next.
 */
#include "platform/qt/animated_cursor.h"

#include <algorithm>

#include "platform/qt/qt_cursor.h"

namespace platform {
namespace {

// A step of length 0 in an animation would spin the loop: it lasts a tick.
constexpr uint32_t kShortestStepMs = 10;

}  // namespace

AnimatedCursor::AnimatedCursor(QWidget& widget) : widget_(widget) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Advance(); });
}

void AnimatedCursor::Show(std::shared_ptr<const CursorPicture> picture) {
  if (!picture) return;
  if (picture == picture_) return;
  // Stopped first, so no timeout meant for the old picture is left to move the new one on.
  timer_.stop();
  picture_ = std::move(picture);
  cursors_.clear();
  for (const CursorImage& image : picture_->images) cursors_.push_back(ToQCursor(image));
  step_ = 0;
  ShowStep();
}

void AnimatedCursor::ShowShape(Qt::CursorShape shape) {
  timer_.stop();
  picture_.reset();
  cursors_.clear();
  step_ = 0;
  widget_.setCursor(shape);
}

void AnimatedCursor::ShowStep() {
  const std::vector<CursorStep>& steps = picture_->steps;
  // The timer stays unarmed here, so the animation ends on the arrow.
  if (steps.empty() || steps[step_].image >= cursors_.size()) {
    widget_.setCursor(Qt::ArrowCursor);
    return;
  }
  widget_.setCursor(cursors_[steps[step_].image]);
  // A one-step picture never arms the timer.
  if (steps.size() > 1) timer_.start(int(std::max(steps[step_].durationMs, kShortestStepMs)));
}

void AnimatedCursor::Advance() {
  if (!picture_) return;
  // With 3 steps, step 2 goes back to 0.
  step_ = (step_ + 1) % picture_->steps.size();
  ShowStep();
}

}  // namespace platform
