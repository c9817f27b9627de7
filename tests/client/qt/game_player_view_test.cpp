/*
 * Drives the player list through a fixture with three seated players and one looker-on, so rows 0
 * to 2 are the chairs and row 3 is the looker-on. The fixture fills the app's records first and
 * then tells the view that the game was entered. The tests build the context menu for chosen rows,
 * send context menu events straight to the handler, or read the list's model and draw it in a
 * skin. A recording subclass stands between the handler and a real popup menu, which would
 * otherwise wait for a user.
 */
#include "client/qt/game_player_view.h"

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QHeaderView>

#include "client/qt/column_list_ctrl.h"
#include "client/qt/owner_draw_menu.h"
#include "client/qt/portrait_lists.h"
#include "client/skin/qt/skin_engine.h"
#include "client/system_colors.h"
#include "platform/qt/qt_text.h"
#include "tests/client/notify_fixtures.h"
#include "tests/client/qt/asset_skins.h"
#include "tests/client/qt/qt_test_support.h"

namespace {

using clienttest::NotifyTestApp;

// The host calls do nothing here, because the tests look at the view and its menus and not at what
// the frame does with a request.
class NoFrame : public PlayerListHost {
 public:
  void SetChatInput(const std::string&) override {}
  void RequestUserDetails(int32_t) override {}
  void ShowCallNotice(std::span<const uint8_t>) override {}
  platform::Rect MainWindowRect() const override { return {}; }
  void ShowRequestPopup(int32_t, const RequestPopupPlacement&) override {}
};

// Records the menus it would show instead of showing them.
class MenuRecordingView : public GamePlayerView {
 public:
  using GamePlayerView::GamePlayerView;
  using GamePlayerView::contextMenuEvent;
  // Counting the calls lets a test prove that an event showed no menu: shownRow alone would keep
  // the row of the previous one.
  void ShowContextMenu(int row, QPoint at) override {
    shownRow = row;
    shownAt = at;
    ++shown;
  }
  int shown = 0;
  int shownRow = -1;
  QPoint shownAt;
};

class GamePlayerViewTest : public ::testing::Test {
 protected:
  // The records and portraits must be in place before OnGameEntered() is called at the end, since
  // the tests read the rows without filling them again.
  GamePlayerViewTest() {
    SetColorScheme(ClassicColorScheme());
    app.SetPortraitImageLists(&portraits);
    Seat(0, 7001, "老矿工", "金手指", 3);
    Seat(1, NotifyTestApp::kOwnId, "我自己", "", 4);
    Seat(2, 7003, "淘金女", "", 5);
    PlayerRecord& looker = app.LookerSlot(0);
    looker.UserId = 8001;
    looker.LookerOn = 1;
    looker.Chair = 0;
    SetRecordText(looker.UserName, "看客");
    app.LoadPlayerPortraits();
    view.resize(440, 168);
    view.OnGameEntered();
  }

  // The figures follow from the chair, so each row has its own: chair 0 gets score 100 and silver
  // 20, chair 2 gets score 300 and silver 22.
  void Seat(int chair, int32_t id, const char* name, const char* nick, int portrait) {
    PlayerRecord& r = app.Seat(chair, id, name, nick);
    r.PortraitId = portrait;
    r.Score = 100 * (chair + 1);
    r.Silver = 20 + chair;
    SetRecordText(r.LevelName, "长工");
  }

  // The position is in the view's coordinates, not the list's, so callers map a row's rectangle
  // first. Calling the handler directly also means that the click selects no row.
  void RightClick(QPoint inView) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, inView, view.mapToGlobal(inView));
    view.contextMenuEvent(&event);
  }

  // Members are built in this order: the QApplication must exist before any widget, and the view
  // comes last because it takes the app, the frame and the portraits.
  QApplication& qtApp = TestApp();
  NotifyTestApp app{1};
  PortraitLists portraits;
  NoFrame frame;
  MenuRecordingView view{app, frame, &portraits};
};

