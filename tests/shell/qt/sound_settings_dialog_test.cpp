#include "shell/qt/sound_settings_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include "tests/platform/qt/offscreen_app.h"

namespace {

TEST(SoundSettingsDialog, OkWritesTheSwitchesAsZeroOrOneAndCancelKeepsTheCopy) {
  qt_test::OffscreenApp();
  const GameSettings original{0, 3, 0, 1, 9};
  GameSettings copy = original;
  {
    SoundSettingsDialog dialog(copy);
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
