// The hookgame program alone: it starts on the made assets, shows the whole
// main window at the screen's size, plays a round begun by a click on the
// start button with a shot fired from the keyboard, all as input posted to
// the window (the keys reach the game pane without a click on it, and the
// chat input once it is clicked), and ends with status 0 when its window is closed.

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "shell/qt/player_view.h"
#include "client/qt/skin_splitter_wnd.h"
#include "client/qt/column_list_ctrl.h"
#include "client/qt/table_pane_view.h"
#include "engine/core/entity.h"
#include "engine/resource/resource_manager.h"
#include "engine/ui/button_image.h"
#include "game/scene/hook_game.h"
#include "game/scene/miner_seat.h"
#include "game/scene/swing_hook.h"
#include "platform/path.h"
#include "platform/qt/qt_text.h"
#include "shell/hook_game_app.h"
#include "shell/main_frame_layout.h"
#include "shell/qt/hookgame_program.h"
#include "shell/qt/main_frame.h"
#include "shell/qt/operate_bar.h"
#include "shell/chat/qt/chat_view.h"
#include "shell/qt/score_board_view.h"
#include "shell/qt/test_control.h"
#include "tests/client/qt/qt_test_support.h"
#include "tests/shell/qt/main_window_pixels.h"
#include "tests/platform/scratch_dir.h"

namespace {

struct Screen {
  int width, height;
};

SwingHook& OwnHook(MainFrame& window) { return *window.App().Game().Seats().Seat(0)->Hook(); }

// Runs steps one after another on the Qt loop, each polled every 20 ms
// until it says it is done, and fails the test when one takes over 10 s.
class Driver {
 public:
  using Step = std::function<bool()>;
  explicit Driver(std::vector<Step> steps) : steps_(std::move(steps)) {}
  void Start() {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    timer_.start();
  }
  size_t Done() const { return next_; }

 private:
  void Tick() {
    if (next_ >= steps_.size()) return timer_.stop();
    if (steps_[next_]()) {
      ++next_;
      ticks_ = 0;
    } else if (++ticks_ > 500) {
      ADD_FAILURE() << "step " << next_ << " did not finish";
      timer_.stop();
      QApplication::exit(1);
    }
  }
  std::vector<Step> steps_;
  size_t next_ = 0;
  int ticks_ = 0;
  QTimer timer_;
};

// The offscreen platform with one screen of that size, described in `dir`.
void UseScreen(const platform_test::ScratchDir& dir, Screen screen) {
  const std::string config = dir.path() + "screen.json";
  std::ofstream(config) << "{\"screens\":[{\"name\":\"s\",\"x\":0,\"y\":0,\"width\":" << screen.width
                        << ",\"height\":" << screen.height << ",\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":1}]}";
  setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
}

class HookGameProgram : public ::testing::TestWithParam<Screen> {};

