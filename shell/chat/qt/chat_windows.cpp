/*
 * Connects the chat's scenes to Qt windows. In the text window control runs both ways: the scene
 * sets range and position through the ChatScrollBar interface, and the user's bar actions and
 * wheel turns go back to the scene as scroll calls, with settingBar_ marking the scene's own
 * writes. The tip and the picker are top-level windows despite having an owner, so they are placed
 * in screen coordinates. The picker records when it was hidden, which ChatView reads before
 * opening it again.
 */
#include "shell/chat/qt/chat_windows.h"

#include <QCursor>
#include <QFocusEvent>
#include <QResizeEvent>
#include <QWheelEvent>

#include "platform/clock.h"

namespace {

constexpr int kTipOffsetX = 10;
constexpr int kTipOffsetY = -30;
constexpr int kTipWidth = 40;
constexpr int kTipHeight = 20;

}  // namespace

ChatTextWindowView::ChatTextWindowView(ChatTextScene& scene, int width, int height, QWidget* parent)
    : WindowSceneView(parent), scene_(scene), bar_(new QScrollBar(Qt::Vertical, this)) {
  resize(width, height);
  bar_->hide();
  scene_.SetScrollBar(this);
  AttachScene(&scene_);
  connect(bar_, &QScrollBar::actionTriggered, this, [this](int action) { OnBarAction(action); });
}

// The toolkit's maximum is the largest position: the range's end less a page.
void ChatTextWindowView::SetRange(int maximum, int page, int position) {
  settingBar_ = true;
  bar_->setPageStep(page);
  // A range of 1000 with a page of 200 gives a largest position of 800, and GetMaximum adds the
  // page back to return 1000. Content shorter than a page gives 0, so the bar cannot move.
  bar_->setRange(0, std::max(0, maximum - page));
  bar_->setValue(position);
  settingBar_ = false;
}

void ChatTextWindowView::SetPosition(int position) {
  settingBar_ = true;
  bar_->setValue(position);
  settingBar_ = false;
}

void ChatTextWindowView::OnBarAction(int action) {
  // A write from SetRange or SetPosition must not return to the scene as a scroll by the user.
  if (settingBar_) return;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: scene_.OnScroll(ChatScrollCode::kLineUp, 0); break;
    case QAbstractSlider::SliderSingleStepAdd: scene_.OnScroll(ChatScrollCode::kLineDown, 0); break;
    case QAbstractSlider::SliderPageStepSub: scene_.OnScroll(ChatScrollCode::kPageUp, 0); break;
    case QAbstractSlider::SliderPageStepAdd: scene_.OnScroll(ChatScrollCode::kPageDown, 0); break;
    // Qt emits actionTriggered before value() is updated, so the new place of the thumb is read
    // from sliderPosition().
    case QAbstractSlider::SliderMove: scene_.OnScroll(ChatScrollCode::kThumb, bar_->sliderPosition()); break;
    default: return;
  }
}

void ChatTextWindowView::resizeEvent(QResizeEvent* event) {
  bar_->setGeometry(width() - ChatTextScene::kScrollBarWidth, 0, ChatTextScene::kScrollBarWidth, height());
  WindowSceneView::resizeEvent(event);
  scene_.UpdateScrollBar();
}

void ChatTextWindowView::wheelEvent(QWheelEvent* event) {
  scene_.OnWheel(event->angleDelta().y());
  // Accepting keeps the wheel event from going on to the parent widget.
  event->accept();
}

ChatTipView::ChatTipView(ChatTipScene& scene, QWidget* owner)
    : WindowSceneView(owner), scene_(scene) {
  setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  resize(kTipWidth, kTipHeight);
  AttachScene(&scene_);
}

void ChatTipView::ShowTip(const std::string& text) {
  // With the mouse at (500, 300) the tip covers x 510 to 550 and y 270 to 290, so it ends 10
  // pixels above the pointer and does not lie under it.
  const QPoint at = QCursor::pos() + QPoint(kTipOffsetX, kTipOffsetY);
  setGeometry(at.x(), at.y(), kTipWidth, kTipHeight);
  scene_.SetTipText(text);
  show();
}

void ChatTipView::HideTip() { hide(); }

ChatButtonBarView::ChatButtonBarView(ChatButtonScene& scene, int width, int height, QWidget* parent)
    : WindowSceneView(parent) {
  resize(width, height);
  tip_ = std::make_unique<ChatTipView>(tipScene_, this);
  scene.SetTipWindow(tip_.get());
  AttachScene(&scene);
}

ChatButtonBarView::~ChatButtonBarView() = default;

ChatFaceWindowView::ChatFaceWindowView(ChatFaceScene& scene, QWidget* owner)
    : WindowSceneView(owner), scene_(scene) {
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  setFocusPolicy(Qt::StrongFocus);
}

void ChatFaceWindowView::HidePicker() {
  hide();
  scene_.ResetPage();
  hideTick_ = platform::GetTickCount();
}

// A click on the face button takes the focus away: the view then sees the
// hide tick and does not open the picker again at once.
void ChatFaceWindowView::focusOutEvent(QFocusEvent* event) {
  WindowSceneView::focusOutEvent(event);
  // A focus loss with the mouse still over the picker does not count as leaving it.
  if (rect().contains(mapFromGlobal(QCursor::pos()))) return;
  HidePicker();
}
