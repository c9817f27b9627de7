// Pictures, cursors and downloaded pictures through the resource manager.

#include <gtest/gtest.h>

#include <thread>

#include "engine/base/program_path.h"
#include "engine/resource/image_download.h"
#include "engine/resource/pps_codec.h"
#include "engine/resource/resource_hash.h"
#include "engine/resource/resource_manager.h"
#include "engine/resource/resource_pack.h"
#include "engine/resource/resource_types.h"
#include "platform/clock.h"
#include "platform/path.h"
#include "pps_test_images.h"
#include "tests/engine/base/recording_app_hooks.h"
#include "tests/platform/http_only_desktop.h"
#include "tests/platform/loopback_http_server.h"
#include "tests/platform/picture_fixtures.h"
#include "tests/platform/scratch_dir.h"

namespace {

using namespace picture_fixtures;
using Bytes = std::vector<uint8_t>;

Bytes AsBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }
std::string AsText(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Each test has its own program directory, manager and list of exits. Members are destroyed in
// reverse order, so the manager goes first, while the hooks, the directory and the fake clock
// still exist.
class ImageLoadingTest : public testing::Test {
 protected:
  // The log's name can be fixed here because the fake clock replaces the real one.
  std::string Log() const { return scratch.Read("Game20240305.log"); }
  void OpenPack(const std::vector<PackItem>& items) {
    std::optional<Bytes> pack = BuildResourcePack(items);
    ASSERT_TRUE(pack);
    scratch.Write("skins/p.zqr", *pack);
    // The open reports how many entries it took in, so a dropped entry fails here and not later at
    // a lookup.
    ASSERT_EQ(manager.OpenPack(platform::ProgramDir() + "skins\\p.zqr", 0, false), static_cast<int>(items.size()));
  }

  platform::ScopedFakeClock clock;
  platform_test::ScratchProgramDir scratch;
  RecordingAppHooks hooks;
  ResourceManager manager;
};

// Two pixels, the second being the transparent colour R 9, G 8, B 7. It decodes to key 0x00070809
// with alpha 0 at byte 7.
const std::string kKeyedPng = MakePng(2, 1, kPngRgb, {1, 2, 3, 9, 8, 7}, {}, std::string{0, 9, 0, 8, 0, 7});

TEST_F(ImageLoadingTest, LooseFilesOfEachKindLoadOnFirstUse) {
  scratch.Write("pics/hero.png", AsBytes(kKeyedPng));
  TestImage truecolour;
  FillTestImage(truecolour.image, kImageAlpha, 3, 2, 1);
  scratch.Write("pics/boss.pps", EncodePps(truecolour.image, nullptr, 6));

  // The file on disk is pics/hero.png: the path may differ in case and separator. With no name
  // given, the picture is found under the file's stem.
  uint32_t hero = manager.RegisterFile("Pics\\Hero.PNG", nullptr, ".imge", false, true);
  EngineImage* image = manager.GetImageByName("Hero");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->id, hero);
  EXPECT_EQ(image->colourKey, 0x00070809u);
  EXPECT_EQ(image->flags, uint32_t{kImageColourKey});
  EXPECT_EQ(image->pixels[7], 0);

  manager.RegisterFile("pics\\boss.pps", nullptr, ".imge", false, true);
  EngineImage* boss = manager.GetImageByName("boss");
  ASSERT_NE(boss, nullptr);
  ASSERT_EQ(boss->pixelBytes, truecolour->pixelBytes);
  // Coding 6 must not lose anything, so the pixels are compared byte for byte.
  EXPECT_EQ(Bytes(boss->pixels, boss->pixels + boss->pixelBytes),
            Bytes(truecolour->pixels, truecolour->pixels + truecolour->pixelBytes));
  EXPECT_TRUE(hooks.exits.empty());
}

TEST_F(ImageLoadingTest, PackEntriesDecodeByTheirFormatHash) {
  const std::string jpeg = MakeGreyJpeg(200);
  ASSERT_FALSE(jpeg.empty());
  // Each item is a resource name, the extension of its format and the bytes. The lookups below
  // leave out the .imge suffix.
  OpenPack({{"shot.imge", ".jpg", jpeg}, {"key.imge", ".png", kKeyedPng}});
  EngineImage* shot = manager.GetImageByName("shot");
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->width, 8);
  EXPECT_EQ(shot->flags, 0u);  // no magenta pixel: the key is dropped
  // JPEG is lossy, so the grey comes back only approximately.
  EXPECT_NEAR(shot->pixels[0], 200, 3);
  ASSERT_NE(manager.GetImageByName("key"), nullptr);
  EXPECT_EQ(manager.GetImageByName("key")->colourKey, 0x00070809u);
  EXPECT_TRUE(hooks.exits.empty());
}

