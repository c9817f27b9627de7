/*
 * Replaces the window manager's frame of a main window with one painted from the current skin. The
 * decoration puts a caption bar in the menu slot and filters the window's events: a paint draws
 * the border, a mouse move picks the cursor, a left press on the border starts a system resize.
 * Sizes are read from the engine at each use, but the contents margins, the caption's fixed height
 * and the button positions are stored in the widgets, so Refresh must push them again after a skin
 * change. For the caption and its buttons, a false result of PaintSkinPicture selects a plain look
 * in palette colours.
 */
#include "client/skin/qt/skin_frame.h"

#include <QEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "client/skin/qt/skin_engine.h"

namespace {

// The border picture's margins double as the thickness of the window border. Without a picture
// they are zero, so the contents reach the window's edge and EdgesAt finds no edge inside it.
SkinMargins BorderOf(const SkinEngine& engine) {
  const SkinPicture& border = engine.Pixmaps().border;
  if (border.IsNull()) return {};
  return border.image.margins;
}

// The size without a skin equals the defaults in SkinDefinition, so keep the two in step.
QSize ButtonSize(const SkinEngine& engine) {
  if (const SkinDefinition* skin = engine.Skin()) return {skin->captionButtonWidth, skin->captionButtonHeight};
  return {20, 18};
}

int CaptionHeight(const SkinEngine& engine) {
  if (const SkinDefinition* skin = engine.Skin()) return skin->captionHeight;
  return 24;
}

// The plain look without a skin picture: a glyph on the button.
void PaintPlainGlyph(QPainter& painter, CaptionButton kind, const QRect& r) {
  painter.setPen(QPen(Qt::white, 2));
  // A quarter is taken off each side: a 20 by 18 button loses 5 and 4 pixels a side and leaves a
  // glyph of 10 by 10.
  const QRect g = r.adjusted(r.width() / 4, r.height() / 4, -r.width() / 4, -r.height() / 4);
  switch (kind) {
    case CaptionButton::kMenu: painter.drawLine(g.left(), g.center().y(), g.right(), g.center().y()); break;
    case CaptionButton::kMinimise: painter.drawLine(g.bottomLeft(), g.bottomRight()); break;
    case CaptionButton::kMaximise: painter.drawRect(g); break;
    case CaptionButton::kRestore: painter.drawRect(g.adjusted(2, 2, 0, 0)); break;
    case CaptionButton::kClose:
      painter.drawLine(g.topLeft(), g.bottomRight());
      painter.drawLine(g.topRight(), g.bottomLeft());
      break;
  }
}

}  // namespace

SkinCaptionButton::SkinCaptionButton(const SkinEngine& engine, CaptionButton kind, QWidget* parent)
    : QAbstractButton(parent), engine_(engine), kind_(kind) {
  // Makes Qt repaint the button when the pointer enters or leaves; without it the hover cell would
  // not appear or go away in time.
  setAttribute(Qt::WA_Hover, true);
  // A click on the caption leaves the keyboard focus where it was in the window.
  setFocusPolicy(Qt::NoFocus);
}

// Changes the picture only. What a click does is fixed by the caption bar's connections.
void SkinCaptionButton::SetKind(CaptionButton kind) {
  kind_ = kind;
  update();
}

QSize SkinCaptionButton::sizeHint() const { return ButtonSize(engine_); }

void SkinCaptionButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The order matters: a button being pressed is normally under the mouse too, so pressed is
  // tested before hover, and disabled wins over both.
  SkinState state = SkinState::kNormal;
  if (!isEnabled()) {
    state = SkinState::kDisabled;
  } else if (isDown()) {
    state = SkinState::kPressed;
  } else if (underMouse()) {
    state = SkinState::kHover;
  }
  // The state is the column and the kind the row, both by enum value: a pressed close button takes
  // column 2, row 4.
  if (PaintSkinPicture(painter, engine_.Pixmaps().captionButtons, rect(), static_cast<int>(state),
                       static_cast<int>(kind_))) {
    return;
  }
  if (state == SkinState::kHover || state == SkinState::kPressed) {
    painter.fillRect(rect(), palette().color(QPalette::Highlight).lighter(130));
  }
  PaintPlainGlyph(painter, kind_, rect());
}

