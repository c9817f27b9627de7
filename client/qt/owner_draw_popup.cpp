/*
 * Shows one menu level as a QMenu: Qt does the layout and the tracking, while the items and the
 * frame are painted here. The constructor adds one action per item in item order, making nested
 * popups recursively, and painting later pairs items and actions by index. The popup refers to the
 * menu without copying it, so the menu must outlive it and its items must not be added or removed
 * meanwhile. TrackPopupMenu runs a popup to its end and turns the choice into a command.
 */
#include "client/qt/owner_draw_popup.h"

#include <QPaintEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include "client/qt/gui_fonts.h"
#include "client/qt/owner_draw_menu.h"
#include "client/qt/qt_colors.h"

namespace {

// The desktop's check-mark width at 96 dots per inch.
constexpr int kMenuCheckWidth = 13;

// Sizes of the popup's items and frame as the menu measures them.
class OwnerDrawMenuStyle : public QProxyStyle {
 public:
  explicit OwnerDrawMenuStyle(int frameWidth) : frameWidth_(frameWidth) {}

  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    if (type != CT_MenuItem) return QProxyStyle::sizeFromContents(type, option, size, widget);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (item == nullptr) return size;
    const bool separator = item->menuItemType == QStyleOptionMenuItem::Separator;
    QString text = item->text;
    // Measured as one line with a space in place of the tab, so label and accelerator both have
    // room.
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    QSize measured = MeasureMenuItem(separator, QFontMetrics(MenuFont()).horizontalAdvance(text));
    // The desktop widens every owner-drawn item by its check-mark width, on
    // which the text box's end (an icon width before the right) relies. The
    // popup leaves out items of no width.
    if (!separator) measured.rwidth() += kMenuCheckWidth;
    return measured.expandedTo(QSize(1, 0));
  }

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    switch (metric) {
      case PM_MenuPanelWidth: return frameWidth_;
      case PM_MenuHMargin:
      case PM_MenuVMargin:
      case PM_MenuDesktopFrameWidth: return 0;
      default: return QProxyStyle::pixelMetric(metric, option, widget);
    }
  }

 private:
  int frameWidth_;
};

}  // namespace

OwnerDrawPopup::OwnerDrawPopup(OwnerDrawMenu& menu, QWidget* parent, bool paletteDevice)
    : QMenu(parent), menu_(menu), style_(ChooseMenuStyle(paletteDevice)) {
  // The width leaves room for the frame that paintEvent draws. QWidget::setStyle takes no
  // ownership, so the style is made a child of the popup to be deleted with it.
  auto* sizes = new OwnerDrawMenuStyle(style_ == MenuStyle::kFlat ? 1 : 2);
  sizes->setParent(this);
  setStyle(sizes);
  setFont(MenuFont());
  for (int i = 0; i < menu.ItemCount(); ++i) {
    const OwnerDrawMenuItem& item = menu.Item(i);
    QAction* action = nullptr;
    if (item.IsPopup()) {
      // The nested popup is owned through its parent, as addMenu does not take ownership.
      action = addMenu(new OwnerDrawPopup(*item.popup, this, paletteDevice));
      action->setText(item.text);
    } else if (item.IsSeparator()) {
      action = addSeparator();
    } else {
      action = addAction(item.text);
      action->setData(item.command);
      action->setCheckable(item.IsChecked());
      action->setChecked(item.IsChecked());
    }
    action->setEnabled(!item.IsDisabled());
  }
}

MenuItemLook OwnerDrawPopup::LookOf(int position) const {
  const OwnerDrawMenuItem& item = menu_.Item(position);
  // QList::value gives null past the end, so a missing action yields an empty rectangle and no
  // selection.
  QAction* action = actions().value(position);
  MenuItemLook look;
  look.rect = action != nullptr ? actionGeometry(action) : QRect();
  look.text = item.text;
  look.separator = item.IsSeparator();
  look.selected = action != nullptr && action == activeAction() && !look.separator;
  look.disabled = item.IsDisabled();
  look.checked = item.IsChecked();
  look.bullet = (item.flags & kMfRadioCheck) != 0;
  // A default of 0 means none is set, so it must not match items whose own command is 0.
  look.isDefault = !item.IsPopup() && menu_.DefaultItem() != 0 && item.command == menu_.DefaultItem();
  look.icon = item.Icon();
  return look;
}

void OwnerDrawPopup::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect all = rect();
  if (style_ == MenuStyle::kFlat) {
    painter.setPen(SysQColor(SysColor::kBtnShadow));
    // With a one-pixel pen drawRect reaches one pixel past the given size, so without the shrink
    // the right and bottom lines would fall outside the widget.
    painter.drawRect(all.adjusted(0, 0, -1, -1));
  } else {
    // A raised 3-D frame, two pixels wide.
    painter.fillRect(all, SysQColor(SysColor::kBtnFace));
    painter.setPen(SysQColor(SysColor::kBtnHighlight));
    painter.drawLine(all.left() + 1, all.top() + 1, all.right() - 1, all.top() + 1);
    painter.drawLine(all.left() + 1, all.top() + 1, all.left() + 1, all.bottom() - 1);
    painter.setPen(SysQColor(SysColor::kBtnShadow));
    painter.drawLine(all.left() + 1, all.bottom() - 1, all.right() - 1, all.bottom() - 1);
    painter.drawLine(all.right() - 1, all.top() + 1, all.right() - 1, all.bottom() - 1);
    painter.setPen(QColor(Qt::black));
    painter.drawLine(all.left(), all.bottom(), all.right(), all.bottom());
    painter.drawLine(all.right(), all.top(), all.right(), all.bottom());
  }
  const QFont font = MenuFont();
  for (int i = 0; i < menu_.ItemCount() && i < actions().size(); ++i)
    DrawMenuItem(painter, style_, LookOf(i), font);
}

uint32_t TrackPopupMenu(OwnerDrawMenu& menu, QPoint screenPoint, bool rightAligned, QWidget* owner) {
  OwnerDrawPopup popup(menu, owner);
  QPoint at = screenPoint;
  // For a point at x = 300 and a popup 120 wide, the left edge goes to 180 and the right edge
  // meets the point.
  if (rightAligned) at.rx() -= popup.sizeHint().width();
  QAction* chosen = popup.exec(at);
  // exec returns once the popup has closed, with null when nothing was chosen. The command is read
  // while the popup, which owns the action, is still alive.
  return chosen != nullptr ? chosen->data().toUInt() : 0;
}