TEST_P(HookGameProgram, PlaysAStandaloneRoundThroughItsWindowAndEndsWithZero) {
  const Screen screen = GetParam();
  platform_test::ScratchDir dir;
  UseScreen(dir, screen);
  platform::ScopedProgramDir programDir{platform::NativePath(HG_PROGRAM_DIR)};

  bool roundRan = false;
  std::string typed;
  MainWindowShot shot{.screenWidth = screen.width,
                      .smallScreen = screen.height <= 600,
                      .skinFolder = std::string(HG_PROGRAM_DIR) + "skins/skin1/"};
  std::unique_ptr<Driver> driver;
  char name[] = "hookgame", flag[] = "--standalone";
  char* argv[] = {name, flag, nullptr};
  GameScene* scene = nullptr;
  MainFrame* window = nullptr;
  int paneLeft = 0, paneWidth = 0, rightLeft = 0, chatHeight = 0, chatWidth = 0;
  std::vector<int> rightHeights;
  QRect input, send;  // in the chat pane
  std::vector<QRect> icons;  // the bar's four icon buttons, in the chat pane
  uint32_t barPicture = 0, packBarPicture = 0;  // under the chat's buttons; the chat pack's own
  std::vector<std::pair<QString, bool>> playerRows;  // name, bold
  std::vector<bool> rowPortraits;
  const int status = RunHookGame(2, argv, [&](MainFrame& shown) {
    window = &shown;
    driver = std::make_unique<Driver>(std::vector<Driver::Step>{
        // Each step reads the frame through `window`, which outlives the steps.
        [&] {
          // The game pane lays its scene out once shown at its size.
          scene = dynamic_cast<GameScene*>(window->GamePane().Host().GetGame());
          return scene != nullptr && scene->StartButton() != nullptr && scene->StartButton()->IsVisible();
        },
        [&, ticks = 0]() mutable { return ++ticks > 25; },  // half a second of frames drawn
        [&] {
          paneLeft = window->GamePane().mapTo(window, QPoint(0, 0)).x();
          paneWidth = window->GamePane().width();
          rightHeights = {window->Operate().height(), window->ScoreBoard().height(), window->PlayerPane().height()};
          rightLeft = window->Operate().mapTo(window, QPoint(0, 0)).x();
          chatHeight = window->Chat()->height();
          chatWidth = window->Chat()->width();
          input = window->Chat()->Input().geometry();
          const auto barRect = [&](ChatBarCommand command) {
            ImageButton* button = window->Chat()->ButtonScene().GetButton(command);
            const Entity* face = button != nullptr ? button->GetPicture() : nullptr;
            return face == nullptr ? QRect() : QRect(face->GetLeft(), chatHeight - ChatView::kBarHeight + face->GetTop(),
                                                     face->GetWidth(), face->GetHeight());
          };
          send = barRect(kChatBarSend);
          barPicture = window->Chat()->ButtonScene().GetBackgroundPicture();
          packBarPicture = GetResourceManager().FindImageRecord("lq聊天框皮肤");
          for (ChatBarCommand command : {kChatBarFaces, kChatBarClear, kChatBarScreenshot, kChatBarComplaint})
            icons.push_back(barRect(command));
          const QAbstractItemModel& players = window->PlayerPane().List().Model();
          for (int row = 0; row < players.rowCount(); ++row) {
            const QModelIndex cell = players.index(row, 0);
            playerRows.emplace_back(cell.data().toString(), cell.data(Qt::FontRole).value<QFont>().bold());
            rowPortraits.push_back(!cell.data(Qt::DecorationRole).value<QPixmap>().isNull());
          }
          shot.image = window->grab().toImage();
          shot.outerSplitter = window->Outer().mapTo(window, QPoint(0, 0));
          SaveShot(shot.image, ("main_window_" + std::to_string(screen.width) + "x" + std::to_string(screen.height)).c_str());
          Entity* picture = scene->StartButton()->GetPicture();
          PostClick(window->GamePane(), QPointF(picture->GetX(), picture->GetY()));
          return true;
        },
        [&] { return scene->IsRoundRunning(); },
        // Once the hook swings, a shot with the down arrow, given to the main
        // window as the keyboard gives it: it goes to the widget with the focus.
        [&] { return OwnHook(*window).IsSwinging(); },
        [&] {
          QTest::keyClick(window->windowHandle(), Qt::Key_Down);
          return true;
        },
        [&] {
          roundRan = OwnHook(*window).IsMoving();
          return roundRan;
        },
        // A click on the chat input, and what is typed then goes there.
        [&] {
          QTest::mouseClick(window->Chat()->Input().lineEdit(), Qt::LeftButton);
          for (const char c : {'h', 'i'}) QTest::keyClick(window->windowHandle(), c);
          typed = platform::FromQString(window->Chat()->Input().currentText());
          return true;
        },
        [&] {
          window->close();
          return true;
        },
    });
    driver->Start();
  });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(roundRan) << "the down arrow given to the main window fires the own hook";
  EXPECT_EQ(typed, "hi");
  ASSERT_FALSE(shot.image.isNull());
  ExpectMainWindowPixels(shot);
  // The game pane at its width, then the 5-pixel bar, then the right column;
  // each pane covers its cell's one-pixel border on every side.
  const int gameWidth = GetTableViewWidth(screen.width, screen.height <= 600);
  EXPECT_EQ(paneWidth, gameWidth + 2);
  EXPECT_EQ(rightHeights, (std::vector<int>{52, 149, 170}));
  EXPECT_GT(chatHeight, 200);
  // The chat's input and its send button side by side on the bar's lower
  // row, the button whole inside the pane.
  ASSERT_FALSE(send.isEmpty());
  EXPECT_FALSE(input.intersects(send)) << "input " << input.x() << "," << input.width() << " send " << send.x();
  EXPECT_LT(input.right(), send.left());
  EXPECT_TRUE(send.top() <= input.bottom() && input.top() <= send.bottom()) << "one row";
  EXPECT_LE(send.right(), chatWidth - 1);
  EXPECT_LE(send.bottom(), chatHeight - 1);
  // The skin's bar picture under the chat's buttons, in place of the pack's.
  EXPECT_NE(barPicture, 0u);
  EXPECT_NE(barPicture, packBarPicture);
  // The icon buttons stand above the input's row, each whole inside the pane.
  ASSERT_EQ(icons.size(), 4u);
  for (const QRect& icon : icons) {
    ASSERT_FALSE(icon.isEmpty());
    EXPECT_FALSE(icon.intersects(input)) << "icon at " << icon.x() << "," << icon.y() << " over the input";
    EXPECT_GE(icon.top(), chatHeight - ChatView::kBarHeight);
  }
  // Alone, the list holds the own player, in bold.
  EXPECT_EQ(playerRows, (std::vector<std::pair<QString, bool>>{{platform::ToQString("我"), true}}));
  EXPECT_EQ(rowPortraits, std::vector<bool>{true}) << "the own row shows its portrait";
  // The right column starts right after the 5-pixel bar.
  EXPECT_EQ(rightLeft, paneLeft + paneWidth + SkinSplitterWnd::kBarSize);
}