TEST_F(ImageLoadingTest, PicturesThatDoNotDecodeAreFatalAndLogged) {
  // Forty bytes hold the PNG's signature and first chunk, 33 bytes, and stop inside the next one,
  // so the damage shows only after the size has been read.
  scratch.Write("bad.png", AsBytes(kKeyedPng.substr(0, 40)));
  manager.RegisterFile("bad.png", "bad", ".imge", false, true);
  EXPECT_EQ(manager.GetImageByName("bad"), nullptr);
  const std::string path = platform::ProgramDir() + "bad.png";
  EXPECT_NE(Log().find("图片" + path + "加载失败!"), std::string::npos);
  // The hook records the exit code and returns, which lets the test go on after a fatal error.
  EXPECT_EQ(hooks.exits, std::vector<int>{1});

  // A PNG stored as ".jpg" is read as a JPEG, and is none.
  OpenPack({{"wrong.imge", ".jpg", kKeyedPng}});
  uint32_t id = manager.FindByNameUnlocked("wrong.imge");
  ASSERT_NE(id, 0u);
  EXPECT_EQ(manager.GetImageById(id), nullptr);
  // Pack entries are logged by their three name hashes, not by a path. They print as signed
  // numbers, so a hash with its top bit set appears negative.
  const std::string line = "资源包图片" + std::to_string(static_cast<int>(RSHash("wrong.imge"))) + "," +
                           std::to_string(static_cast<int>(JSHash("wrong.imge"))) + "," +
                           std::to_string(static_cast<int>(BKDRHash("wrong.imge"))) + "加载失败!";
  EXPECT_NE(Log().find(line), std::string::npos) << Log();
  EXPECT_EQ(hooks.exits, (std::vector<int>{1, 1}));
}

TEST_F(ImageLoadingTest, FailedPictureIsNotKeptAsLoaded) {
  // With two scenes in use the fatal path's release keeps the records (the
  // test hook does not end the process): the next lookup must fail again,
  // not find an empty picture.
  manager.BeginUse();
  manager.BeginUse();
  scratch.Write("late.png", AsBytes(std::string("not yet")));
  manager.RegisterFile("late.png", "late", ".imge", false, true);
  EXPECT_EQ(manager.GetImageByName("late"), nullptr);
  ASSERT_EQ(manager.GetResourceCount(), 1u);
  EXPECT_EQ(manager.GetImageByName("late"), nullptr);
  // Two exits for two lookups: the second one tried the file again.
  EXPECT_EQ(hooks.exits, (std::vector<int>{1, 1}));
}

TEST_F(ImageLoadingTest, CursorTableKeepsTheFirstOfAKey) {
  std::vector<uint8_t> pixels(4 * 4 * 4, 255);
  // The last two arguments are the hot spot, x then y.
  scratch.Write("cursors/hand.cur", AsBytes(MakeCur(4, 4, pixels, 2, 3)));
  scratch.Write("cursors/busy.ani", AsBytes(MakeAni({MakeCur(4, 4, pixels, 0, 0), MakeCur(4, 4, pixels, 1, 1)},
                                                    2, 6, {}, {})));
  scratch.Write("cursors/junk.cur", AsBytes(std::string("junk")));

  // Here true goes with a path relative to the program directory; the absolute path below passes
  // false.
  ResourceManager::CursorHandle hand = manager.LoadCursor("Cursors\\Hand.cur", "hand", true);
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(hand->images[0].hotX, 2);
  EXPECT_EQ(hand->images[0].hotY, 3);
  EXPECT_EQ(manager.FindCursor("hand"), hand);
  // A key that is there: nothing loaded, the table unchanged.
  EXPECT_EQ(manager.LoadCursor("cursors\\busy.ani", "hand", true), nullptr);
  EXPECT_EQ(manager.FindCursor("hand"), hand);
  EXPECT_EQ(manager.GetCursorCount(), 1u);

  ResourceManager::CursorHandle busy = manager.LoadCursor(platform::ProgramDir() + "cursors\\busy.ani", "busy", false);
  ASSERT_NE(busy, nullptr);
  EXPECT_EQ(busy->steps.size(), 2u);
  // A file that does not parse and one that does not exist both give null and add no table entry,
  // so the count stays at 2.
  EXPECT_EQ(manager.LoadCursor("cursors\\junk.cur", "junk", true), nullptr);
  EXPECT_EQ(manager.LoadCursor("cursors\\none.cur", "none", true), nullptr);
  EXPECT_EQ(manager.FindCursor("junk"), nullptr);
  EXPECT_EQ(manager.GetCursorCount(), 2u);

  // The full release forgets the handles; whoever holds one keeps a valid cursor.
  manager.BeginUse();
  // One use is open, so this release is the full one and empties the cursor table. The local
  // handle shares ownership and keeps the cursor alive.
  manager.Release();
  EXPECT_EQ(manager.FindCursor("hand"), nullptr);
  EXPECT_EQ(hand->images[0].width, 4);
}

