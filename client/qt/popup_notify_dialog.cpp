/*
 * Runs a sliding notification window from two timers, and builds on it a popup with two answer
 * links. Show creates the slide and starts slideTimer_; each tick advances the slide, calls the
 * matching hooks and moves the window. Once risen, holdTimer_ takes over, and its end, or
 * StartClose, starts the sinking that finishes in close() and deletion. The number of open popups
 * is shared through AddOpenPopup and OpenPopupCount, and sets how far left a new popup is placed.
 */
#include "client/qt/popup_notify_dialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "client/game_client_app.h"
#include "client/program_sounds.h"
#include "client/qt/default_portrait.h"
#include "client/qt/gui_fonts.h"
#include "client/qt/hyperlink_static.h"
#include "client/qt/qt_colors.h"
#include "platform/file.h"
#include "platform/messaging.h"
#include "platform/qt/qt_text.h"
#include "platform/text.h"

namespace {

// Lets the gradient painter draw through a QPainter. It holds only a reference, so it must not
// outlive the painter.
class PainterTarget : public GradientTarget {
 public:
  explicit PainterTarget(QPainter& painter) : painter_(painter) {}
  int BitsPerPixel() const override { return 32; }
  void FillSolid(const platform::Rect& r, ColorRef color) override {
    painter_.fillRect(QRect(r.left, r.top, r.Width(), r.Height()), ToQColor(color));
  }

 private:
  QPainter& painter_;
};

QRect WorkArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

PopupNotifyDialog::PopupNotifyDialog(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), workArea_(WorkArea()) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  // close() also deletes the object, so a popup has to be created with new.
  setAttribute(Qt::WA_DeleteOnClose);
  // Qt does not clear the background first, so paintEvent has to cover the whole window.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
  // QRect::right() is the last pixel inside, hence the + 1. In a work area 1920 wide from 0 the
  // first popup goes to 1670 and, with two already open, a new one to 1650.
  left_ = workArea_.right() + 1 - OpenPopupCount() * 10 - 250;
  connect(&slideTimer_, &QTimer::timeout, this, &PopupNotifyDialog::Step);
  connect(&holdTimer_, &QTimer::timeout, this, [this] {
    holdTimer_.stop();
    slide_->StartSinking();
    slideTimer_.start(PopupSlide::kStepMs);
  });
}

PopupNotifyDialog::~PopupNotifyDialog() {
  // Only a popup that was shown has been counted, and slide_ exists from Show on.
  if (slide_) AddOpenPopup(-1);
}

void PopupNotifyDialog::SetColors(ColorRef a, ColorRef b) {
  colorA_ = a;
  colorB_ = b;
}

void PopupNotifyDialog::SetSize(int width, int height) {
  width_ = width;
  height_ = height;
}

void PopupNotifyDialog::Show(QWidget* giveBack) {
  const int baseline = workArea_.bottom() + 1 - baselineCorrection_;
  slide_ = std::make_unique<PopupSlide>(baseline, height_);
  gradient_.SetStops({colorB_, colorB_, colorA_});
  gradient_.SetDirection(GradientPainter::kTopToBottom);
  // Height 0 and still hidden: the first Step takes the height from the slide and shows the
  // window.
  setGeometry(left_, baseline, width_, 0);
  AddOpenPopup(1);
  slideTimer_.start(PopupSlide::kStepMs);
  if (giveBack) giveBack->activateWindow();
}

void PopupNotifyDialog::StartClose() {
  if (!slide_) return;
  holdTimer_.stop();
  slide_->StartSinking();
  slideTimer_.start(PopupSlide::kStepMs);
}

void PopupNotifyDialog::Step() {
  const PopupSlide::Step step = slide_->Advance();
  if (step.halfRisen) OnHalfRisen();
  if (step.sinking) OnSinking();
  if (step.halfSunk) OnHalfSunk();
  if (step.gone) {
    slideTimer_.stop();
    close();
    // Without this return the closed window would be shown again below.
    return;
  }
  setGeometry(left_, slide_->Top(), width_, slide_->ShownHeight());
  if (!isVisible()) show();
  if (step.risen) {
    slideTimer_.stop();
    holdTimer_.start(holdMs_);
    OnRisen();
  }
}

void PopupNotifyDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PainterTarget target(painter);
  // The gradient spans the full height, so a rising popup shows its top part.
  gradient_.Draw(target, platform::Rect{0, 0, width_, height_});
}

PlayerRequestPopup::PlayerRequestPopup(GameClientApp& app, platform::TargetHandle owner, int32_t userId,
                                       QWidget* parent)
    : PopupNotifyDialog(parent), owner_(owner), userId_(userId) {
  setObjectName(QStringLiteral("148"));
  setFont(DefaultGuiFont());
  portrait_ = new QLabel(this);
  portrait_->setObjectName(QStringLiteral("1016"));
  portrait_->setGeometry(12, 14, 32, 32);
  QPixmap picture;
  const std::string file = platform::Format("%s%d_0.bmp", app.GetPortraitDir().c_str(), app.GetUserPortraitId(userId));
  if (platform::FileExists(file)) picture.load(QString::fromStdString(platform::ToNativePath(file).str()));
  // Covers both a missing file and one that does not load as an image.
  if (picture.isNull()) {
    defaultPortrait_ = true;
    picture = QPixmap::fromImage(DefaultPortrait(kDefaultPortraitBitmap, ".bmp"));
  }
  portrait_->setPixmap(picture);
  auto* request = new QLabel(platform::ToQString("请求\r\n看牌"), this);
  request->setGeometry(56, 14, 60, 34);
  name_ = new HyperlinkStatic(platform::ToQString(app.GetUserDisplayName(userId)), this);
  name_->setObjectName(QStringLiteral("1015"));
  name_->SetColours(0xFFFFFF, 0xFFFFFF, 0xFFFFFF);
  name_->setGeometry(12, 56, 216, 18);
  agree_ = new HyperlinkStatic(platform::ToQString("同意"), this);
  agree_->setObjectName(QStringLiteral("1017"));
  refuse_ = new HyperlinkStatic(platform::ToQString("拒绝"), this);
  refuse_->setObjectName(QStringLiteral("1018"));
  for (HyperlinkStatic* link : {agree_, refuse_}) {
    link->SetColours(0x000000, 0x000000, 0xFFFFFF);
    link->installEventFilter(this);
  }
  agree_->setGeometry(60, 88, 40, 18);
  refuse_->setGeometry(140, 88, 40, 18);
}

QString PlayerRequestPopup::NameText() const { return name_->text(); }

bool PlayerRequestPopup::eventFilter(QObject* watched, QEvent* event) {
  // Returning true keeps the release from reaching the link, so its own handling of it does not
  // run.
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && (watched == agree_ || watched == refuse_)) {
    Answer(watched == agree_);
    return true;
  }
  return PopupNotifyDialog::eventFilter(watched, event);
}

void PlayerRequestPopup::Answer(bool agree) {
  // The links can still be clicked while the popup sinks; this flag keeps a second click from
  // posting another answer.
  if (answered_) return;
  answered_ = true;
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  PlaySoundResource(kSoundButtonPress);
  StartClose();
  platform::PostMessage(owner_, UM_REQUEST_ANSWER, static_cast<uintptr_t>(userId_), agree ? 1 : 0);
}
