#pragma once
// A hook through which an outside test drives the running program as a
// player would. It is inert unless the environment variable HG_TEST_CONTROL
// names a Unix socket path; the program then listens there and answers each
// command line with one line ("ok", "error WHY", or the state):
//   chat TEXT    TEXT (UTF-8) typed into the chat input key by key, then Enter
//   click start  a posted mouse click on the shown start or restart button
//   shot PATH    the main window grabbed into a PNG at PATH
//   state        "key=value" pairs, see StateLine
//   close        the main window closed as by its close box
//   box ok       a posted click on the OK (or with "box cancel" the Cancel)
//                button of the message box or notice shown
// GUI thread only.

#include <QObject>

#include <memory>
#include <string>

class MainFrame;
class QLineEdit;
class QLocalServer;
class QLocalSocket;
class QPointF;
class QWidget;

// Input posted as a player gives it: a line typed key by key and Enter, and
// a left click (the move there, the press, the release).
void PostTypedLine(QLineEdit& edit, const QString& text);
void PostClick(QWidget& widget, const QPointF& at);

class TestControl : public QObject {
 public:
  static constexpr char kVariable[] = "HG_TEST_CONTROL";
  static constexpr int kChatLines = 20;

  // Null when the variable is unset or empty; a socket that cannot be made is
  // logged and the program runs without the hook.
  static std::unique_ptr<TestControl> FromEnvironment(MainFrame& frame);

  TestControl(MainFrame& frame, const QString& path);
  ~TestControl() override;
  bool IsListening() const;

  // One line of space-separated "key=value" pairs; every value is a comma
  // list of items, each percent-encoded UTF-8:
  //   phase   waiting, intro, playing, time-up or result (the result box
  //           fully shown)
  //   round   the table's round number; chair, the own chair; looker 0 or 1
  //   clock   the round clock's seconds; autoplay 0 or 1
  //   follows 1 when the result shown starts the next round by itself
  //   board   the score board's total per chair 0-2 (empty: no player)
  //   rounds  the score board's round columns
  //   score, silver  the player list's cells per chair 0-2
  //   tries   the shots each chair's seat fired this round
  //   chat    the last lines of the chat as plain text, oldest first
  //   people  the player list's names, row by row
  //   box     the text of each message box or notice shown
  std::string StateLine() const;

 private:
  void OnConnection();
  void OnReadable(QLocalSocket* socket);
  // Answers now, or queued behind the input it posted.
  void Run(QLocalSocket* socket, const std::string& line);
  bool ClickStart();
  bool ClickBox(bool ok);

  MainFrame& frame_;
  QLocalServer* server_;
};
