/*
 * Shows one user's record as a portrait and rows of labels, with two links handled by an event
 * filter. The constructor creates the labels from an empty record, naming each by its item id;
 * SetRecord later finds them by that name and fills in the values. The dialog is hidden rather
 * than destroyed, so it can take another record and be shown again.
 */
#include "shell/qt/player_details_dialog.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "client/game_client_app.h"
#include "client/portrait_image_lists.h"
#include "client/program_sounds.h"
#include "client/qt/gui_fonts.h"
#include "client/qt/hyperlink_static.h"
#include "client/qt/image_list.h"
#include "client/skin/qt/skin_engine.h"
#include "platform/file.h"
#include "platform/path.h"
#include "platform/qt/qt_text.h"
#include "platform/text.h"
#include "shell/player_details.h"

namespace {
// Template 146 in pixels: labels at the left, values in a column of their
// own, one line every 20 pixels below the portrait's line.
constexpr int kLabelX = 6;
constexpr int kValueX = 58;
// With fifteen labelled lines the last starts at 44 + 14 * 20 = 324 and ends at 340, above the
// links at 348.
constexpr int kFirstLineY = 44;
constexpr int kLineStep = 20;
constexpr int kLineHeight = 16;
constexpr int kNameX = 48;
constexpr int kNameY = 12;
constexpr int kLinksY = 348;
constexpr int kPortraitSize = 32;

// A missing file and one Qt cannot read both give a null image, which LoadPortrait tests for.
QImage LoadPicture(const std::string& programPath) {
  if (!platform::FileExists(programPath)) return {};
  return QImage(QString::fromStdString(platform::ToNativePath(programPath).str()));
}
}  // namespace

PlayerDetailsDialog::PlayerDetailsDialog(const GameClientApp& app, std::function<void(int32_t)> refresh,
                                         QWidget* parent)
    : QDialog(parent),
      app_(app),
      refreshRequest_(std::move(refresh)),
      refresh_(new HyperlinkStatic(platform::ToQString("刷新"), this)),
      close_(new HyperlinkStatic(platform::ToQString("关闭"), this)) {
  setObjectName(QStringLiteral("146"));
  setWindowTitle(platform::ToQString("详细信息"));
  setFont(DefaultGuiFont());
  setFixedSize(kWidth, kHeight);
  if (SkinEngine* skin = SkinEngine::Instance()) skin->SetDialogEraseBkgnd(this, true);
  int y = kFirstLineY;
  // record_ is still empty here; only the ids and captions matter, and the values come with
  // SetRecord.
  for (const PlayerDetailsItem& item : PlayerDetailsTexts(record_)) {
    // The unlabelled item is the top line, beside the portrait.
    if (*item.label == 0) {
      MakeLabel(item.id, kNameX, kNameY, kWidth - kNameX - kLabelX);
      continue;
    }
    auto* label = new QLabel(platform::ToQString(item.label), this);
    label->setGeometry(kLabelX, y, kValueX - kLabelX, kLineHeight);
    MakeLabel(item.id, kValueX, y, kWidth - kValueX - kLabelX);
    y += kLineStep;
  }
  refresh_->setObjectName(QString::number(kRefreshLink));
  refresh_->setGeometry(kWidth - 96, kLinksY, 40, kLineHeight);
  close_->setObjectName(QString::number(kCloseLink));
  close_->setGeometry(kWidth - 48, kLinksY, 40, kLineHeight);
  // The filter sees the links' mouse events before they do, and this dialog acts on the clicks.
  for (HyperlinkStatic* link : {refresh_, close_}) link->installEventFilter(this);
}

QLabel* PlayerDetailsDialog::MakeLabel(int id, int x, int y, int width) {
  auto* label = new QLabel(this);
  label->setObjectName(QString::number(id));
  label->setGeometry(x, y, width, kLineHeight);
  return label;
}

void PlayerDetailsDialog::SetRecord(const PlayerRecord& record) {
  record_ = record;
  LoadPortrait(record_.PortraitId);
  for (const PlayerDetailsItem& item : PlayerDetailsTexts(record_)) {
    // An item without a label of that id is passed over. Only direct children are searched, so
    // equal names deeper down cannot match.
    if (auto* label = findChild<QLabel*>(QString::number(item.id), Qt::FindDirectChildrenOnly))
      label->setText(platform::ToQString(item.value));
  }
  update();
}

QString PlayerDetailsDialog::ItemText(int id) const {
  const auto* label = findChild<QLabel*>(QString::number(id), Qt::FindDirectChildrenOnly);
  return label != nullptr ? label->text() : QString();
}

void PlayerDetailsDialog::LoadPortrait(int32_t portraitId) {
  // Portrait 12 is looked for as 12_0.bmp. If it cannot be loaded the program's icon is used,
  // without the mask colour, and if that fails too the portrait stays null and paintEvent draws
  // none.
  const QImage own = LoadPicture(platform::Format("%s%d_0.bmp", app_.GetPortraitDir().c_str(), portraitId));
  defaultPortrait_ = own.isNull();
  const QImage picture = defaultPortrait_ ? LoadPicture(GameClientApp::GetProgramDir() + "res\\151.ico")
                                          : MaskedImage(own, PortraitImageLists::kMaskColor);
  portrait_ = picture.isNull() ? QImage() : picture.scaled(kPortraitSize, kPortraitSize);
}

void PlayerDetailsDialog::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  if (!portrait_.isNull()) painter.drawImage(kPortraitAt, portrait_);
}

// A left release on either link is handled here and goes no further; returning true keeps it from
// the link itself. Other events take the usual way.
bool PlayerDetailsDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && (watched == refresh_ || watched == close_)) {
    if (watched == refresh_) OnRefresh();
    else OnCloseButton();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void PlayerDetailsDialog::OnCloseButton() {
  // The link holds the mouse while hovered; a hidden window must not keep it.
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  PlaySoundResource(kSoundButtonPress);
  // Hiding keeps the record and the labels for the next show.
  hide();
}

void PlayerDetailsDialog::OnRefresh() {
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  PlaySoundResource(kSoundButtonPress);
  // The dialog stays open with the old figures until SetRecord is called again. An empty callback
  // is passed over.
  if (refreshRequest_) refreshRequest_(record_.UserId);
}
