/*
 * Tests how the skin manager picks, saves, lists and reads skins. The fixture points the program
 * folder at a scratch folder, writes skin.ini files there and hands the manager a recording
 * library, so a test can compare three things: what the library was asked, what game.ini holds and
 * what the menu shows. The last test runs the same path with the real engine and the program's own
 * skins instead.
 */
#include "client/qt/skin_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "client/qt/owner_draw_menu.h"
#include "client/qt/owner_draw_popup.h"
#include "client/skin/qt/skin_engine.h"
#include "platform/qt/qt_text.h"
#include "client/skin/skin_library.h"
#include "platform/ini_file.h"
#include "platform/path.h"
#include "platform/text.h"
#include "tests/client/qt/asset_skins.h"
#include "tests/client/qt/qt_test_support.h"
#include "tests/platform/scratch_dir.h"

namespace {

// Stands in for the skin engine. LoadSkin notes each path and returns `result`, which a test may
// set beforehand, and it fails the test if the flags are not kApplyToAll.
class RecordingSkinLibrary : public SkinLibrary {
 public:
  int LoadSkin(const std::string& path, int flags) override {
    loads.push_back(path);
    EXPECT_EQ(flags, kApplyToAll);
    return result;
  }
  void RemoveSkin() override { ++removes; }
  void ChangeSkin(const std::string&, int) override {}

  int result = 1;
  std::vector<std::string> loads;
  int removes = 0;
};

class SkinManagerTest : public ::testing::Test {
 protected:
  SkinManagerTest() : programDir(platform::NativePath(scratch.path())) {}

  // A skin folder under skins\, with a skin.ini holding `ini` unless null.
  std::string AddSkin(const std::string& folder, const char* ini) {
    // The files are made through the scratch path with forward slashes, but the returned path is
    // built from ProgramDir with backslashes, because that is the form the manager reports and
    // saves. With a null `ini` the folder exists but holds no skin.ini.
    std::filesystem::create_directories(scratch.path() + "skins/" + folder);
    if (ini != nullptr) std::ofstream(scratch.path() + "skins/" + folder + "/skin.ini") << ini;
    return platform::ProgramDir() + "skins\\" + folder + "\\skin.ini";
  }
  std::string GameIni() const { return platform::ProgramDir() + "game.ini"; }
  // Reads game.ini directly rather than asking the manager, so the tests see what was really
  // written. An absent key gives an empty string.
  std::string SavedPath() const {
    return platform::GetPrivateProfileString("SKIN", "Path", "", 260, GameIni());
  }
  // The commands of the skin menu, top to bottom (0 for the separator).
  std::vector<uint32_t> MenuCommands(SkinManager& skins) {
    // The skin entries sit in the submenu at position 0 of the built menu. If there is no submenu
    // the result is empty, which a comparison then reports.
    OwnerDrawMenu menu;
    skins.BuildSkinMenu(menu);
    std::vector<uint32_t> commands;
    const OwnerDrawMenu* popup = menu.GetSubMenu(0);
    for (int i = 0; popup != nullptr && i < popup->ItemCount(); ++i) commands.push_back(popup->Item(i).command);
    return commands;
  }

