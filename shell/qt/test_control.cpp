/*
 * Lets another process drive the program over a local socket, one command per line. OnConnection
 * hooks up each client, OnReadable cuts the input into lines, and Run carries out each line and
 * answers it. Typing and clicking are posted to the Qt event queue instead of calling the widgets,
 * so their "ok" is queued behind them. StateLine reads the scene, the lists, the boxes and the
 * chat at the moment it is asked and keeps nothing between calls.
 */
#include "shell/qt/test_control.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

#include <cstdlib>
#include <vector>

#include "client/qt/column_list_ctrl.h"
#include "client/qt/countdown_boxes.h"
#include "client/qt/table_pane_view.h"
#include "engine/ui/button_image.h"
#include "engine/ui/number_display.h"
#include "game/game_log.h"
#include "platform/text.h"
#include "shell/chat/chat_rich_text.h"
#include "shell/chat/qt/chat_view.h"
#include "shell/hook_game_app.h"
#include "shell/qt/main_frame.h"
#include "shell/qt/player_view.h"
#include "shell/qt/score_board_view.h"

namespace {

// Commas, spaces and line breaks are encoded as well, so an item cannot be mistaken for a
// separator of List or StateLine: "a,b" becomes "a%2Cb".
std::string Encode(const std::string& utf8) {
  return QUrl::toPercentEncoding(QString::fromStdString(utf8)).toStdString();
}

// Empty items keep their place, so a position still means a chair: "12", "" and "7" give "12,,7".
std::string List(const std::vector<std::string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) out += (i > 0 ? "," : "") + Encode(items[i]);
  return out;
}

// Drops the padding of a list cell as well as converting it; a total written with "%3d" as "  7"
// comes out as "7".
std::string Trimmed(const std::string& gbk) {
  return QString::fromStdString(platform::GbkToUtf8(gbk)).trimmed().toStdString();
}

}  // namespace

std::unique_ptr<TestControl> TestControl::FromEnvironment(MainFrame& frame) {
  const char* path = std::getenv(kVariable);
  if (path == nullptr || *path == 0) return nullptr;
  auto control = std::make_unique<TestControl>(frame, QString::fromLocal8Bit(path));
  if (control->IsListening()) return control;
  GameLog("Test control: cannot listen on %s", path);
  return nullptr;
}

TestControl::TestControl(MainFrame& frame, const QString& path) : frame_(frame), server_(new QLocalServer(this)) {
  // A socket file left behind by a run that ended abruptly would make listen fail, so it has to go
  // first.
  QLocalServer::removeServer(path);
  connect(server_, &QLocalServer::newConnection, this, [this] { OnConnection(); });
  // The result is not looked at here; FromEnvironment asks IsListening and drops the object on
  // failure.
  server_->listen(path);
}

TestControl::~TestControl() = default;

bool TestControl::IsListening() const { return server_->isListening(); }

void TestControl::OnConnection() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadable(socket); });
    // The server is the socket's parent and would otherwise keep every closed connection until it
    // goes itself.
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  }
}

void TestControl::OnReadable(QLocalSocket* socket) {
  // A partial line stays in the socket's buffer until its end arrives, and several lines that came
  // together run in order.
  while (socket->canReadLine()) {
    QByteArray line = socket->readLine();
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    Run(socket, line.toStdString());
  }
}