TEST_F(ImageLoadingTest, DownloadsDecodeOnTheirThreadAndRegisterOnTheUiThread) {
  ImageDecoder decoder;
  EXPECT_EQ(decoder.width, 100u);
  std::optional<DownloadedImage> picture;
  // The worker fills both the picture and the decoder's sizes without a lock; the join below must
  // come before either is read. The upper-case .PNG in the address is accepted here, though
  // DecodeMemory itself takes lower case only.
  std::thread worker([&] { picture = DecodeDownloadedImage(decoder, "http://pic.example/Face.PNG", kKeyedPng); });
  worker.join();
  ASSERT_TRUE(picture);
  EXPECT_EQ(decoder.width, 2u);
  EXPECT_EQ(decoder.height, 1u);
  // Taken before the move, so the later comparison shows that registering hands over this very
  // picture and makes no copy.
  EngineImage* raw = picture->image.get();
  uint32_t id = RegisterDownloadedImage(manager, "face", std::move(*picture));
  // The id is the hash of the name with its type suffix added.
  EXPECT_EQ(id, RSHash("face.imge"));
  EXPECT_EQ(manager.GetImageByName("face"), raw);
  EXPECT_EQ(raw->id, id);
  EXPECT_EQ(manager.GetById(id)->format, kFormatPps);

  // An error page instead of the picture: nothing to register.
  EXPECT_FALSE(DecodeDownloadedImage(decoder, "http://pic.example/b.gif", "<html>500</html>"));
  // A failed decode also resets the sizes, so those of the previous picture, 2 x 1, do not linger.
  EXPECT_EQ(decoder.width, 0u);
  EXPECT_FALSE(DecodeDownloadedImage(decoder, "http://pic.example/noext", kKeyedPng));
  EXPECT_TRUE(hooks.exits.empty());
}

TEST_F(ImageLoadingTest, PicturesFetchedThroughTheDesktopRegisterOnlyWithAnAnnouncedLength) {
  LoopbackHttpServer server;
  server.Serve("/face.png", {.body = kKeyedPng, .contentType = "image/png"});
  server.Serve("/nolength.png", {.body = kKeyedPng, .announceLength = false});
  ImageDecoder decoder;
  // Fetching goes through the installed desktop, so without one it fails even though the server is
  // running.
  EXPECT_FALSE(DownloadImage(decoder, server.Url("/face.png")));  // no desktop installed
  HttpOnlyDesktop desktop;
  std::optional<DownloadedImage> picture;
  std::thread worker([&] { picture = DownloadImage(decoder, server.Url("/face.png")); });
  worker.join();
  ASSERT_TRUE(picture);
  EXPECT_NE(RegisterDownloadedImage(manager, "fetched", std::move(*picture)), 0u);
  ASSERT_NE(manager.GetImageByName("fetched"), nullptr);
  EXPECT_EQ(manager.GetImageByName("fetched")->width, 2);
  // The bytes are the same good PNG, but the server announces no length, and that alone gets it
  // refused.
  EXPECT_FALSE(DownloadImage(decoder, server.Url("/nolength.png")));
  EXPECT_FALSE(DownloadImage(decoder, server.Url("/missing.png")));
}

TEST_F(ImageLoadingTest, DownloadedPpsWithAGlobalPaletteNeedsThatPalette) {
  TestImage indexed;
  FillTestImage(indexed.image, kImageGlobalPalette, 4, 3, 1);
  const std::string file = AsText(EncodePps(indexed.image, "pal", 6));
  ImageDecoder decoder;

  // Decoding succeeds without the palette and reports just its name; the lookup is left to
  // registration, where the manager is at hand.
  std::optional<DownloadedImage> orphan = DecodeDownloadedImage(decoder, "http://x/a.pps", file);
  ASSERT_TRUE(orphan);
  EXPECT_EQ(orphan->paletteName, "pal");
  EXPECT_EQ(orphan->image->palette, nullptr);  // never the name bytes read as colours
  // Id 0 means refused: no record may remain, or later lookups would find a picture without
  // colours.
  EXPECT_EQ(RegisterDownloadedImage(manager, "a", std::move(*orphan)), 0u);
  EXPECT_EQ(manager.FindImageRecord("a"), 0u);
  EXPECT_NE(Log().find("pps:结构加载错误,全局调色板pal未在内存中!"), std::string::npos);

  GlobalPalette palette;
  Bytes rgb(256 * 3, 5);
  palette.Set(rgb.data(), 256, "pal");
  scratch.Write("pal.quad", EncodeQuad(palette));
  manager.RegisterFile("pal.quad", "pal", ".quad", true, true);
  // Decoded afresh, because the first result was moved away by the refused registration.
  std::optional<DownloadedImage> picture = DecodeDownloadedImage(decoder, "http://x/a.pps", file);
  ASSERT_TRUE(picture);
  uint32_t id = RegisterDownloadedImage(manager, "a", std::move(*picture));
  ASSERT_NE(id, 0u);
  // Same pointer, not equal bytes: the picture borrows the manager's palette and does not own a
  // copy.
  EXPECT_EQ(manager.GetImageById(id)->palette, manager.FindPalette("pal")->colours);
}

}  // namespace
