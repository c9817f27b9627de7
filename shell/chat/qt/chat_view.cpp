/*
 * Builds the chat pane and routes events between its scenes, their windows and the input
 * controller. Bar clicks arrive in OnChatBarCommand and picked faces in OnFacePicked; apart from
 * opening the picker, they go on to the controller, which is handed this pane through the
 * interfaces it implements. The input line is laid over the bar and stays hidden until
 * OnGameEntered. The picker is filled on its first opening and placed again whenever the pane is
 * resized while it shows.
 */
#include "shell/chat/qt/chat_view.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>

#include "client/game_client_app.h"
#include "engine/resource/resource_manager.h"
#include "platform/clock.h"
#include "platform/qt/qt_text.h"
#include "shell/chat/chat_rich_text.h"
#include "shell/chat/qt/chat_windows.h"

namespace {

constexpr int kGridColumns = 8;
constexpr int kGridRows = 6;
constexpr int kCellSize = 34;
constexpr int kHistoryHeight = 200;

}  // namespace

ChatView::ChatView(GameClientApp& app, ChatCommandHost& host, QWidget* parent)
    : QWidget(parent),
      app_(app),
      input_(new QComboBox(this)),
      notices_(app, *this),
      controller_(app, host, *this, *this, *this) {
  const std::string programDir = GameClientApp::GetProgramDir();
  LoadResourcePack(programDir + "skins\\岚栖表情库.zqr", false, nullptr);
  LoadResourcePack(programDir + "skins\\聊天框资源包.zqr", false, nullptr);

  textWindow_ = std::make_unique<ChatTextWindowView>(textScene_, 200, 400, this);
  barScene_.SetListener(this);
  bar_ = std::make_unique<ChatButtonBarView>(barScene_, 200, kBarHeight, this);
  faceWindow_ = std::make_unique<ChatFaceWindowView>(faceScene_, this);
  // Eight columns of 34 pixels plus 2 make 274 wide, six rows plus 2 make 206 high. PlacePicker
  // later replaces this with the size the scene's grid reports.
  faceWindow_->resize(kGridColumns * kCellSize + 2, kGridRows * kCellSize + 2);
  faceWindow_->AttachScene(&faceScene_);
  faceScene_.BuildGrid(kGridColumns, kGridRows, kCellSize, kCellSize);
  faceScene_.SetListener(this);
  faceWindow_->hide();

  // 300 fifteenths make a limit of 20 pixels for ordinary lines.
  if (ChatRichText* box = textScene_.GetRichText()) box->SetMaxFontSize(kMaxFontSize / 15);
  EnableLinks(true);

  input_->setEditable(true);
  // A 16-pixel font gives 200 / 16 = 12 visible rows; the max keeps a height of 0 from dividing by
  // zero.
  input_->setMaxVisibleItems(kHistoryHeight / std::max(1, input_->fontMetrics().height()));
  input_->setInsertPolicy(QComboBox::NoInsert);
  input_->lineEdit()->installEventFilter(this);
  input_->hide();
  input_->setFocus();
}

ChatView::~ChatView() = default;

void ChatView::EnableLinks(bool on) {
  if (ChatRichText* box = textScene_.GetRichText()) box->EnableLinks(on);
}

void ChatView::AppendSystemText(const std::string& markup) {
  ChatRichText* box = textScene_.GetRichText();
  // The limit rises from 20 to 200 pixels for this one append. It has to come back down
  // afterwards, or the lines others append next would get the large sizes too.
  if (box != nullptr) box->SetMaxFontSize(kSystemMaxFontSize / 15);
  EnableLinks(true);
  textScene_.AppendText(markup);
  if (box != nullptr) box->SetMaxFontSize(kMaxFontSize / 15);
}

void ChatView::OnGameEntered() {
  input_->show();
  input_->raise();
  notices_.ShowWelcome();
}

void ChatView::LoadControlBarBackground(const std::string& skinFolder) {
  barScene_.SetBackgroundFile(skinFolder + "operate2bk.bmp");
}

