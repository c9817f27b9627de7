/*
 * Checks that window visibility and error boxes reach the installed hooks object, which installs
 * itself on construction and uninstalls on destruction.
 */
#include "engine/base/app_hooks.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "recording_app_hooks.h"

namespace {

TEST(AppHooks, MainWindowVisibleOnlyThroughTheHook) {
  EXPECT_FALSE(GetMainWindowVisible());  // no application installed
  RecordingAppHooks hooks;
  EXPECT_FALSE(GetMainWindowVisible());
  hooks.visible = true;
  EXPECT_TRUE(GetMainWindowVisible());
}

TEST(AppHooks, ShowLastErrorFormatsTheSystemText) {
  RecordingAppHooks hooks;
  // ShowLastError takes its reason from errno, so nothing that may change errno belongs between
  // these two lines.
  errno = ENOENT;
  ShowLastError("CreateFont");
  ASSERT_EQ(hooks.boxes.size(), 1u);
  EXPECT_EQ(hooks.boxes[0], "错误|CreateFont 由于以下错误而失败: No such file or directory");
  EXPECT_EQ(hooks.icons[0], MessageBoxIcon::kError);
}

}  // namespace
