/*
 * Builds resource packs in memory, writes them to a scratch folder and opens them through the
 * manager. A pack is a 176-byte header with two counts, then a directory of 32-byte entries, then
 * the data; an entry holds the three name hashes, offset, size and format hash. Opening registers
 * the entries, and their data is read on lookup unless preloading is asked for. A picture with a
 * global palette needs that palette loaded first, an order several tests rely on. Damaged packs
 * are made by patching single fields.
 */
#include "engine/resource/resource_pack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "engine/base/program_path.h"
#include "engine/resource/pps_codec.h"
#include "engine/resource/resource_hash.h"
#include "engine/resource/resource_manager.h"
#include "engine/resource/resource_types.h"
#include "platform/clock.h"
#include "platform/path.h"
#include "pps_test_images.h"
#include "tests/engine/base/recording_app_hooks.h"
#include "tests/platform/scratch_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Reads a little-endian value. The top byte is widened to unsigned first, because shifting it as
// an int could reach the sign bit.
uint32_t At32(const Bytes& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t{b[at + 3]} << 24;
}
void Poke32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
std::string AsText(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Counts this process's descriptors through Linux's /proc. The listing's own descriptor is
// included each time, so only differences between two counts mean anything.
size_t OpenFileCount() {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

class ResourcePackTest : public testing::Test {
 protected:
  // Registers a pack in the scratch folder and opens it by `path` (program form).
  int Open(const Bytes& pack, std::string_view path, uint32_t filter = 0, bool preload = false) {
    // The file is written under this one name whatever `path` says, so `path` has to be a spelling
    // of it.
    scratch.Write("skins/pack.zqr", pack);
    return manager.OpenPack(platform::ProgramDir() + std::string(path), filter, preload);
  }
  std::string Log() const { return scratch.Read("Game20240305.log"); }

  platform::ScopedFakeClock clock;
  platform_test::ScratchProgramDir scratch;
  RecordingAppHooks hooks;
  ResourceManager manager;
};

// A global-palette picture, its palette, and one resource of each other kind.
std::vector<PackItem> MixedItems(Bytes* picture = nullptr) {
  TestImage image;
  FillTestImage(image.image, kImageGlobalPalette, 6, 5, 1);
  Bytes pps = EncodePps(image.image, "pal", 6);
  if (picture) *picture = pps;
  GlobalPalette palette;
  Bytes rgb(256 * 3, 77);
  palette.Set(rgb.data(), 256, "pal");
  // The extension in the name gives the resource type, the second field the real file format.
  // ".PPS" is in capitals so that lower-casing is covered too.
  return {
      {"hero.imge", ".PPS", AsText(pps)},
      {"pal.quad", ".quad", AsText(EncodeQuad(palette))},
      {"表情索引.text", ".txt", "#0,smile"},
      {"main.script", ".zqs", "function f() end"},
      {"hit.sound", ".wav", "RIFF"},
  };
}

TEST(ResourcePackWriter, LaysOutHeaderDirectoryAndData) {
  std::optional<Bytes> pack = BuildResourcePack({{"a.text", ".TXT", "xyz"}, {"b.imge", ".png", "PNG!"}});
  ASSERT_TRUE(pack);
  ASSERT_EQ(pack->size(), 176u + 64 + 3 + 4);
  EXPECT_EQ(At32(*pack, 100), 2u);  // walk count
  EXPECT_EQ(At32(*pack, 104), 2u);  // entry count
  EXPECT_EQ(At32(*pack, 176), RSHash("a.text"));
  EXPECT_EQ(At32(*pack, 180), JSHash("a.text"));
  EXPECT_EQ(At32(*pack, 184), BKDRHash("a.text"));
  // The data starts after the header and two entries, 176 + 2 * 32 = 240; the first item has 3
  // bytes, so the second starts at 243.
  EXPECT_EQ(At32(*pack, 188), 240u);
  EXPECT_EQ(At32(*pack, 192), 3u);
  EXPECT_EQ(At32(*pack, 196), RSHash(".txt"));  // the real extension, lower-cased
  EXPECT_EQ(At32(*pack, 208 + 12), 243u);
  EXPECT_EQ(At32(*pack, 208 + 20), RSHash(".png"));
  EXPECT_EQ(AsText(Bytes(pack->begin() + 240, pack->end())), "xyzPNG!");
  // An item without bytes makes the whole build fail; the reader likewise leaves out entries of
  // size 0.
  EXPECT_FALSE(BuildResourcePack({{"empty.text", ".txt", ""}}));
}

TEST_F(ResourcePackTest, MixedPackRegistersEveryEntryByItsFormat) {
  Bytes picture;
  std::optional<Bytes> pack = BuildResourcePack(MixedItems(&picture));
  ASSERT_EQ(Open(*pack, "skins\\pack.zqr"), 5);
  ASSERT_EQ(manager.GetResourceCount(), 5u);

  // FindImageRecord only yields the id; GetById triggers the load. That "pal" is registered from
  // the same pack does not help, as the picture does not load its palette itself.
  const ResourceRecord* hero = manager.GetById(manager.FindImageRecord("hero"));
  ASSERT_EQ(hero, nullptr);  // its global palette is not loaded yet: fatal
  EXPECT_NE(Log().find("pps:结构加载错误,全局调色板pal未在内存中!"), std::string::npos);
  EXPECT_EQ(hooks.exits, std::vector<int>{1});
}

TEST_F(ResourcePackTest, PackEntriesLoadTheirBytesPalettesAndPictures) {
  Bytes picture;
  Open(*BuildResourcePack(MixedItems(&picture)), "skins\\pack.zqr");

  uint32_t text = manager.FindByNameUnlocked("表情索引.text");
  EXPECT_EQ(manager.GetById(text)->type, RSHash(".text"));
  // Compares the whole value, so RF_LOADED must be absent; the preload test expects both bits.
  EXPECT_EQ(manager.GetById(text)->flags, uint32_t{RF_IN_PACK});
  EXPECT_EQ(*manager.GetBytesByName("表情索引.text"), "#0,smile");
  EXPECT_EQ(*manager.GetBytesByName("hit.sound"), "RIFF");
  std::string script;
  // Has to be set before the lookup below, which runs it. Offset and size select this entry's
  // slice of the pack file named by the record's path.
  manager.SetTypeLoader(kTypeScript, [&](ResourceManager& m, ResourceRecord& record) {
    script = *m.ReadRaw(record.path, record.flags, record.offset, record.size);
    return true;
  });
  EXPECT_NE(manager.FindByName("main.script"), nullptr);
  EXPECT_EQ(script, "function f() end");

  // A pack entry with the real extension ".quad" has that type: a palette.
  ResourceRecord* pal = manager.FindByName("pal.quad");
  ASSERT_NE(pal, nullptr);
  EXPECT_EQ(pal->type, kTypePalette);
  EXPECT_FALSE(pal->HasObject());
  const GlobalPalette* palette = manager.FindPalette("pal");
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(manager.GetPaletteCount(), 1u);

  EngineImage* hero = manager.GetImageByName("hero");
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->width, 6);
  EXPECT_EQ(hero->palette, palette->colours);  // points into the palette table
  EXPECT_EQ(hero->id, manager.FindImageRecord("hero"));
  EXPECT_TRUE(hooks.exits.empty());
  EXPECT_EQ(manager.FindPaletteByColors(palette->colours, 256), std::string_view("pal"));
  // The count has to match as well: the same colours with 255 entries are not found.
  EXPECT_EQ(manager.FindPaletteByColors(palette->colours, 255), nullptr);
}

TEST_F(ResourcePackTest, GlobalPaletteMustBeThereAndLongEnough) {
  TestImage image;
  FillTestImage(image.image, kImageGlobalPalette, 4, 4, 1);
  std::string file = AsText(EncodePps(image.image, "pal", 3));
  EngineImage out;
  out.id = 9;
  // No palette is loaded yet. On failure the result is 0 and `out` keeps its id and null pixels,
  // so nothing needs freeing here.
  EXPECT_EQ(manager.LoadPpsImage(file, out), 0u);
  EXPECT_EQ(out.pixels, nullptr);
  EXPECT_EQ(out.id, 9u);

  GlobalPalette shortPalette;
  Bytes rgb(100 * 3, 1);
  shortPalette.Set(rgb.data(), 100, "pal");
  scratch.Write("short.quad", EncodeQuad(shortPalette));
  // Preloading puts the 100-colour palette into the table at once. The picture was made for 256
  // colours, so the name is now found and the length is what fails.
  manager.RegisterFile("short.quad", "pal", ".quad", true, true);
  EXPECT_EQ(manager.LoadPpsImage(file, out), 0u);
  EXPECT_EQ(Log(), "2024/03/05     09:07:03      pps:结构加载错误,全局调色板pal未在内存中!\r\n"
                   "2024/03/05     09:07:03      pps:结构加载错误,全局调色板pal长度不匹配!\r\n");
}

TEST_F(ResourcePackTest, WalkCountFilterAndSeparators) {
  std::optional<Bytes> pack = BuildResourcePack(MixedItems());
  struct Case {
    const char* what;
    uint32_t walk;
    uint32_t filter;
    const char* path;
    int registered;
  };
  // The walk count limits how many entries are visited but cannot exceed the entry count: 2 gives
  // 2, 900 gives 5. The filter is the hash of a format, and only "hero" has ".pps".
  const Case cases[] = {
      {"walk below the entry count", 2, 0, "skins\\pack.zqr", 2},
      {"walk above the entry count", 900, 0, "skins\\pack.zqr", 5},
      {"walk 0", 0, 0, "skins\\pack.zqr", 0},
      {"filter by format", 5, RSHash(".pps"), "skins\\pack.zqr", 1},
      {"filter by an absent format", 5, RSHash(".png"), "skins\\pack.zqr", 0},
      {"'/' separators", 5, 0, "skins/pack.zqr", 5},
      {"other case", 5, 0, "SKINS\\Pack.ZQR", 5},
  };
  for (const Case& c : cases) {
    // A new manager for each row, so that records from the row before do not add to the count.
    ResourceManager fresh;
    Bytes b = *pack;
    Poke32(b, 100, c.walk);
    scratch.Write("skins/pack.zqr", b);
    EXPECT_EQ(fresh.OpenPack(platform::ProgramDir() + c.path, c.filter, false), c.registered) << c.what;
    EXPECT_EQ(fresh.GetResourceCount(), static_cast<size_t>(c.registered)) << c.what;
  }
  ResourceManager fresh;
  scratch.Write("skins/pack.zqr", *pack);
  fresh.OpenPack(platform::ProgramDir() + "skins\\pack.zqr", RSHash(".pps"), false);
  EXPECT_NE(fresh.FindImageRecord("hero"), 0u);
  // Registering nothing, through a walk count of 0 or a filter without matches, is not reported as
  // a failed pack.
  EXPECT_TRUE(hooks.boxes.empty());
}

TEST_F(ResourcePackTest, ReopeningKeepsOneHandleAndReplacesTheRecords) {
  std::optional<Bytes> pack = BuildResourcePack(MixedItems());
  ASSERT_EQ(Open(*pack, "skins\\pack.zqr"), 5);
  // Taken while the pack is open, so the count includes its handle; after the full release it must
  // be one lower.
  size_t files = OpenFileCount();
  // The same names give the same ids and keys, so the five records are replaced and not doubled.
  EXPECT_EQ(manager.OpenPack(platform::ProgramDir() + "skins\\pack.zqr", 0, false), 5);
  EXPECT_EQ(OpenFileCount(), files);
  EXPECT_EQ(manager.GetResourceCount(), 5u);
  manager.BeginUse();
  manager.Release();  // closes the pack
  EXPECT_EQ(OpenFileCount(), files - 1);
}

TEST_F(ResourcePackTest, PreloadReadsEveryEntryAtOnce) {
  std::vector<PackItem> items = {{"a.text", ".txt", "A"}, {"pal.quad", ".quad", ""}};
  GlobalPalette palette;
  palette.Set(nullptr, 0, "pal");
  // Replaces the empty placeholder before the build, which would refuse it. Even a palette without
  // colours encodes to some bytes.
  items[1].bytes = AsText(EncodeQuad(palette));
  scratch.Write("p.zqr", *BuildResourcePack(items));
  // This free function works on the shared manager and not on the fixture's, so the checks below
  // go through GetResourceManager().
  EXPECT_EQ(LoadResourcePack(platform::ProgramDir() + "p.zqr", true, nullptr), 2);
  ResourceRecord* a = GetResourceManager().GetById(GetResourceManager().FindByNameUnlocked("a.text"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->flags, uint32_t{RF_IN_PACK | RF_LOADED});
  EXPECT_EQ(a->bytes, "A");
  EXPECT_NE(GetResourceManager().FindPalette("pal"), nullptr);
  // The shared manager outlives this test, so its records and palette are dropped here to keep
  // them from later tests.
  GetResourceManager().Release();
}

TEST_F(ResourcePackTest, EmptyAndCorruptPacks) {
  Bytes empty(176, 0);
  // A bare header with both counts 0 is a valid pack. It returns 0 like a failed one, and only the
  // missing message box tells them apart.
  EXPECT_EQ(Open(empty, "skins\\pack.zqr"), 0);
  EXPECT_TRUE(hooks.boxes.empty());

  Bytes huge = empty;
  Poke32(huge, 100, 0x10000000);
  Poke32(huge, 104, 0x10000000);  // 8 GB of directory in a 176-byte file
  EXPECT_EQ(Open(huge, "skins\\pack.zqr"), 0);
  EXPECT_EQ(Open(Bytes(100, 0), "skins\\pack.zqr"), 0);  // shorter than a header
  EXPECT_EQ(manager.OpenPack(platform::ProgramDir() + "skins\\none.zqr", 0, false), 0);
  const std::string failed = platform::ProgramDir() + "skins\\pack.zqr加载失败!";
  // One box each for the oversized directory, the short file and the missing file.
  ASSERT_EQ(hooks.boxes.size(), 3u);
  EXPECT_EQ(hooks.boxes[0], "|" + failed);
  EXPECT_EQ(hooks.boxes[2], "|" + platform::ProgramDir() + "skins\\none.zqr加载失败!");

  // Entries past the end of the file or of size 0 are left out.
  Bytes bad = *BuildResourcePack({{"a.text", ".txt", "A"}, {"b.text", ".txt", "B"}, {"c.text", ".txt", "C"}});
  // Entry b starts at 176 + 32 = 208, and its size field lies 16 bytes in; the offset field
  // patched next lies 12 bytes into entry c.
  Poke32(bad, 176 + 32 + 16, 0);                // b: size 0
  Poke32(bad, 176 + 64 + 12, 0xFFFFFFF0u);      // c: offset past the end
  ResourceManager fresh;
  scratch.Write("bad.zqr", bad);
  EXPECT_EQ(fresh.OpenPack(platform::ProgramDir() + "bad.zqr", 0, false), 1);
  EXPECT_EQ(*fresh.GetBytesByName("a.text"), "A");
  EXPECT_EQ(fresh.FindByNameUnlocked("b.text"), 0u);
  // Entries are numbered from 0 in the log, so b is 1 and c is 2. They are skipped one by one, and
  // "a.text" still registers.
  EXPECT_NE(Log().find("bad.zqr第1项无效"), std::string::npos);
  EXPECT_NE(Log().find("bad.zqr第2项无效"), std::string::npos);
  EXPECT_TRUE(hooks.exits.empty());
}

}  // namespace