std::string ChatView::GetText() const { return platform::FromQString(input_->currentText()); }
void ChatView::SetText(const std::string& gbk) { input_->setEditText(platform::ToQString(gbk)); }
// The first item of an empty list would become the edit text.
void ChatView::AddHistory(const std::string& gbk) {
  const QString text = input_->currentText();
  input_->addItem(platform::ToQString(gbk));
  input_->setEditText(text);
}

void ChatView::FocusAtEnd() {
  input_->setFocus();
  input_->lineEdit()->deselect();
  input_->lineEdit()->end(false);
}

void ChatView::LoadFaces() {
  // Set before the lookup, so a missing index leaves the picker empty and is not searched for
  // again at each opening.
  facesLoaded_ = true;
  const std::string* index = GetResourceManager().GetBytesByName("表情索引.text");
  if (index == nullptr) return;
  // A code XY becomes the picture name "zqfXY" and the inserted text "#XY", the form
  // RestrictPeerChatText lets through for two double-byte characters.
  for (const FaceIndexEntry& entry : ParseFaceIndex(*index))
    faceScene_.AddFace("zqf" + entry.code, entry.frame, "#" + entry.code);
}

void ChatView::PlacePicker() {
  // Its bottom right at the bar's top right.
  const QPoint corner = bar_->mapToGlobal(QPoint(bar_->width(), 0));
  faceWindow_->setGeometry(corner.x() - faceScene_.GetGridWidth(), corner.y() - faceScene_.GetGridHeight(),
                           faceScene_.GetGridWidth(), faceScene_.GetGridHeight());
}

void ChatView::ShowFacePicker() {
  if (!facesLoaded_) LoadFaces();
  if (faceWindow_->isVisible()) return;
  // The click that took the picker's focus away is this one.
  const uint32_t hidden = faceWindow_->GetHideTick();
  // Hidden at tick 10000, a click at 10300 is 300 ms later and leaves the picker closed, so the
  // face button works as a toggle; at 10600 it opens. A tick of 0 means it was never hidden, and
  // no wait applies.
  if (hidden != 0 && platform::TickDiff(platform::GetTickCount(), hidden) < static_cast<int32_t>(kPickerReopenGuardMs))
    return;
  PlacePicker();
  faceWindow_->show();
  faceWindow_->raise();
  // The picker needs the focus itself: it closes on losing it, so without it a click elsewhere
  // would not close it.
  faceWindow_->activateWindow();
  faceWindow_->setFocus();
}

void ChatView::OnFacePicked(const std::string& codeText, int index) {
  controller_.InsertFace(codeText, index);
  faceWindow_->HidePicker();
}

void ChatView::OnChatBarCommand(ChatBarCommand command) {
  switch (command) {
    case kChatBarSend: controller_.SendText(); break;
    case kChatBarFaces: ShowFacePicker(); break;
    case kChatBarClear: controller_.ClearChat(); break;
    case kChatBarScreenshot: controller_.TakeScreenshot(); break;
    case kChatBarComplaint: controller_.OpenServicePage(); break;
  }
}

void ChatView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int w = width();
  const int h = height();
  textWindow_->setGeometry(0, 0, w, std::max(0, h - kBarHeight));
  bar_->setGeometry(0, h - kBarHeight, w, kBarHeight);
  // In a pane 200 by 450 the bar starts at 400 and the input covers x 5 to 165, y 425 to 445,
  // leaving 35 pixels free at the right. Both are children of the pane, hence the raise to stay
  // above the bar.
  input_->setGeometry(5, h - 25, std::max(0, w - 40), 20);
  input_->raise();
  if (faceWindow_->isVisible()) PlacePicker();
}

// Enter in the input line submits it; the key goes no further.
bool ChatView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == input_->lineEdit() && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      controller_.SubmitInput();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

ChatView2::ChatView2(QWidget* parent) : QWidget(parent) {
  // Without auto fill Qt does not paint a plain child widget's window colour, and the white would
  // not show.
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
}
