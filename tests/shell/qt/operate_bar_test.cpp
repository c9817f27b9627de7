// The operate bar: its buttons spread over its width, and the dialog-bar
// figures of the current skin that the game's skin manager reads.

#include "shell/qt/operate_bar.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <filesystem>
#include <fstream>

#include "client/skin/skin_library.h"
#include "platform/path.h"
#include "shell/qt/hook_game_skin_manager.h"
#include "tests/client/qt/qt_test_support.h"
#include "tests/platform/scratch_dir.h"

namespace {

// A library that loads nothing and reports 1 for a load, so the tests depend only on the skin's
// ini file and not on bitmaps.
class NoSkin : public SkinLibrary {
 public:
  int LoadSkin(const std::string&, int) override { return 1; }
  void RemoveSkin() override {}
  void ChangeSkin(const std::string&, int) override {}
};

class OperateBarTest : public ::testing::Test {
 protected:
  // Writes the ini through the scratch folder's native path but returns it in the program folder's
  // backslash form. Both name the same file, because programDir points the program folder at the
  // scratch folder.
  std::string AddSkin(const std::string& folder, const char* ini) {
    std::filesystem::create_directories(scratch.path() + "skins/" + folder);
    std::ofstream(scratch.path() + "skins/" + folder + "/skin.ini") << ini;
    return platform::ProgramDir() + "skins\\" + folder + "\\skin.ini";
  }

  // The order matters: the application has to exist before the bar, a widget, and programDir has
  // to be in force before skins asks for ProgramDir().
  QApplication& qtApp = TestApp();
  platform_test::ScratchDir scratch;
  platform::ScopedProgramDir programDir{platform::NativePath(scratch.path())};
  NoSkin library;
  HookGameSkinManager skins{library, platform::ProgramDir() + "mkvt.ini"};
  OperateBar bar{skins, [](int) {}};
};

TEST_F(OperateBarTest, TheButtonsSpreadEvenlyAndCentredInHeight) {
  struct Case {
    int width, height;
    std::array<int, 4> lefts;
    int top;
  };
  // The gap is (width - 4 * 55) / 5 and the top is (height - 36) / 2. At 300 the gap is 16, so the
  // lefts step by 55 + 16 = 71; at 243 it is 23 / 5 = 4, the same as at 240.
  const Case cases[] = {
      {300, 50, {16, 87, 158, 229}, 7},
      {240, 50, {4, 63, 122, 181}, 7},
      {243, 51, {4, 63, 122, 181}, 7},  // the divisions round down
  };
  bar.show();
  for (const Case& c : cases) {
    bar.resize(c.width, c.height);
    for (int i = 0; i < 4; ++i) {
      const QRect r = bar.Button(OperateBar::kRules + i).geometry();
      EXPECT_EQ(r, QRect(c.lefts[i], c.top, 55, 36)) << c.width << " button " << i;
    }
  }
}

TEST_F(OperateBarTest, TheSkinsDialogBarFiguresOrTheirDefaults) {
  skins.SetSkinPath(AddSkin("a", "[DLGBAR]\r\nBTNTopOffset=6\r\nBTNInterval=9\r\n"));
  bar.OnSkinChanged();
  EXPECT_EQ(bar.DlgBarTopOffset(), 6);
  EXPECT_EQ(bar.DlgBarInterval(), 9);
  // This skin has no DLGBAR section, so the defaults 0 and 4 must replace the first skin's 6 and 9
  // rather than leave them standing.
  skins.SetSkinPath(AddSkin("b", "[SKIN]\r\nName=b\r\n"));
  bar.OnSkinChanged();
  EXPECT_EQ(bar.DlgBarTopOffset(), 0);
  EXPECT_EQ(bar.DlgBarInterval(), 4);
}

}  // namespace