void TestControl::Run(QLocalSocket* socket, const std::string& line) {
  // A queued answer may run after the client has gone and its socket was deleted; the QPointer is
  // null by then and the answer is dropped.
  const QPointer<QLocalSocket> guarded(socket);
  auto answer = [guarded](const std::string& text) {
    if (guarded.isNull()) return;
    guarded->write(QByteArray::fromStdString(text + "\n"));
    guarded->flush();
  };
  // Posted input is handled in order, so an answer queued behind it comes after.
  auto answerAfterInput = [this, answer] {
    QMetaObject::invokeMethod(this, [answer] { answer("ok"); }, Qt::QueuedConnection);
  };
  // Only the first space splits, so "chat a b" has the argument "a b". Without a space, npos makes
  // substr take the whole line as the command.
  const size_t space = line.find(' ');
  const std::string command = line.substr(0, space);
  const std::string argument = space == std::string::npos ? std::string() : line.substr(space + 1);
  if (command == "chat") {
    if (frame_.Chat() == nullptr || !frame_.Chat()->Input().isVisible()) return answer("error no chat input");
    PostTypedLine(*frame_.Chat()->Input().lineEdit(), QString::fromStdString(argument));
    answerAfterInput();
  } else if (command == "click" && argument == "start") {
    if (!ClickStart()) return answer("error no start button shown");
    answerAfterInput();
  } else if (command == "shot" && !argument.empty()) {
    answer(frame_.grab().save(QString::fromStdString(argument), "PNG") ? "ok" : "error not saved");
  } else if (command == "state") {
    answer(StateLine());
  } else if (command == "box" && (argument == "ok" || argument == "cancel")) {
    if (!ClickBox(argument == "ok")) return answer("error no box shown");
    answerAfterInput();
  } else if (command == "close") {
    // The answer is written and flushed before the close is queued, since closing may end the
    // program. Queuing it also lets Run return before the window closes.
    answer("ok");
    QMetaObject::invokeMethod(&frame_, [this] { frame_.close(); }, Qt::QueuedConnection);
  } else {
    answer("error unknown command");
  }
}

// The key code is 0 for the characters because the line edit inserts the event's text. Each event
// belongs to Qt's queue once posted, so nothing is deleted here.
void PostTypedLine(QLineEdit& edit, const QString& text) {
  for (const QChar c : text) {
    QApplication::postEvent(&edit, new QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, QString(c)));
    QApplication::postEvent(&edit, new QKeyEvent(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c)));
  }
  QApplication::postEvent(&edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
  QApplication::postEvent(&edit, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier));
}

