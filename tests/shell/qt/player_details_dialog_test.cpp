// The player-details dialog: the record's texts and portrait, its links and
// Escape, and its place beside the main frame's panes for the lobby's answer.

#include "shell/qt/player_details_dialog.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>

#include <filesystem>
#include <fstream>

#include "client/lobby_paths.h"
#include "client/qt/hyperlink_static.h"
#include "platform/path.h"
#include "platform/qt/qt_text.h"
#include "shell/hook_game_app.h"
#include "tests/client/qt/qt_test_support.h"
#include "tests/platform/scratch_dir.h"

namespace {

// The lobby of a scratch folder (its portraits under Share\Image\portrait\),
// the program folder the build made (the default portrait "res\151.ico").
class PlayerDetailsDialogTest : public ::testing::Test {
 protected:
  // The ini's ExePath puts the lobby under the scratch folder, and the portrait folder is made
  // here because QImage::save does not create folders. The members, dialog included, are built
  // before this body runs, so only lookups made after construction see the scratch lobby.
  PlayerDetailsDialogTest() {
    std::filesystem::create_directories(dir.path() + "sys");
    std::filesystem::create_directories(PortraitDir());
    OverrideSystemDir(dir.path() + "sys");
    std::ofstream(dir.path() + "sys/kbnr.ini") << "[SYSTEM]\r\nExePath=" << dir.path() << "lobby/lobby.exe\r\n";
  }
  // The override outlives the fixture unless it is taken back, and later tests would then look in
  // a folder that belonged to this one.
  ~PlayerDetailsDialogTest() override { OverrideSystemDir(std::nullopt); }

  std::string PortraitDir() const { return dir.path() + "lobby/Share/Image/portrait/"; }

  // 3 wins and 1 loss make 4 games, which gives the 75.00% and 25.00% expected below. LevelName is
  // deliberately unlike the level text expected in item 1043, so copying it straight from the
  // record would fail the test.
  static PlayerRecord Record() {
    PlayerRecord r;
    r.UserId = 7001;
    r.PortraitId = 12;
    SetRecordText(r.UserName, "老矿工");
    SetRecordText(r.NickName, "金手指");
    SetRecordText(r.LevelName, "长工");
    r.Silver = 250;
    r.Wins = 3;
    r.Losses = 1;
    r.DisconnectCount = 1;
    return r;
  }

  // sendEvent delivers at once, so the link's effect can be checked as soon as this returns. The
  // release carries NoButton as the held buttons, since none is down after it. The point (4, 4)
  // has to lie inside the link.
  static void Click(QWidget& link) {
    const QPointF at(4, 4);
    QMouseEvent press(QEvent::MouseButtonPress, at, link.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, link.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&link, &press);
    QApplication::sendEvent(&link, &release);
  }

  // The application comes first because the dialog needs it, and refreshed comes before the
  // dialog, whose callback writes to it. Destruction runs the other way, so the list outlives the
  // callback.
  QApplication& qtApp = TestApp();
  platform_test::ScratchDir dir;
  platform::ScopedProgramDir programDir{platform::NativePath(HG_PROGRAM_DIR)};
  HookGameApp app{true};
  std::vector<int32_t> refreshed;
  PlayerDetailsDialog dialog{app, [this](int32_t userId) { refreshed.push_back(userId); }};
};

TEST_F(PlayerDetailsDialogTest, ShowsTheRecordWithTheUsersPortraitOnWhite) {
  // A red portrait whose top-left quarter is the mask colour.
  QImage portrait(32, 32, QImage::Format_RGB32);
  portrait.fill(QColor(200, 0, 0));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) portrait.setPixelColor(x, y, QColor(0, 0x80, 0x80));
  // The name starts with the record's PortraitId, 12. The file has to be there before SetRecord,
  // or the default portrait would be shown.
  ASSERT_TRUE(portrait.save(QString::fromStdString(PortraitDir() + "12_0.bmp"), "BMP"));

  dialog.SetRecord(Record());
  dialog.show();
  EXPECT_FALSE(dialog.ShowsDefaultPortrait());
  EXPECT_EQ(dialog.windowTitle(), platform::ToQString("详细信息"));
  EXPECT_EQ(dialog.ItemText(1040), platform::ToQString("老矿工"));
  EXPECT_EQ(dialog.ItemText(1043), platform::ToQString("合同工"));
  EXPECT_EQ(dialog.ItemText(1044), platform::ToQString("250两"));
  EXPECT_EQ(dialog.ItemText(1048), QStringLiteral("25.00%"));
  EXPECT_EQ(dialog.ItemText(1053), QStringLiteral("75.00%"));
  EXPECT_EQ(dialog.ItemText(1056), QString());

  const QImage shot = dialog.grab().toImage();
  SaveShot(shot, "player_details_dialog");
  const QPoint at = PlayerDetailsDialog::kPortraitAt;
  // The colour is in COLORREF order, blue high and red low, so red 200 reads as 0x0000C8. The
  // offset 20 lies past the 16-pixel masked quarter, and the offset 4 below lies inside it.
  EXPECT_EQ(PixelColorRef(shot, at.x() + 20, at.y() + 20), 0x0000C8u) << "the portrait at (10, 4)";
  EXPECT_EQ(PixelColorRef(shot, at.x() + 4, at.y() + 4), 0xFFFFFFu) << "its mask colour shows the white ground";
  EXPECT_EQ(PixelColorRef(shot, at.x() - 4, at.y() + 20), 0xFFFFFFu);
  EXPECT_EQ(PixelColorRef(shot, at.x() + 20, at.y() + 36), 0xFFFFFFu) << "32 pixels high, no more";
}

TEST_F(PlayerDetailsDialogTest, WithoutThePortraitFileTheProgramsDefaultPortraitShows) {
  // The empty record gives the reference picture; the record with portrait 99, for which no file
  // exists, must then show the same one.
  dialog.SetRecord(PlayerRecord{});
  const QImage noPortrait = dialog.grab().toImage();
  PlayerRecord record = Record();
  record.PortraitId = 99;
  dialog.SetRecord(record);
  EXPECT_TRUE(dialog.ShowsDefaultPortrait());
  const QImage shot = dialog.grab().toImage();
  // Counts the pixels that are not white in the 32 x 32 square at (10, 4), 1024 in all. Without
  // this count, two blank squares would pass the comparison that follows.
  int drawn = 0;
  for (int y = 4; y < 36; ++y)
    for (int x = 10; x < 42; ++x) drawn += PixelColorRef(shot, x, y) != 0xFFFFFFu;
  EXPECT_GT(drawn, 100) << "the default portrait is drawn";
  EXPECT_EQ(shot.copy(10, 4, 32, 32), noPortrait.copy(10, 4, 32, 32)) << "the same for every missing portrait";
}

TEST_F(PlayerDetailsDialogTest, TheLinksAndEscape) {
  dialog.SetRecord(Record());
  dialog.show();
  Click(dialog.RefreshLink());
  EXPECT_EQ(refreshed, (std::vector<int32_t>{7001}));
  EXPECT_TRUE(dialog.isVisible()) << "refreshing keeps it open";
  Click(dialog.CloseLink());
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(refreshed.size(), 1u);

  // The close link has hidden the dialog, so it is shown again to let Escape prove that it hides
  // it too. The result 0 is QDialog::Rejected.
  dialog.show();
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&dialog, &escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), 0);
  EXPECT_EQ(dialog.Record().UserId, 7001) << "hidden, the record stays";
}

}  // namespace
