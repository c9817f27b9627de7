/*
 * Checks the modal countdown box and the free-standing notice: which answer they give, when they
 * close and how they grow with their text. Run blocks in its own event loop, so input for it is
 * queued with a zero timer beforehand. A notice has no such loop and reports through callbacks, so
 * its test pumps events with RunFor.
 */
#include "client/qt/countdown_boxes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include "client/skin/qt/skin_engine.h"
#include "tests/client/qt/qt_test_support.h"
#include "tests/client/skin/qt/test_skin.h"
#include "tests/platform/scratch_dir.h"

namespace {

CountdownBoxSettings Settings(int type, int seconds) {
  CountdownBoxSettings s;
  s.text = "游戏还没有结束，现在退出要扣你分，还要扣你银子。确定退出吗？";
  s.type = static_cast<uint32_t>(type);
  s.seconds = static_cast<uint32_t>(seconds);
  return s;
}

// Deferred deletes are sent explicitly because processEvents does not deliver them when called
// outside a running event loop; an object that ends with deleteLater would otherwise stay alive.
void RunFor(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
}

TEST(CountdownBoxesTest, AnUnansweredBoxAnswersByItselfWhenItsSecondsRunOut) {
  TestApp();
  // The automatic answer is Cancel where the type allows one, as 33 does, and OK for type 0.
  for (auto [type, answer] : {std::pair{33, kBoxCancel}, {0, kBoxOk}}) {
    CountdownMessageBox box(Settings(type, 1), QStringLiteral("Table"), nullptr);
    EXPECT_EQ(box.Run(), answer) << type;
    EXPECT_EQ(box.SecondsLeft(), 0);
  }
}

TEST(CountdownBoxesTest, EnterOrSpaceAnswersOkEvenWithCancelFocused) {
  TestApp();
  for (int key : {Qt::Key_Return, Qt::Key_Space}) {
    CountdownMessageBox box(Settings(33, 10), QStringLiteral("Table"), nullptr);
    // Fires once Run has started its loop. The key goes to the focused Cancel button, so the box
    // has to catch it before the button can take Space as its own click.
    QTimer::singleShot(0, &box, [&box, key] {
      box.CancelButton().setFocus();
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
      QApplication::sendEvent(&box.CancelButton(), &press);
    });
    EXPECT_EQ(box.Run(), kBoxOk);
  }
  // Escape is a Cancel only where Cancel is allowed.
  CountdownMessageBox question(Settings(33, 10), QStringLiteral("Table"), nullptr);
  QTimer::singleShot(0, &question, [&question] { question.reject(); });
  EXPECT_EQ(question.Run(), kBoxCancel);
  CountdownMessageBox info(Settings(0, 2), QStringLiteral("Table"), nullptr);
  // With Cancel not allowed, reject must leave the box open, and Run returns when its two seconds
  // are over.
  QTimer::singleShot(0, &info, [&info] { info.reject(); });
  EXPECT_FALSE(info.CancelButton().isEnabled());
  EXPECT_EQ(info.Run(), kBoxOk);  // only the countdown ends it
}

TEST(CountdownBoxesTest, ANoticeGoesAwayWithEveryAnswerAndOnlyOkOpensItsLink) {
  TestApp();
  for (int answer : {kBoxOk, kBoxCancel}) {
    int gone = 0;
    std::string opened;
    CountdownBoxSettings settings = Settings(65, 30);
    settings.link = "http://localhost/results";
    settings.signLink = true;
    // Not deleted here, since the notice goes away by itself after an answer. Both callbacks write
    // to locals of this iteration, so RunFor has to finish the closing before they go out of
    // scope.
    auto* notice = new CountdownNoticeBox(
        settings, QStringLiteral("Table"), nullptr, [&](const std::string& link, bool sign) { opened = sign ? link : ""; },
        [&] { ++gone; });
    notice->show();
    (answer == kBoxOk ? notice->OkButton() : notice->CancelButton()).click();
    RunFor(50);
    EXPECT_EQ(gone, 1) << answer;
    EXPECT_EQ(opened, answer == kBoxOk ? settings.link : "") << answer;
  }
}

TEST(CountdownBoxesTest, ANoticeWithoutSecondsCountsItsOwnTen) {
  TestApp();
  // Zero stands for no time given and becomes ten, while any given number such as 3 is kept.
  for (auto [given, counted] : {std::pair{0, 10}, {3, 3}}) {
    CountdownNoticeBox notice(Settings(65, given), QStringLiteral("Table"), nullptr, nullptr, nullptr);
    EXPECT_EQ(notice.SecondsLeft(), counted) << given;
  }
  CountdownMessageBox box(Settings(65, 0), QStringLiteral("Table"), nullptr);
  EXPECT_EQ(box.SecondsLeft(), 0);  // a box takes the caller's seconds as they are
}

TEST(CountdownBoxesTest, ALongTextMakesTheBoxTallerAndTheSkinDrawsIt) {
  TestApp();
  platform_test::ScratchDir dir;
  SkinEngine engine;
  // The skin is loaded before the boxes are built, and both use the same type and seconds, so the
  // extra lines of text alone account for the difference in height.
  ASSERT_EQ(engine.LoadSkin(skin_test::WriteTestSkin(dir.path(), "Brown", 0), 1), 1);
  CountdownMessageBox plain(Settings(33, 5), QStringLiteral("Table"), nullptr);
  CountdownBoxSettings longer = Settings(33, 5);
  longer.text += "\n\n\n(如果有玩家长时间不活动，请您等待2分钟后再退出)";
  CountdownMessageBox tall(longer, QStringLiteral("Table"), nullptr);
  EXPECT_GT(tall.height(), plain.height());
  // The buttons must move down with the text, or the longer message would run into them.
  EXPECT_GT(tall.OkButton().y(), plain.OkButton().y());
  tall.show();
  SaveShot(tall.grab().toImage(), "countdown_message_box");
}

}  // namespace
