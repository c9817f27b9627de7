/*
 * Lays out four buttons and reports each click as a command number through the callback given at
 * construction. OnSkinChanged fetches the background that paintEvent tiles, and must be called
 * again after a skin change.
 */
#include "shell/qt/operate_bar.h"

#include <QPainter>
#include <QPushButton>

#include "client/skin/qt/skin_engine.h"
#include "platform/qt/qt_text.h"
#include "shell/qt/hook_game_skin_manager.h"

OperateBar::OperateBar(const HookGameSkinManager& skins, std::function<void(int)> onCommand, QWidget* parent)
    : QWidget(parent), skins_(skins) {
  static const char* const kCaptions[] = {"规则", "设置", "备用", "退出"};
  for (int i = 0; i < 4; ++i) {
    auto* button = new QPushButton(platform::ToQString(kCaptions[i]), this);
    button->setFocusPolicy(Qt::NoFocus);
    // Captions stand in the order of the command constants, 1001 to 1004; Button() turns a command
    // back into the same index.
    const int command = kRules + i;
    connect(button, &QPushButton::clicked, this, [onCommand, command] { onCommand(command); });
    buttons_[i] = button;
  }
  OnSkinChanged();
}

void OperateBar::OnSkinChanged() {
  background_ = SkinEngine::Instance() ? SkinEngine::Instance()->GetBitmapRes("Operate2BK") : QPixmap();
  dlgBarTopOffset_ = skins_.GetDlgBarButtonTopOffset();
  dlgBarInterval_ = skins_.GetDlgBarButtonInterval();
  update();
}

void OperateBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // At width 244 the gap is 24 / 5 = 4, giving lefts 4, 63, 122 and 181; the remainder widens the
  // right margin to 8.
  const int gap = (width() - 4 * kButtonWidth) / 5;
  const int top = (height() - kButtonHeight) / 2;
  for (int i = 0; i < 4; ++i) buttons_[i]->setGeometry(gap + i * (kButtonWidth + gap), top, kButtonWidth, kButtonHeight);
}

void OperateBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (background_.isNull()) painter.fillRect(rect(), Qt::black);
  else painter.drawTiledPixmap(rect(), background_);
}
