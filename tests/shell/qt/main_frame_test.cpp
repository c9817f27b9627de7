// The main frame's own answers, on a stand-alone application over the made
// assets: the lobby's details of a user in the details dialog beside the
// panes, and the player pane's look item, colours and request popup.

#include "shell/qt/main_frame.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPointer>

#include "client/lobby_link.h"
#include "client/lobby_messages.h"
#include "client/qt/column_list_ctrl.h"
#include "client/screenshot.h"
#include "client/qt/owner_draw_menu.h"
#include "client/qt/popup_notify_dialog.h"
#include "shell/qt/hook_game_skin_manager.h"
#include "client/qt/table_pane_view.h"
#include "client/skin/qt/skin_engine.h"
#include "platform/messaging.h"
#include "platform/path.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/ui_thread_loop.h"
#include "shell/hook_game_app.h"
#include "shell/qt/player_details_dialog.h"
#include "shell/qt/operate_bar.h"
#include "shell/chat/qt/chat_view.h"
#include "shell/qt/player_view.h"
#include "tests/client/qt/qt_test_support.h"
#include "tests/platform/fake_desktop.h"
#include "tests/platform/scratch_dir.h"

namespace {

// Shows the complete main window over a stand-alone application, so the tests can use real
// positions and pixels.
class MainFrameTest : public ::testing::Test {
 protected:
  MainFrameTest() {
    frame.resize(1024, 768);
    frame.show();
    // Lets Qt deliver the show and resize events, so the panes have their places before a test
    // maps coordinates.
    QCoreApplication::processEvents();
  }

  // Writes straight into the application's slot without telling the panes. A test that needs the
  // row in the player list must call OnGameEntered afterwards.
  PlayerRecord& Seat(int chair, int32_t userId, const char* name) {
    PlayerRecord& r = app.PlayerSlot(chair);
    r.UserId = userId;
    r.Chair = chair;
    SetRecordText(r.UserName, name);
    return r;
  }

  // Takes the lobby's route: the record is written in wire form and posted as WM_COPYDATA, and the
  // payload moves into the message. Posting only queues it, so the queue is run until idle and the
  // frame has handled it on return.
  void LobbyDetails(const PlayerRecord& record) {
    auto payload = std::make_unique<LobbyCopyData>();
    payload->kind = LOBBY_CD_USER_DETAILS;
    payload->data.resize(WireSize<PlayerRecord>());
    WriteRecord(record, std::span(payload->data));
    platform::PostMessage(frame.Frame().handle(), WM_COPYDATA, 0, 0, std::move(payload));
    loop.queue().RunUntilIdle();
  }

  // The order of these fields matters: the QApplication has to exist before any widget, and the
  // frame, built on app, engine and skins, comes last and so is destroyed first.
  QApplication& qtApp = TestApp();
  platform::UiThreadLoop loop;
  platform::ScopedProgramDir programDir{platform::NativePath(HG_PROGRAM_DIR)};
  HookGameApp app{true, 768};
  SkinEngine engine;
  HookGameSkinManager skins{engine, app.GetGameIniPath()};
  MainFrame frame{app, engine, skins, nullptr};
};

TEST_F(MainFrameTest, TheLobbysDetailsShowInOneDialogLeftOfThePlayerPaneAtTheGamePanesTop) {
  Seat(2, 7003, "淘金女");
  PlayerRecord looker;
  looker.UserId = 8001;
  looker.LookerOn = 1;
  looker.Chair = 2;
  SetRecordText(looker.UserName, "看客");
  // This text must not show up: the dialog takes the name from the seat at the looker-on's chair,
  // here chair 2.
  SetRecordText(looker.WatchedName, "lobby's own text");
  LobbyDetails(looker);

  PlayerDetailsDialog* dialog = frame.Details();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->ItemText(1040), platform::ToQString("看客"));
  EXPECT_EQ(dialog->ItemText(1056), platform::ToQString("淘金女")) << "a looker-on's watched player by chair";
  const QPoint players = frame.PlayerPane().mapToGlobal(QPoint(0, 0));
  const QPoint game = frame.GamePane().mapToGlobal(QPoint(0, 0));
  // QRect::right() is the last pixel inside the rectangle, so one more is its outer edge, which
  // lies 5 pixels left of the player pane.
  EXPECT_EQ(dialog->frameGeometry().right() + 1, players.x() - 5);
  EXPECT_EQ(dialog->frameGeometry().top(), game.y());
  EXPECT_EQ(dialog->size(), QSize(PlayerDetailsDialog::kWidth, PlayerDetailsDialog::kHeight));
  // The frame with the dialog drawn where it stands, for a person to look at.
  QImage picture = frame.grab().toImage();
  // The dialog is a window of its own and not part of the frame's grab, so it is painted in at its
  // offset from the frame.
  QPainter(&picture).drawPixmap(dialog->mapToGlobal(QPoint(0, 0)) - frame.mapToGlobal(QPoint(0, 0)), dialog->grab());
  SaveShot(picture, "main_frame_with_details");