TEST_F(GamePlayerViewTest, ContextMenuShowsTheRowsFiguresAndItsRules) {
  struct Case {
    int row;
    bool silverFirst;
    std::vector<uint32_t> commands;
    bool callEnabled;
  };
  // A 0 stands for a separator. Silver first moves 1904 ahead of 1902 and 1903 within its group
  // and leaves the rest in place.
  const std::vector<uint32_t> plain = {1900, 0, 1901, 0, 1902, 1903, 1904, 0, 32782, 0, 1905};
  const std::vector<uint32_t> silver = {1900, 0, 1901, 0, 1904, 1902, 1903, 0, 32782, 0, 1905};
  // Row 0 is another seated player, who can be called. Row 1 is the user's own and row 3 the
  // looker-on, so 1905 is disabled for both.
  const Case cases[] = {{0, false, plain, true}, {1, false, plain, false}, {3, false, plain, false},
                        {0, true, silver, true}};
  for (const Case& c : cases) {
    // The option is set before the view enters the game again, so each case builds its menu under
    // its own column order.
    app.SetRoomOptions(c.silverFirst ? RoomInfo::kSilverFirstColumns : 0);
    view.OnGameEntered();
    OwnerDrawMenu menu;
    view.BuildContextMenu(c.row, menu);
    const OwnerDrawMenu& popup = *menu.GetSubMenu(0);
    std::vector<uint32_t> commands;
    for (int i = 0; i < popup.ItemCount(); ++i) commands.push_back(popup.Item(i).command);
    EXPECT_EQ(commands, c.commands) << c.row;
    int at = -1;
    const_cast<OwnerDrawMenu&>(popup).FindCommand(1905, &at);
    EXPECT_EQ(!popup.Item(at).IsDisabled(), c.callEnabled) << c.row;
    EXPECT_EQ(popup.DefaultItem(), 1901u);
  }
  // The last case left silver first switched on, so index 4 is 1904 with the silver of chair 0,
  // index 5 the level and index 6 the score.
  OwnerDrawMenu menu;
  view.BuildContextMenu(0, menu);
  const OwnerDrawMenu& popup = *menu.GetSubMenu(0);
  EXPECT_EQ(popup.Item(0).text, QStringLiteral("老矿工[金手指]"));
  ASSERT_NE(popup.Item(0).Icon(), nullptr);
  EXPECT_EQ(popup.Item(0).Icon()->size(), QSize(16, 16));
  EXPECT_EQ(popup.Item(4).text, QStringLiteral("银子：20两"));
  EXPECT_EQ(popup.Item(5).text, QStringLiteral("级别：长工"));
  EXPECT_EQ(popup.Item(6).text, QStringLiteral("积分：100分"));
}

TEST_F(GamePlayerViewTest, RightClicksOnTheHeaderOrBelowTheRowsShowNoMenu) {
  // The view has to be shown and its events handled before the header height and the row
  // rectangles can be relied on as click positions.
  view.show();
  QApplication::processEvents();
  ColumnListCtrl& list = view.List();
  RightClick(QPoint(20, list.horizontalHeader()->height() / 2));
  EXPECT_EQ(view.shown, 0);
  // visualRect() answers in viewport coordinates, which lie below the header, so the point is
  // mapped to the view before it is used.
  const QRect second = list.visualRect(list.model()->index(1, 0));
  const QPoint onSecond = list.viewport()->mapTo(&view, second.center());
  RightClick(onSecond);
  EXPECT_EQ(view.shown, 1);
  EXPECT_EQ(view.shownRow, 1);
  EXPECT_EQ(view.LastUserId(), NotifyTestApp::kOwnId);
  const QRect last = list.visualRect(list.model()->index(3, 0));
  // Five pixels under row 3, the last one, is still inside the list but on no row, so the count
  // stays at 1.
  RightClick(list.viewport()->mapTo(&view, QPoint(10, last.bottom() + 5)));
  EXPECT_EQ(view.shown, 1);

  // The keyboard's menu key: nothing without a selection, else at the row.
  QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(-1, -1), QPoint(-1, -1));
  view.contextMenuEvent(&key);
  EXPECT_EQ(view.shown, 1);
  list.selectRow(2);
  view.contextMenuEvent(&key);
  EXPECT_EQ(view.shown, 2);
  EXPECT_EQ(view.shownRow, 2);
  EXPECT_EQ(view.LastUserId(), 7003);
  const QRect third = list.visualRect(list.model()->index(2, 0));
  // The recorded point is global, so it is mapped back to the viewport; its height must be the
  // middle of the selected row.
  EXPECT_EQ(list.viewport()->mapFromGlobal(view.shownAt).y(), third.center().y());
}

TEST_F(GamePlayerViewTest, OwnRowIsBoldAndPlayersShowPortraitsInASkin) {
  SkinEngine engine;
  ASSERT_EQ(engine.LoadSkin(AssetSkinIni("skin1"), 1), 1);
  ColumnListCtrl& list = view.List();
  EXPECT_TRUE(list.model()->index(1, 0).data(Qt::FontRole).value<QFont>().bold());
  EXPECT_FALSE(list.model()->index(0, 0).data(Qt::FontRole).value<QFont>().bold());
  EXPECT_FALSE(list.model()->index(0, 0).data(Qt::DecorationRole).isNull());
  EXPECT_TRUE(list.model()->index(3, 0).data(Qt::DecorationRole).isNull());  // the looker-on
  // Column 4 of the looker-on's row names the player being watched: the looker's Chair is 0, where
  // this player sits.
  EXPECT_EQ(list.model()->index(3, 4).data().toString(), QStringLiteral("老矿工"));
  list.selectRow(2);
  view.show();
  QApplication::processEvents();
  const QImage shot = view.grab().toImage();
  SaveShot(shot, "player_list_skin");
  // Rows are as high as the 32-pixel portraits.
  EXPECT_GE(list.rowHeight(0), 32);
  // The view belongs to the fixture and outlives the local engine, so the skin is taken off while
  // the engine still exists.
  engine.RemoveSkin();
}

}  // namespace
