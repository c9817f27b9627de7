/*
 * Exercises the round trip from a folder of files to a pack and back: CollectPackItems turns files
 * into named items, WritePack writes them, and a fresh ResourceManager opens the result. Each test
 * works in its own scratch folder. The last test covers the refusals of WritePack.
 */
#include "tools/pack/pack_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/resource/global_palette.h"
#include "engine/resource/resource_manager.h"
#include "tests/platform/scratch_dir.h"

namespace {

using platform_test::ScratchDir;

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are written out before
  // the folder is collected.
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(PackFolder, PacksResourcesByTypeAndTheEngineFindsThem) {
  ScratchDir scratch;
  const std::filesystem::path folder = std::filesystem::path(scratch.path()) / "assets";
  std::filesystem::create_directories(folder / "sub");
  WriteFile(folder / u8"金块.PNG", "not really a png");
  WriteFile(folder / u8"说明.txt", "第一行\r\n");
  WriteFile(folder / "readme.md", "no resource");
  WriteFile(folder / u8"空.wav", "");
  WriteFile(folder / "sub" / "inner.txt", "subfolders are not packed");

  PackFolderResult collected = CollectPackItems(folder);
  // Five files were written: two become items, readme.md and the empty wav are the two skipped,
  // and the one in sub appears in neither list.
  ASSERT_EQ(collected.items.size(), 2u);
  // In UTF-8 说 starts with E8 and 金 with E9, so the text comes first; by their GBK lead bytes, CB
  // and BD, the order would be reversed.
  EXPECT_EQ(collected.items[0].fullName, "说明.text");  // GBK, in name order of the UTF-8 names
  EXPECT_EQ(collected.items[1].fullName, "金块.imge");
  EXPECT_EQ(collected.items[1].realExtension, ".png");
  EXPECT_EQ(collected.skipped.size(), 2u);

  const std::filesystem::path out = std::filesystem::path(scratch.path()) / "test.zqr";
  std::string error;
  ASSERT_TRUE(WritePack(collected.items, out, &error)) << error;
  ResourceManager manager;
  EXPECT_EQ(manager.OpenPack(out.string(), 0, false), 2);
  const std::string* text = manager.GetBytesByName("说明.text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(*text, "第一行\r\n");
  EXPECT_NE(manager.FindImageRecord("金块"), 0u);
}

// A palette or script file has no row in the extension table: its extension
// is its type, which is how a pack stores the game's palette.
TEST(PackFolder, PalettesAndScriptsAreTheirOwnType) {
  ScratchDir scratch;
  const std::filesystem::path folder = std::filesystem::path(scratch.path()) / "assets";
  std::filesystem::create_directories(folder);
  GlobalPalette palette;
  const uint8_t colours[6] = {1, 2, 3, 4, 5, 6};
  palette.Set(colours, 2, "pal");
  const std::vector<uint8_t> quad = EncodeQuad(palette);
  WriteFile(folder / "pal.quad", std::string(quad.begin(), quad.end()));
  WriteFile(folder / "round.script", "x = 1");

  PackFolderResult collected = CollectPackItems(folder);
  ASSERT_EQ(collected.items.size(), 2u);
  EXPECT_EQ(collected.items[0].fullName, "pal.quad");
  EXPECT_EQ(collected.items[0].realExtension, ".quad");
  EXPECT_EQ(collected.items[1].fullName, "round.script");

  const std::filesystem::path out = std::filesystem::path(scratch.path()) / "pal.zqr";
  std::string error;
  ASSERT_TRUE(WritePack(collected.items, out, &error)) << error;
  ResourceManager manager;
  EXPECT_EQ(manager.OpenPack(out.string(), 0, false), 2);
  EXPECT_NE(manager.FindByName("pal.quad"), nullptr);
  const GlobalPalette* loaded = manager.FindPalette("pal");
  ASSERT_NE(loaded, nullptr);
  // count is in colours, not bytes: six bytes make two colours, and index 5 is the last byte of
  // the second.
  EXPECT_EQ(loaded->count, 2u);
  EXPECT_EQ(loaded->colours[5], 6);
}

TEST(PackFolder, RefusesAnEmptyItemAndAnUnwritablePlace) {
  ScratchDir scratch;
  std::string error;
  // An item with no bytes is refused even though its target folder exists, and the next call has
  // good data but a target folder that was never created.
  EXPECT_FALSE(WritePack({PackItem{"空.text", ".txt", ""}}, std::filesystem::path(scratch.path()) / "a.zqr", &error));
  EXPECT_FALSE(WritePack({PackItem{"好.text", ".txt", "x"}},
                         std::filesystem::path(scratch.path()) / "missing" / "a.zqr", &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