// The buttons are children of the bar and die with it. Refresh comes last because it uses the
// buttons made above; menu_ stays null when no menu button is wanted.
SkinCaptionBar::SkinCaptionBar(SkinEngine& engine, QMainWindow* frame, bool withMenuButton)
    : QWidget(frame), engine_(engine), frame_(frame) {
  if (withMenuButton) {
    menu_ = new SkinCaptionButton(engine, CaptionButton::kMenu, this);
    connect(menu_, &QAbstractButton::clicked, this, [this] {
      // The signal carries the button's rectangle in the frame's coordinates, not the bar's.
      const QRect button(menu_->mapTo(frame_, QPoint(0, 0)), menu_->size());
      emit engine_.skinMenuButton(frame_, button);
    });
  }
  minimise_ = new SkinCaptionButton(engine, CaptionButton::kMinimise, this);
  maximise_ = new SkinCaptionButton(engine, CaptionButton::kMaximise, this);
  close_ = new SkinCaptionButton(engine, CaptionButton::kClose, this);
  connect(minimise_, &QAbstractButton::clicked, frame_, &QWidget::showMinimized);
  // The window's state is asked at the click, so the action is right whichever kind the button
  // shows.
  connect(maximise_, &QAbstractButton::clicked, this, [this] {
    frame_->isMaximized() ? frame_->showNormal() : frame_->showMaximized();
  });
  connect(close_, &QAbstractButton::clicked, frame_, &QWidget::close);
  Refresh();
}

QSize SkinCaptionBar::sizeHint() const { return {200, CaptionHeight(engine_)}; }

// The height is set first because Place centres the buttons in it. Place is called directly as
// well, since a new skin can change the button size and keep the caption's height, and then no
// resize event comes.
void SkinCaptionBar::Refresh() {
  setFixedHeight(CaptionHeight(engine_));
  maximise_->SetKind(frame_->isMaximized() ? CaptionButton::kRestore : CaptionButton::kMaximise);
  Place();
  update();
}

// Lays the buttons out from the right edge, 4 pixels in and 2 apart. In a bar of 400 by 24 with 20
// by 18 buttons, top is 3 and close, maximise, minimise and menu stand at x 376, 354, 332 and 310.
// The menu button is last, so a missing one leaves no gap.
void SkinCaptionBar::Place() {
  const QSize size = ButtonSize(engine_);
  const int top = (height() - size.height()) / 2;
  int x = width() - 4 - size.width();
  for (SkinCaptionButton* button : {close_, maximise_, minimise_, menu_}) {
    if (!button) continue;
    button->setGeometry(x, top, size.width(), size.height());
    x -= size.width() + 2;
  }
}

void SkinCaptionBar::resizeEvent(QResizeEvent*) { Place(); }

void SkinCaptionBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!PaintSkinPicture(painter, engine_.Pixmaps().caption, rect())) {
    painter.fillRect(rect(), palette().color(QPalette::Highlight));
  }
  QColor text = palette().color(QPalette::HighlightedText);
  // The skin's text colour applies even when the skin has no caption picture.
  if (const SkinDefinition* skin = engine_.Skin(); skin && skin->captionText) text = SkinQColor(*skin->captionText);
  painter.setPen(text);
  QFont font = painter.font();
  font.setBold(true);
  painter.setFont(font);
  // The title starts after the picture's unstretched left edge but never closer than 8 pixels: a
  // margin of 20 gives 20, one of 3 gives 8.
  const int left = engine_.Pixmaps().caption.IsNull() ? 8 : std::max(engine_.Pixmaps().caption.image.margins.left, 8);
  painter.drawText(rect().adjusted(left, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, frame_->windowTitle());
}

void SkinCaptionBar::mousePressEvent(QMouseEvent* event) {
  // windowHandle() is null until the native window exists. The window system does the move itself,
  // so no move events are tracked here.
  if (event->button() == Qt::LeftButton && frame_->windowHandle() && !frame_->isMaximized()) {
    frame_->windowHandle()->startSystemMove();
  }
}