  // A watched chair outside the table has no name.
  looker.Chair = 99;
  LobbyDetails(looker);
  // Chair 99 gives an empty line and does not fall back to the text the lobby sent.
  EXPECT_EQ(dialog->ItemText(1056), QString());

  // Hidden, then a seated player's details: the same dialog again, and the
  // watched line is the record's own.
  dialog->hide();
  // A copy, so clearing its watched name leaves the seat itself unchanged.
  PlayerRecord seated = app.PlayerSlot(2);
  SetRecordText(seated.WatchedName, "");
  LobbyDetails(seated);
  EXPECT_EQ(frame.Details(), dialog);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->ItemText(1040), platform::ToQString("淘金女"));
  EXPECT_EQ(dialog->ItemText(1056), QString());
}

// Adds one seated player, 7001, and one looker-on, 8001. OnGameEntered comes last because it fills
// the list from the slots as they are then.
class PlayerPaneTest : public MainFrameTest {
 protected:
  PlayerPaneTest() {
    Seat(0, 7001, "老矿工");
    PlayerRecord& looker = app.LookerSlot(0);
    looker.UserId = 8001;
    looker.LookerOn = 1;
    SetRecordText(looker.UserName, "看客");
    frame.PlayerPane().OnGameEntered();
  }
  int RowOf(int32_t userId) { return frame.PlayerPane().List().FindItemByData(userId); }
  // Item 32782 of the menu shown for the row.
  std::pair<QString, bool> LookItem(int row) {
    OwnerDrawMenu menu;
    frame.PlayerPane().BuildContextMenu(row, menu);
    int at = -1;
    // The command may sit in a submenu, so the search returns the menu that holds it and sets the
    // position there. If it is not found, the empty text and false match no expectation.
    OwnerDrawMenu* holder = menu.FindCommand(kCmdAllowLook, &at);
    if (holder == nullptr) return {};
    return {holder->Item(at).text, holder->Item(at).IsDisabled()};
  }
};

TEST_F(PlayerPaneTest, TheLookItemNamesALookerOnButIsAlwaysDisabled) {
  EXPECT_EQ(LookItem(RowOf(8001)), std::make_pair(platform::ToQString("允许看客看牌"), true));
  EXPECT_EQ(LookItem(RowOf(7001)), std::make_pair(platform::ToQString("允许看牌"), true)) << "the menu's own text";
}

TEST_F(PlayerPaneTest, PlayersShowTheApplicationsPortraits) {
  app.LoadPlayerPortraits();
  // The list was filled before the portraits were loaded, so it is filled again to give the rows
  // their images.
  frame.PlayerPane().OnGameEntered();
  const int row = RowOf(7001);
  ASSERT_GE(row, 0);
  EXPECT_GE(frame.PlayerPane().List().List().RowAt(row).image, 0);
  EXPECT_GE(frame.PlayerPane().List().visualRect(frame.PlayerPane().List().model()->index(row, 0)).height(), 32)
      << "rows as high as the 32-pixel portraits";
}

TEST_F(PlayerPaneTest, TheListOnTheGamesGreen) {
  const QImage shot = frame.PlayerPane().grab().toImage();
  const QWidget* viewport = frame.PlayerPane().List().viewport();
  // Halfway across and 4 pixels above the viewport's bottom edge, below the two rows, where only
  // the list's background shows.
  const QPoint belowRows = viewport->mapTo(&frame.PlayerPane(), QPoint(viewport->width() / 2, viewport->height() - 4));
  EXPECT_EQ(PixelColorRef(shot, belowRows.x(), belowRows.y()), PlayerView::kListColour);
}

