/*
 * Checks that the sound dialog edits its caller's settings only on accept, where a switch becomes
 * 0 or 1, and leaves them alone on reject.
 */
#include "shell/qt/sound_settings_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include "platform/qt/qt_text.h"
#include "tests/platform/qt/offscreen_app.h"

namespace {

TEST(SoundSettingsDialog, OkWritesTheSwitchesAsZeroOrOneAndCancelKeepsTheCopy) {
  qt_test::OffscreenApp();
  // The second field starts at 3 to show that a nonzero value counts as on: the music box is
  // checked, and accepting without touching it turns the 3 into 1.
  const GameSettings original{0, 3, 0, 1, 9};
  GameSettings copy = original;
  {
    SoundSettingsDialog dialog(copy);
    // Both switches in the one group of the game's settings.
    const auto* group = qobject_cast<const QGroupBox*>(dialog.Effects().parentWidget());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), platform::ToQString("游戏设置"));
    EXPECT_EQ(dialog.Music().parentWidget(), group);
    EXPECT_FALSE(dialog.Effects().isChecked());
    EXPECT_TRUE(dialog.Music().isChecked());
    dialog.Effects().setChecked(true);
    dialog.reject();
  }
  EXPECT_EQ(copy, original);
  {
    SoundSettingsDialog dialog(copy);
    dialog.Effects().setChecked(true);
    dialog.accept();
  }
  EXPECT_EQ(copy, (GameSettings{1, 1, 0, 1, 9})) << "the other fields stay";
}

}  // namespace