// The button states follow a real click: none held during the move, left held at the press, none
// left after the release. The global position is worked out now, not when the events are
// delivered.
void PostClick(QWidget& widget, const QPointF& at) {
  const QPointF global = widget.mapToGlobal(at);
  QApplication::postEvent(&widget, new QMouseEvent(QEvent::MouseMove, at, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier));
  QApplication::postEvent(&widget, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
  QApplication::postEvent(&widget, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

bool TestControl::ClickStart() {
  GameScene& scene = frame_.App().Scene();
  if (!scene.IsInitialised()) return false;
  Entity* picture = nullptr;
  // If both buttons are shown, the restart button wins because it comes later in the list.
  for (ImageButton* button : {scene.StartButton(), scene.RestartButton()}) {
    if (button != nullptr && button->IsVisible() && button->GetPicture() != nullptr) picture = button->GetPicture();
  }
  // The logical sizes are divisors below, so a scene without a size counts as having no button. As
  // an example, x = 400 in a logical width of 800 and a device width of 1200 becomes pixel 600.
  if (picture == nullptr || scene.GetLogicalWidth() <= 0 || scene.GetLogicalHeight() <= 0) return false;
  // The button's centre, from the scene's logical size to the pane's pixels.
  PostClick(frame_.GamePane(), QPointF(picture->GetX() * scene.GetDeviceWidth() / scene.GetLogicalWidth(),
                                       picture->GetY() * scene.GetDeviceHeight() / scene.GetLogicalHeight()));
  return true;
}

namespace {

// Hidden boxes are left out, so ClickBox and StateLine agree on what is shown.
std::vector<CountdownBox*> ShownBoxes() {
  std::vector<CountdownBox*> boxes;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* box = dynamic_cast<CountdownBox*>(widget); box != nullptr && box->isVisible()) boxes.push_back(box);
  }
  return boxes;
}

}  // namespace

bool TestControl::ClickBox(bool ok) {
  const std::vector<CountdownBox*> boxes = ShownBoxes();
  if (boxes.empty()) return false;
  // With several boxes shown, only the last one in the list gets the click.
  QPushButton& button = ok ? boxes.back()->OkButton() : boxes.back()->CancelButton();
  // A box can be shown with this button hidden; Run then answers with the same error as for no
  // box.
  if (!button.isVisible()) return false;
  PostClick(button, QPointF(button.width() / 2.0, button.height() / 2.0));
  return true;
}

std::string TestControl::StateLine() const {
  HookGameApp& app = frame_.App();
  GameScene& scene = app.Scene();
  // Before the scene is initialised the clock and the result box count as missing, which gives
  // clock=0 and keeps the phase away from "result".
  NumberDisplay* clock = scene.IsInitialised() ? scene.RoundClock() : nullptr;
  const Entity* clockAnchor = clock != nullptr ? clock->GetAnchor() : nullptr;
  const bool clockShown = clockAnchor != nullptr && clockAnchor->IsVisible();
  const Entity* resultBox = scene.IsInitialised() ? scene.ResultBox() : nullptr;
  std::string phase = "waiting";
  // While a round runs, the clock decides: hidden or missing gives "intro", shown at 12 gives
  // "playing", shown at 0 gives "time-up".
  if (scene.IsRoundRunning()) phase = !clockShown ? "intro" : clock->GetValue() > 0 ? "playing" : "time-up";
  // The result box fades in: the result shows once it is opaque.
  else if (resultBox != nullptr && resultBox->IsVisible() && resultBox->GetAlpha() >= 1.0) phase = "result";

  std::vector<std::string> board, score, silver, tries;
  const ReportList& scores = frame_.ScoreBoard().Scores().List();
  const ReportList& people = frame_.PlayerPane().List().List();
  const int scoreColumn = people.FindColumnByTitle(PlayerList::kScoreTitle);
  const int silverColumn = people.FindColumnByTitle(PlayerList::kSilverTitle);
  for (int chair = 0; chair < ScoreBoardList::kChairs; ++chair) {
    // ScoreBoardList::Fill stores the chair as the row's item data and puts the total in column 1;
    // an empty chair has a row with a blank total.
    const int boardRow = scores.FindItemByData(chair);
    board.push_back(boardRow >= 0 ? Trimmed(scores.ItemText(boardRow, 1)) : std::string());
    const int32_t user = app.PlayerSlot(chair).UserId;
    // User id 0 means no player at the chair, so no row is looked up and both cells stay empty.
    const int row = user != 0 ? people.FindItemByData(user) : -1;
    score.push_back(row >= 0 && scoreColumn >= 0 ? Trimmed(people.ItemText(row, scoreColumn)) : std::string());
    silver.push_back(row >= 0 && silverColumn >= 0 ? Trimmed(people.ItemText(row, silverColumn)) : std::string());
    const SeatStateRecord* seat = scene.GetSeatState(chair);
    // Unlike the cells above, a chair without a seat state reports 0, not an empty item.
    tries.push_back(std::to_string(seat != nullptr ? seat->Tries : 0));
  }

  std::vector<std::string> names, boxes;
  const int nameColumn = people.FindColumnByTitle(PlayerList::kNameTitle);
  for (int row = 0; nameColumn >= 0 && row < people.RowCount(); ++row) names.push_back(Trimmed(people.ItemText(row, nameColumn)));
  for (const CountdownBox* box : ShownBoxes()) boxes.push_back(platform::GbkToUtf8(box->Text()));

  std::vector<std::string> chat;
  if (ChatView* view = frame_.Chat(); view != nullptr && view->TextScene().GetRichText() != nullptr) {
    const QStringList lines =
        QString::fromStdString(platform::GbkToUtf8(view->TextScene().GetRichText()->GetKeptText())).split(u'\n');
    for (const QString& text : lines) {
      if (!text.trimmed().isEmpty()) chat.push_back(text.toStdString());
    }
    // Blank lines are already gone here, so they don't use up the limit: of 25 lines with text the
    // first 5 are erased and the newest 20 stay.
    if (chat.size() > static_cast<size_t>(kChatLines)) chat.erase(chat.begin(), chat.end() - kChatLines);
  }

  return "phase=" + phase + " round=" + std::to_string(scene.GetTableState().RoundNo) +
         " chair=" + std::to_string(scene.GetOwnChair()) + " looker=" + (app.IsLookerOn() ? "1" : "0") +
         " clock=" + std::to_string(clock != nullptr ? clock->GetValue() : 0) +
         " autoplay=" + (app.Game().Round().IsAutoPlay() ? "1" : "0") +
         " follows=" + (app.Game().Round().NextRoundStartsByItself() ? "1" : "0") + " board=" + List(board) +
         " rounds=" + std::to_string(frame_.ScoreBoard().Scores().RoundCount()) + " score=" + List(score) +
         " silver=" + List(silver) + " tries=" + List(tries) + " chat=" + List(chat) + " people=" + List(names) +
         " box=" + List(boxes);
}