  QApplication& app = TestApp();
  // scratch must stay above programDir: members are built in declaration order and programDir's
  // initialiser reads scratch.path(). Destruction runs the other way, so the program folder
  // setting ends before the scratch folder object goes.
  platform_test::ScratchDir scratch;
  platform::ScopedProgramDir programDir;
  RecordingSkinLibrary library;
};

TEST_F(SkinManagerTest, WithoutSavedSkinOrSkinOneNothingIsLoadedOrSaved) {
  AddSkin("other", "[SKIN]\r\nName=x\r\n");
  SkinManager skins(library, GameIni());
  // A skin exists in "other", but it is only listed. Loading looks at the saved path and then at
  // skin1, and with neither present it returns 0.
  EXPECT_EQ(skins.LoadSkin(), 0);
  EXPECT_FALSE(skins.HasSkin());
  EXPECT_TRUE(library.loads.empty());
  EXPECT_EQ(SavedPath(), "");
  EXPECT_EQ(skins.Skins().size(), 1u);
  skins.UnloadSkin();
  // Unloading with no skin loaded must not reach the library.
  EXPECT_EQ(library.removes, 0);
}

TEST_F(SkinManagerTest, AMissingSavedSkinFallsBackToSkinOneAndSavesIt) {
  const std::string first = AddSkin("skin1", "[SKIN]\r\nName=one\r\n");
  // The saved path names a folder that is never created, which forces the fallback.
  platform::WritePrivateProfileString("SKIN", "Path", (platform::ProgramDir() + "skins\\gone\\skin.ini").c_str(),
                                      GameIni());
  // A value other than 1 shows that LoadSkin returns the library's own result.
  library.result = 7;
  SkinManager skins(library, GameIni());
  EXPECT_EQ(skins.LoadSkin(), 7);
  EXPECT_EQ(SavedPath(), first);
  ASSERT_EQ(library.loads.size(), 1u);
  EXPECT_EQ(library.loads[0], first);
  EXPECT_EQ(skins.GetCurrentSkinIndex(), 0);
  skins.UnloadSkin();
  // The second unload finds no skin, so the library is told to remove only once.
  skins.UnloadSkin();
  EXPECT_EQ(library.removes, 1);
  EXPECT_FALSE(skins.HasSkin());
}

TEST_F(SkinManagerTest, ASavedSkinThatExistsIsKept) {
  AddSkin("skin1", "[SKIN]\r\nName=one\r\n");
  const std::string blue = AddSkin("Blue", "[SKIN]\r\nName=blue\r\n");
  platform::WritePrivateProfileString("SKIN", "Path", blue.c_str(), GameIni());
  SkinManager skins(library, GameIni());
  skins.LoadSkin();
  EXPECT_EQ(skins.GetSkinPath(), blue);
  // The path differs from the saved one only in letter case and must still count as the same skin.
  EXPECT_TRUE(skins.IsCurrentSkin(platform::ProgramDir() + "skins\\BLUE\\SKIN.INI"));
  EXPECT_EQ(skins.GetCurrentSkinIndex(), 0);  // "Blue" sorts before "skin1"
}

TEST_F(SkinManagerTest, MenuListsFoldersWithASkinIniThenASeparatorAndMoreSkins) {
  AddSkin("a", "[SKIN]\r\nName=蓝天\r\n");
  // This skin.ini has no Name, so its entry gets the default text checked below. Folder "c" has no
  // skin.ini and must not appear at all.
  const std::string b = AddSkin("b", "[SKIN]\r\n");
  AddSkin("c", nullptr);
  platform::WritePrivateProfileString("SKIN", "Path", b.c_str(), GameIni());
  SkinManager skins(library, GameIni());
  skins.LoadSkin();
  OwnerDrawMenu menu;
  skins.BuildSkinMenu(menu);
  const OwnerDrawMenu& popup = *menu.GetSubMenu(0);
  // Two skins, the separator and the entry for more skins make 4.
  ASSERT_EQ(popup.ItemCount(), 4);
  EXPECT_EQ(popup.Item(0).command, kSkinFirstCommand);
  EXPECT_EQ(popup.Item(0).text, QStringLiteral("蓝天"));
  EXPECT_FALSE(popup.Item(0).IsChecked());
  EXPECT_EQ(popup.Item(1).command, kSkinFirstCommand + 1);
  EXPECT_EQ(popup.Item(1).text, QStringLiteral("方案"));
  EXPECT_TRUE(popup.Item(1).IsChecked());
  EXPECT_TRUE(popup.Item(2).IsSeparator());
  EXPECT_EQ(popup.Item(3).command, kSkinMoreCommand);
  EXPECT_EQ(popup.Item(3).text, QStringLiteral("更多皮肤..."));

  // Without skins the menu has only the skin page.
  SkinManager none(library, GameIni());
  // The folders still exist, but this manager has neither loaded nor enumerated. Building the menu
  // does not search for skins by itself.
  EXPECT_EQ(MenuCommands(none), std::vector<uint32_t>{kSkinMoreCommand});
}

TEST_F(SkinManagerTest, MenuOrderIsAscendingUpToSixteenSkinsThenLastGroupFirst) {
  struct Case {
    int count;
    std::vector<int> indexes;  // top to bottom
  };
  std::vector<int> sixteen(16);
  for (int i = 0; i < 16; ++i) sixteen[i] = i;
  // With 20 skins the four past the first sixteen come on top, so the menu reads 16, 17, 18, 19,
  // 0, 1 and so on to 15.
  std::vector<int> twenty = {16, 17, 18, 19};
  twenty.insert(twenty.end(), sixteen.begin(), sixteen.end());
  const Case cases[] = {{3, {0, 1, 2}}, {16, sixteen}, {20, twenty}};
  int made = 0;
  for (const Case& c : cases) {
    // `made` runs on across the cases, so the folders add up: 3, then 13 more, then 4 more. The
    // cases must therefore stay in rising order of count. The two-digit names keep name order
    // equal to number order; unpadded, "s10" would sort before "s2".
    for (; made < c.count; ++made) AddSkin(platform::Format("s%02d", made), "[SKIN]\r\n");
    SkinManager skins(library, GameIni());
    skins.EnumerateSkins();
    std::vector<uint32_t> want;
    for (int index : c.indexes) want.push_back(kSkinFirstCommand + index);
    want.push_back(0);
    want.push_back(kSkinMoreCommand);
    EXPECT_EQ(MenuCommands(skins), want) << c.count;
  }
}

TEST_F(SkinManagerTest, SkinIniGettersReadTheCurrentSkinWithTheirDefaults) {
  const std::string plain = AddSkin("plain", "[SKIN]\r\n");
  const std::string full = AddSkin("full",
                                   "[DLGBAR]\r\nAdvertLeft=9\r\nAdvertTop=8\r\nBTNWidth=50\r\nBTNHeight=20\r\n"
                                   "[BitmapResource]\r\nDlgBarBKLeftWidth=12\r\nOperate2BK=op.bmp\r\n"
                                   "[JPGResource]\r\nLogo=logo.jpg\r\n"
                                   "[SPLITTER]\r\nVerWidth=3\r\nHorHeight=4\r\n"
                                   "[FRAMECOLOR]\r\nLeftIn=255 128 0\r\nLeftOut=\r\nRightIn=1 2 3\r\n");
  SkinManager skins(library, GameIni());
  // Setting the path is enough for the getters, with no LoadSkin needed. The plain ini has none of
  // their keys, so the values below are the defaults.
  skins.SetSkinPath(plain);
  EXPECT_EQ(skins.GetAdvertLeft(), 3);
  EXPECT_EQ(skins.GetAdvertTop(), 3);
  EXPECT_EQ(skins.GetButtonWidth(), 0);
  EXPECT_EQ(skins.GetButtonHeight(), 0);
  EXPECT_EQ(skins.GetDlgBarBkLeftWidth(), 0);
  EXPECT_EQ(skins.GetSplitterVerWidth(), 8);
  EXPECT_EQ(skins.GetSplitterHorHeight(), 6);
  EXPECT_EQ(skins.GetFrameColors(), (std::array<ColorRef, 4>{0, 0x808080, 0xC8D0D4, 0xFFFFFF}));

  skins.SetSkinPath(full);
  // SetSkinPath also writes the path to game.ini.
  EXPECT_EQ(SavedPath(), full);
  EXPECT_EQ(skins.GetAdvertLeft(), 9);
  EXPECT_EQ(skins.GetAdvertTop(), 8);
  EXPECT_EQ(skins.GetButtonWidth(), 50);
  EXPECT_EQ(skins.GetButtonHeight(), 20);
  EXPECT_EQ(skins.GetDlgBarBkLeftWidth(), 12);
  EXPECT_EQ(skins.GetSplitterVerWidth(), 3);
  EXPECT_EQ(skins.GetSplitterHorHeight(), 4);
  // An empty value gives the caller's default.
  EXPECT_EQ(skins.GetFrameColors(), (std::array<ColorRef, 4>{0x0080FF, 0x808080, 0x030201, 0xFFFFFF}));
  EXPECT_EQ(skins.ReadColor("FRAMECOLOR", "LeftOut", 0x123456), 0x123456u);
  EXPECT_EQ(skins.GetSkinFolder(), platform::ProgramDir() + "skins\\full\\");
  EXPECT_EQ(skins.GetBitmapResourcePath("Operate2BK"), platform::ProgramDir() + "skins\\full\\op.bmp");
  EXPECT_EQ(skins.GetJpgResourcePath("Logo"), platform::ProgramDir() + "skins\\full\\logo.jpg");
  // No skin.ico exists yet, so the icon is null. Once the file is written the same call must find
  // it, so a miss must not be remembered.
  EXPECT_TRUE(skins.LoadSkinIcon(full).isNull());
  QImage icon(16, 16, QImage::Format_ARGB32);
  icon.fill(Qt::blue);
  ASSERT_TRUE(icon.save(QString::fromStdString(scratch.path() + "skins/full/skin.ico"), "ICO"));
  EXPECT_FALSE(skins.LoadSkinIcon(full).isNull());
}

}  // namespace