TEST_F(PlayerPaneTest, TheRequestPopupRisesOverTheMainWindowsBottomRightCorner) {
  frame.PlayerPane().ShowRequestPopup(8001);
  // A QPointer turns null when the popup is deleted, which lets the waits below notice its end
  // without touching a dead object.
  QPointer<PlayerRequestPopup> popup = frame.PlayerPane().findChild<PlayerRequestPopup*>();
  ASSERT_FALSE(popup.isNull());
  // The popup slides up step by step, so its geometry is compared only once all 80 pixels are
  // showing.
  RunUntil([&] { return popup && popup->Slide()->ShownHeight() == 80; }, 3000);
  ASSERT_FALSE(popup.isNull());
  const QRect main = frame.frameGeometry();
  // The popup is 160 by 80, so offsets of 170 and 90 leave a 10-pixel gap to the frame's right and
  // bottom edges.
  EXPECT_EQ(popup->geometry(), QRect(main.right() + 1 - 170, main.bottom() + 1 - 90, 160, 80));
  EXPECT_EQ(popup->NameText(), platform::ToQString("看客"));
  popup->Answer(true);
  loop.queue().RunUntilIdle();
  RunUntil([&] { return popup.isNull(); }, 4000);
  EXPECT_TRUE(popup.isNull()) << "the answer ignored, the popup sinks away";
}

// Notes the override cursor while an address opens.
class CursorDesktop : public FakeDesktop {
 public:
  bool OpenUrl(std::string_view url) override {
    // Read before the call is passed on, while the caller's cursor is still set; no override
    // cursor is noted as the arrow.
    const QCursor* cursor = QGuiApplication::overrideCursor();
    shapes.push_back(cursor != nullptr ? cursor->shape() : Qt::ArrowCursor);
    return FakeDesktop::OpenUrl(url);
  }
  std::vector<Qt::CursorShape> shapes;
};

TEST_F(MainFrameTest, TheRulesPageOpensUnderTheWaitCursor) {
  // It is handed to nobody: constructing it is enough for the opened address to arrive here, so it
  // must stand before the command.
  CursorDesktop desktop;
  frame.OnCommand(OperateBar::kRules);
  EXPECT_EQ(desktop.opened, std::vector<std::string>{app.GetSiteAddress() + "rules/mkvt.html"});
  EXPECT_EQ(desktop.shapes, std::vector<Qt::CursorShape>{Qt::WaitCursor});
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "and the cursor is back";
}

TEST_F(MainFrameTest, TheGameBringsTheWindowBackMaximised) {
  frame.showMinimized();
  QCoreApplication::processEvents();
  app.BringMainWindowToFront();
  QCoreApplication::processEvents();
  EXPECT_TRUE(frame.isVisible());
  // Masking both bits proves that the minimised state is gone as well as that the maximised one is
  // set, and ignores other bits such as the active one.
  EXPECT_EQ(frame.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), Qt::WindowMaximized);
}

TEST_F(MainFrameTest, AScreenshotHoldsTheMainWindowOnlyTheRightWayUp) {
  platform_test::ScratchDir dir;
  const std::string path = dir.path() + "shot.jpg";
  ASSERT_TRUE(SaveScreenshotJpeg(path, 95));
  const QImage saved(QString::fromStdString(path));
  const QImage window = frame.grab().toImage();
  ASSERT_EQ(saved.size(), window.size());
  // The dark game pane at the top left, the white chat at the bottom right.
  const QPoint game = frame.GamePane().mapTo(&frame, QPoint(20, 20));
  const QPoint chat = frame.Chat()->mapTo(&frame, QPoint(20, 20));
  for (const QPoint at : {game, chat}) {
    const QColor a = saved.pixelColor(at), b = window.pixelColor(at);
    // JPEG loses some colour accuracy, so each channel may differ by up to 24.
    EXPECT_NEAR(a.red(), b.red(), 24) << at.x() << "," << at.y();
    EXPECT_NEAR(a.green(), b.green(), 24);
    EXPECT_NEAR(a.blue(), b.blue(), 24);
  }
  // Keeps the comparison meaningful: were the two points alike in brightness, a picture saved
  // upside down could pass it too.
  EXPECT_GT(qAbs(window.pixelColor(game).lightness() - window.pixelColor(chat).lightness()), 100);
}

}  // namespace
