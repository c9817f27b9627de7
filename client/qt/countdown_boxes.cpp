/*
 * Every answer to a box takes one path: the buttons, Enter, Space, Escape and the one-second timer
 * lead to Respond, which lets the first answer through, stops the timer and hands the result to
 * the virtual Answer. There the modal box ends its exec loop, while the notice box opens its link,
 * hides and schedules its own deletion. Which buttons are allowed, how long the count runs and
 * where the parts lie is worked out by the rules of client/countdown_box.h; the code here applies
 * them to widgets.
 */
#include "client/qt/countdown_boxes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "client/program_sounds.h"
#include "client/qt/gui_fonts.h"
#include "platform/qt/qt_text.h"

namespace {

QRect ToQRect(const platform::Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// A kind outside the four gives a null pixmap, so the icon label then stays empty.
QPixmap IconPixmap(BoxIcon icon, const QStyle& style) {
  QStyle::StandardPixmap which;
  switch (icon) {
    case BoxIcon::kInformation: which = QStyle::SP_MessageBoxInformation; break;
    case BoxIcon::kStop: which = QStyle::SP_MessageBoxCritical; break;
    case BoxIcon::kQuestion: which = QStyle::SP_MessageBoxQuestion; break;
    case BoxIcon::kExclamation: which = QStyle::SP_MessageBoxWarning; break;
    default: return {};
  }
  return style.standardIcon(which).pixmap(32, 32);
}

// Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so both are needed.
bool IsOkKey(const QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<const QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
}

// The base class keeps its settings const, so the seconds must be changed in a copy before its
// constructor runs.
CountdownBoxSettings WithNoticeSeconds(CountdownBoxSettings settings) {
  settings.seconds = NoticeSeconds(settings.seconds);
  return settings;
}

}  // namespace

// countdown_ is built from rule_, and members are initialised in the order of their declaration,
// so rule_ must stay declared before countdown_.
CountdownBox::CountdownBox(const CountdownBoxSettings& settings, const QString& caption, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      rule_(BoxTypeRuleOf(static_cast<int>(settings.type))),
      countdown_(static_cast<int>(settings.seconds), rule_.cancelEnabled) {
  setObjectName(QStringLiteral("143"));
  setWindowTitle(caption);
  // Set before the labels are made, because LayOut measures the text with the font they inherit
  // from the box.
  setFont(DefaultGuiFont());
  // Without Cancel the title bar has no close button either.
  setWindowFlag(Qt::WindowCloseButtonHint, rule_.cancelEnabled);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  icon_ = new QLabel(this);
  icon_->setObjectName(QStringLiteral("1012"));
  icon_->setPixmap(IconPixmap(rule_.icon, *style()));
  text_ = new QLabel(platform::ToQString(settings.text), this);
  text_->setObjectName(QStringLiteral("1010"));
  text_->setWordWrap(true);
  text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QPalette black = text_->palette();
  black.setColor(QPalette::WindowText, Qt::black);
  text_->setPalette(black);
  seconds_ = new QLabel(this);
  seconds_->setObjectName(QStringLiteral("1011"));
  seconds_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  cancel_ = new QPushButton(platform::ToQString(settings.cancelCaption.empty() ? "取消" : settings.cancelCaption), this);
  cancel_->setObjectName(QStringLiteral("2"));
  cancel_->setEnabled(rule_.cancelEnabled);
  // Without auto-default, QDialog does not pick a button for Enter by itself; the key handling
  // below decides alone.
  cancel_->setAutoDefault(false);
  ok_ = new QPushButton(platform::ToQString(settings.okCaption.empty() ? "确定" : settings.okCaption), this);
  ok_->setObjectName(QStringLiteral("1"));
  ok_->setAutoDefault(false);
  connect(ok_, &QPushButton::clicked, this, [this] { Respond(kBoxOk); });
  connect(cancel_, &QPushButton::clicked, this, [this] { Respond(kBoxCancel); });
  // The keys go to the focused button first: the box looks at them before.
  ok_->installEventFilter(this);
  cancel_->installEventFilter(this);

  // The first timeout comes a full second later, so the starting number is written here.
  seconds_->setText(QString::number(countdown_.SecondsLeft()));
  connect(&timer_, &QTimer::timeout, this, &CountdownBox::Tick);
  timer_.start(1000);
  LayOut();
  if (settings.focusOk) ok_->setFocus();
  PlaySoundResource(kSoundBoxShown);
}

// Needs the label's text and font in place. The text is measured wrapped at the template's width;
// 100000 is merely a height that never limits it. What the text needs beyond the template then
// becomes extra height for the whole box.
void CountdownBox::LayOut() {
  const QFontMetrics metrics(text_->font());
  const int textWidth = TemplateBoxLayout().text.Width();
  const int needed = metrics.boundingRect(QRect(0, 0, textWidth, 100000), Qt::TextWordWrap, text_->text()).height();
  const int extraHeight = MeasuredExtraHeight(settings_, needed);
  const BoxLayout layout = LayOutBox(extraHeight, settings_.extraWidth, settings_.okOnly);
  setFixedSize(layout.dialog.Width(), layout.dialog.Height());
  icon_->setGeometry(ToQRect(layout.icon));
  text_->setGeometry(ToQRect(layout.text));
  ok_->setGeometry(ToQRect(layout.ok));
  cancel_->setGeometry(ToQRect(layout.cancel));
  // Showing Cancel is the layout's decision, while enabling it follows the box type, so the two
  // are set separately.
  cancel_->setVisible(layout.cancelShown);
  seconds_->setGeometry(ToQRect(layout.countdown));
}

void CountdownBox::Tick() {
  // An empty result means the count is still running; a value is the answer the box gives by
  // itself.
  const std::optional<int> answer = countdown_.Tick();
  if (!answer) {
    seconds_->setText(QString::number(countdown_.SecondsLeft()));
    return;
  }
  Respond(*answer);
}

void CountdownBox::Respond(int result) {
  if (answered_) return;
  // Set before Answer, which runs foreign code and may return to the event loop. A notice box also
  // lives on until its deferred deletion, and a second click in that time would open the link
  // twice.
  answered_ = true;
  timer_.stop();
  Answer(result);
}

bool CountdownBox::eventFilter(QObject* watched, QEvent* event) {
  if (IsOkKey(event)) {
    Respond(kBoxOk);
    // Returning true keeps the key from the focused button; otherwise Space on a focused Cancel
    // would press Cancel.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

// Takes the same keys when they reach the box itself and not one of the filtered buttons.
void CountdownBox::keyPressEvent(QKeyEvent* event) {
  if (IsOkKey(event)) {
    Respond(kBoxOk);
    return;
  }
  QDialog::keyPressEvent(event);
}

void CountdownBox::closeEvent(QCloseEvent* event) {
  // A close from the title bar is a Cancel, which a box without Cancel refuses.
  if (event->spontaneous() && !rule_.cancelEnabled) {
    event->ignore();
    return;
  }
  // QDialog's handler calls reject() on a visible box, so an allowed close ends in Respond as
  // well.
  QDialog::closeEvent(event);
}

// QDialog::reject is not called, since it would end the box without going through Respond.
void CountdownBox::reject() {
  // Escape answers Cancel only where Cancel is allowed.
  if (rule_.cancelEnabled) Respond(kBoxCancel);
}

// exec returns the value that Answer passed to done().
int CountdownMessageBox::Run() { return exec(); }

CountdownNoticeBox::CountdownNoticeBox(const CountdownBoxSettings& settings, const QString& caption,
                                       QWidget* mainWindow, LinkOpener openLink, std::function<void()> whenGone)
    : CountdownBox(WithNoticeSeconds(settings), caption, mainWindow),
      openLink_(std::move(openLink)),
      whenGone_(std::move(whenGone)) {
  setModal(false);
  // The base constructor has already fixed the size, so the centre is known. A main window at
  // (100, 100) of 800 by 600 has its centre at (499, 399); a box of 300 by 200 has (149, 99), so
  // it moves to (350, 300).
  if (mainWindow) move(mainWindow->geometry().center() - rect().center());
}

// Queued on the application object, so the callback runs after the box is gone and also when the
// parent deletes an unanswered box. It must therefore hold nothing that belongs to the box.
CountdownNoticeBox::~CountdownNoticeBox() {
  if (whenGone_) QMetaObject::invokeMethod(qApp, whenGone_, Qt::QueuedConnection);
}

void CountdownNoticeBox::Answer(int result) {
  if (result == kBoxOk && !settings_.link.empty() && openLink_) openLink_(settings_.link, settings_.signLink);
  hide();
  // Answer may be running inside a signal of the box's own button or timer, so the deletion waits
  // for the event loop.
  deleteLater();
}