namespace {

// The program folder's own skins, loaded through the skin engine, and the
// skin menu they give.
TEST(SkinManagerAssets, TheProgramsSkinsLoadAndFillTheSkinMenu) {
  TestApp();
  platform_test::ScratchDir scratch;
  platform::ScopedProgramDir programDir{platform::NativePath(std::string(HG_PROGRAM_DIR) + "/")};
  // The skins come from the real program folder, but game.ini lives in the scratch folder, so the
  // path saved by LoadSkin does not change the program's files. As that ini does not exist at
  // first, the load falls back to skin1.
  std::string gameIni = scratch.path() + "game.ini";
  std::replace(gameIni.begin(), gameIni.end(), '/', '\\');
  SkinEngine engine;
  SkinManager skins(engine, gameIni);
  EXPECT_EQ(skins.LoadSkin(), 1);
  EXPECT_TRUE(engine.HasSkin());
  EXPECT_TRUE(skins.IsCurrentSkin(AssetSkinIni("skin1")));
  ASSERT_GE(skins.Skins().size(), 2u);

  OwnerDrawMenu menu;
  skins.BuildSkinMenu(menu);
  OwnerDrawMenu& popup = *menu.GetSubMenu(0);
  const int count = static_cast<int>(skins.Skins().size());
  ASSERT_EQ(popup.ItemCount(), count + 2);
  // Item 0 is skin1 only while it sorts first and there are at most sixteen skins; beyond that the
  // last group would come on top.
  EXPECT_TRUE(popup.Item(0).IsChecked());
  EXPECT_EQ(popup.Item(0).text, platform::ToQString(skins.GetSkinName(AssetSkinIni("skin1"))));
  EXPECT_FALSE(popup.Item(1).IsChecked());
  OwnerDrawPopup shown(popup);
  shown.adjustSize();
  // Makes the second entry active so that the picture shows a highlighted row beside the checked
  // one.
  shown.setActiveAction(shown.actions().at(1));
  SaveShot(shown.grab().toImage(), "skin_menu");
  skins.UnloadSkin();
  EXPECT_FALSE(engine.HasSkin());
}

}  // namespace