void SkinCaptionBar::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  frame_->isMaximized() ? frame_->showNormal() : frame_->showMaximized();
}

// Build this before the window is shown, because changing a window flag hides a window that is
// already visible.
SkinFrameDecoration::SkinFrameDecoration(SkinEngine& engine, QMainWindow* frame, bool withMenuButton)
    : QObject(frame), engine_(engine), frame_(frame) {
  frame_->setWindowFlag(Qt::FramelessWindowHint, true);
  caption_ = new SkinCaptionBar(engine, frame, withMenuButton);
  // The main window takes ownership of the caption bar and lays it out above the rest.
  frame_->setMenuWidget(caption_);
  // Without tracking, moves would arrive only while a button is held and the resize cursors would
  // not show.
  frame_->setMouseTracking(true);
  // Installed after caption_ is set, since the filter calls it on title and state changes.
  frame_->installEventFilter(this);
  connect(&engine_, &SkinEngine::skinChanged, this, &SkinFrameDecoration::Refresh);
  Refresh();
}

// The contents margins keep the child widgets off the border. Without them the children would
// cover the painted border and take its mouse events.
void SkinFrameDecoration::Refresh() {
  const SkinMargins border = BorderOf(engine_);
  frame_->setContentsMargins(border.left, border.top, border.right, border.bottom);
  caption_->Refresh();
  frame_->update();
}

// With a frame of 800 by 600 and a border of 4, x 796 to 799 is the right edge and 795 is inside;
// the point (2, 2) gives left and top together, which resizes from the corner.
Qt::Edges SkinFrameDecoration::EdgesAt(const QPoint& pos) const {
  const SkinMargins border = BorderOf(engine_);
  Qt::Edges edges;
  if (pos.x() < border.left) edges |= Qt::LeftEdge;
  if (pos.x() >= frame_->width() - border.right) edges |= Qt::RightEdge;
  if (pos.y() < border.top) edges |= Qt::TopEdge;
  if (pos.y() >= frame_->height() - border.bottom) edges |= Qt::BottomEdge;
  return edges;
}

// Only valid while the frame's paint event is being delivered, as Qt allows painting on a widget
// only then. The middle is left out, so the contents' background stays.
void SkinFrameDecoration::PaintBorder() {
  QPainter painter(frame_);
  PaintSkinPicture(painter, engine_.Pixmaps().border, frame_->rect(), 0, 0, false);
}

bool SkinFrameDecoration::eventFilter(QObject* watched, QEvent* event) {
  // Returning false lets the frame handle the event as usual, so the border is painted before the
  // frame's own paintEvent runs. Only a press that starts a resize is swallowed.
  if (watched != frame_) return false;
  switch (event->type()) {
    case QEvent::Paint:
      PaintBorder();
      break;
    case QEvent::WindowTitleChange:
    case QEvent::WindowStateChange:
      caption_->Refresh();
      break;
    case QEvent::MouseMove: {
      const Qt::Edges edges = EdgesAt(static_cast<QMouseEvent*>(event)->position().toPoint());
      if ((edges & (Qt::LeftEdge | Qt::RightEdge)) && (edges & (Qt::TopEdge | Qt::BottomEdge))) {
        // Top left and bottom right lie on one diagonal and share a cursor; the other two corners
        // take the opposite one.
        frame_->setCursor((edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
                              ? Qt::SizeFDiagCursor
                              : Qt::SizeBDiagCursor);
      } else if (edges & (Qt::LeftEdge | Qt::RightEdge)) {
        frame_->setCursor(Qt::SizeHorCursor);
      } else if (edges) {
        frame_->setCursor(Qt::SizeVerCursor);
      } else {
        frame_->unsetCursor();
      }
      break;
    }
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const Qt::Edges edges = EdgesAt(mouse->position().toPoint());
      if (mouse->button() == Qt::LeftButton && edges && frame_->windowHandle() && !frame_->isMaximized()) {
        frame_->windowHandle()->startSystemResize(edges);
        return true;
      }
      break;
    }
    default:
      break;
  }
  return false;
}
