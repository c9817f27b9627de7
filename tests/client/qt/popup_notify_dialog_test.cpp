/*
 * Runs notification popups through their real timers: they slide up, hold, and sink when closed,
 * deleting themselves at the end. Waiting is done by running events until a condition holds or a
 * time limit passes. The request popup adds a player's name and portrait and posts the user's
 * answer to an owner, played here by a target that records what it receives.
 */
#include "client/qt/popup_notify_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>

#include "client/client_startup_services.h"
#include "client/game_client_app.h"
#include "client/qt/hyperlink_static.h"
#include "platform/path.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/ui_thread_loop.h"
#include "tests/client/qt/qt_test_support.h"
#include "tests/platform/message_test_support.h"

namespace {

TEST(PopupNotifyDialogTest, RisesToTheBaselineStaysAndSinksAwayAndTheNextOneStandsFurtherLeft) {
  TestApp();
  // The dialog deletes itself once it has sunk away. QPointer turns null then, so the wait can see
  // the end without touching a dead object.
  QPointer<PopupNotifyDialog> first = new PopupNotifyDialog;
  first->SetColors(0xFFFFFF, 0x808000);
  first->SetHoldSeconds(30);
  first->Show(nullptr);
  auto* second = new PopupNotifyDialog;
  // The place is settled when the dialog is made, before any Show(). This one is never shown, so
  // it has to be deleted by hand.
  EXPECT_EQ(second->Left(), first->Left() - 10);
  delete second;

  RunUntil([&] { return first && first->Slide()->ShownHeight() == PopupNotifyDialog::kHeight; }, 3000);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->height(), PopupNotifyDialog::kHeight);
  const QImage shot = first->grab().toImage();
  SaveShot(shot, "popup_notify_dialog");
  // Upper half plain colour B (teal), the bottom row faded near colour A (white).
  EXPECT_EQ(PixelColorRef(shot, 100, 10), 0x808000u);
  EXPECT_GT(qRed(shot.pixel(100, PopupNotifyDialog::kHeight - 1)), 230);
  first->StartClose();
  RunUntil([&] { return first.isNull(); }, 5000);
  EXPECT_TRUE(first.isNull());
}

class PopupTestApp : public GameClientApp {
 public:
  PopupTestApp() : GameClientApp("hook", 21327, 3, 7) {
    // The popup gets just the user id, so the record must be in the app before the popup looks up
    // its name.
    PlayerRecord& r = LookerSlot(0);
    r.UserId = 7001;
    SetRecordText(r.UserName, "旁观者");
    SetRecordText(r.NickName, "小王");
  }
};

TEST(PopupNotifyDialogTest, ARequestPopupPostsItsAnswerOnceToItsOwner) {
  TestApp();
  platform::UiThreadLoop loop;
  PopupTestApp app;
  platform_test::RecordingTarget owner(loop.queue());
  // The program's own default portrait, as the asset maker makes it.
  platform::ScopedProgramDir program{platform::NativePath(HG_PROGRAM_DIR "/")};
  // The program directory is set before this because the popup loads its default portrait from
  // there.
  QPointer<PlayerRequestPopup> popup = new PlayerRequestPopup(app, owner.handle(), 7001);
  EXPECT_EQ(popup->NameText(), platform::ToQString("旁观者[小王]"));
  EXPECT_TRUE(popup->ShowsDefaultPortrait());
  popup->SetColors(0xFFFFFF, 0x808000);
  popup->SetHoldSeconds(30);
  popup->Show(nullptr);
  RunUntil([&] { return popup->Slide()->ShownHeight() == PopupNotifyDialog::kHeight; }, 3000);
  const QImage shot = popup->grab().toImage();
  SaveShot(shot, "player_request_popup");
  const QImage resource(QString::fromStdString(std::string(HG_PROGRAM_DIR) + "/res/162.bmp"));
  ASSERT_FALSE(resource.isNull());
  // The portrait's corner is at (12, 14), so its pixel (16, 16) is compared with the same pixel of
  // the bitmap.
  EXPECT_EQ(shot.pixelColor(12 + 16, 14 + 16), resource.pixelColor(16, 16));  // the portrait's place
  popup->Answer(true);
  // The first answer stands: a second one must neither post again nor change the yes, which
  // arrives as 1 with user 7001.
  popup->Answer(false);
  // The answer is posted, not delivered directly, so the owner receives it when the queue runs.
  loop.queue().RunUntilIdle();
  ASSERT_EQ(owner.received.size(), 1u);
  EXPECT_EQ(owner.received[0], (platform_test::Received{UM_REQUEST_ANSWER, 7001, 1}));
  // Answered, it sinks away at once instead of waiting out its hold.
  RunUntil([&] { return popup.isNull(); }, 4000);
  EXPECT_TRUE(popup.isNull());
}

}  // namespace