// The chat's slash commands reach the running game: "/Killer3000" switches
// its auto-play on and off again, and the engine's "/endgame" closes the
// window the normal way, so the program ends with 0.
TEST(HookGameProgramChat, SlashCommandsTypedIntoTheChatReachTheGame) {
  platform_test::ScratchDir dir;
  UseScreen(dir, Screen{1024, 768});
  platform::ScopedProgramDir programDir{platform::NativePath(HG_PROGRAM_DIR)};
  std::unique_ptr<Driver> driver;
  char name[] = "hookgame", flag[] = "--standalone";
  char* argv[] = {name, flag, nullptr};
  MainFrame* window = nullptr;
  std::vector<bool> autoPlay;
  std::string inputAfter = "unread";
  const int status = RunHookGame(2, argv, [&](MainFrame& shown) {
    window = &shown;
    RoundFlow& round = window->App().Game().Round();
    driver = std::make_unique<Driver>(std::vector<Driver::Step>{
        [&] { return window->Chat()->Input().isVisible() && window->App().Scene().IsInitialised(); },
        [&] {
          PostTypedLine(*window->Chat()->Input().lineEdit(), QStringLiteral("/Killer3000"));
          return true;
        },
        [&] {
          if (!round.IsAutoPlay()) return false;
          autoPlay.push_back(true);
          inputAfter = platform::FromQString(window->Chat()->Input().currentText());
          PostTypedLine(*window->Chat()->Input().lineEdit(), QStringLiteral("/Killer3000"));
          return true;
        },
        [&] {
          if (round.IsAutoPlay()) return false;
          autoPlay.push_back(false);
          PostTypedLine(*window->Chat()->Input().lineEdit(), QStringLiteral("/endgame"));
          return true;
        },
    });
    driver->Start();
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(autoPlay, (std::vector<bool>{true, false}));
  EXPECT_EQ(inputAfter, "") << "a command is never left in the input or sent as chat";
}

INSTANTIATE_TEST_SUITE_P(Screens, HookGameProgram, ::testing::Values(Screen{1024, 768}, Screen{1366, 768}),
                         [](const ::testing::TestParamInfo<Screen>& screen) {
                           return std::to_string(screen.param.width) + "x" + std::to_string(screen.param.height);
                         });

}  // namespace
