#pragma once
// The wait dialog's busy indicator: six stripes whose bright peak runs along
// the bar, one stripe per tick of a Qt timer, so it keeps moving while the
// UI thread blocks in a request.

#include <QTimer>
#include <QWidget>

#include "client/wait_bar_stripes.h"

class WaitBar : public QWidget {
 public:
  explicit WaitBar(QWidget* parent = nullptr);

  void SetColors(ColorRef peak, ColorRef background);
  // Restarts the rotation with the period.
  void Start(int periodMs);
  void Stop();
  bool IsRunning() const { return timer_.isActive(); }
  const WaitBarStripes& Stripes() const { return stripes_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  WaitBarStripes stripes_;
  QTimer timer_;
};
