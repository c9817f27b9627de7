// Every catalogue entry is made and loads through the program's own loaders:
// pictures from their packs with the catalogued frames, sounds in the sound
// library, the cursor, the program's pictures, skins, ini files and the
// advert domain list.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "client/domain_list.h"
#include "client/skin/skin_definition.h"
#include "engine/resource/engine_image.h"
#include "engine/resource/image_decoder.h"
#include "engine/resource/pps_codec.h"
#include "engine/resource/resource_manager.h"
#include "engine/sound/sound_library.h"
#include "game/rules/room_settings.h"
#include "platform/cursor_file.h"
#include "platform/file.h"
#include "platform/ini_file.h"
#include "platform/path.h"
#include "platform/text.h"
#include "tests/engine/base/recording_app_hooks.h"
#include "tests/tools/make-assets/made_assets.h"

namespace {

// A file that cannot be read comes back as an empty string, so the failure shows up in the
// caller's own check, such as a decoder result or an emptiness test.
std::string ReadMade(const std::string& programPath) {
  return platform::ReadWholeFile(std::string_view(programPath)).value_or(std::string());
}

// A frame shows something: at least 1 % of it is not clear, in at least two colours.
testing::AssertionResult FrameShowsSomething(const EngineImage& image, int frame) {
  const uint32_t pixels = uint32_t{image.width} * image.height;
  const uint8_t* p = image.pixels + size_t(frame) * image.FrameBytes();
  std::set<uint32_t> colours;
  uint32_t shown = 0;
  for (uint32_t i = 0; i < pixels; ++i) {
    // Indexed pixels are not tested for alpha, so each one counts as shown and the number of
    // distinct indices alone decides the result. Other pixels are four bytes with alpha last, and
    // clear ones add neither to the count nor to the colours.
    if (image.IsIndexed()) {
      ++shown;
      colours.insert(p[i * image.BytesPerPixel()]);
    } else if (p[i * 4 + 3] != 0) {
      ++shown;
      colours.insert(uint32_t(p[i * 4]) | uint32_t(p[i * 4 + 1]) << 8 | uint32_t(p[i * 4 + 2]) << 16);
    }
  }
  // Integers keep the threshold exact: a 20x20 frame has 400 pixels, so 4 shown pixels give 400 >=
  // 400 and pass, while 3 give 300 and fail. The colour count must hold as well, so a frame in one
  // flat colour fails however much of it is shown.
  if (shown * 100 >= pixels && colours.size() >= 2) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "frame " << frame << ": " << shown << " of " << pixels << " pixels shown in "
                                     << colours.size() << " colours";
}

TEST(MadeAssets, EveryPictureOpensFromItsPackWithItsCataloguedFramesAndShowsSomething) {
  const MadeAssets& made = Made();
  RecordingAppHooks hooks;
  ResourceManager resources;
  // All packs are opened before any picture is looked up, since GetImageByName takes a name
  // without its pack.
  for (const CatalogueEntry* pack : made.OfType("pack")) {
    EXPECT_GT(resources.OpenPack(made.PackPath(pack->Recipe()), 0, false), 0) << pack->name;
  }
  ASSERT_EQ(resources.EnsureLoadedByName("pal", ".quad"), 1);
  ASSERT_NE(resources.FindPalette("pal"), nullptr);
  for (const CatalogueEntry* e : made.OfType("picture")) {
    SCOPED_TRACE(e->name);
    const EngineImage* image = resources.GetImageByName(MadeAssets::Gbk(e->name));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, e->width);
    EXPECT_EQ(image->height, e->height);
    EXPECT_EQ(image->frameCount, e->frames);
    // A last argument of "pal" marks an indexed picture, and the comparison runs both ways: any
    // other ending must give a picture that is not indexed. args must not be empty.
    EXPECT_EQ(image->IsIndexed(), e->args.back() == "pal");
    if (e->frameMs > 0) {
      ASSERT_TRUE(image->flags & kImageDurations);
      EXPECT_EQ(image->durations[0], uint32_t(e->frameMs));
    }
    EXPECT_EQ((image->flags & kImageHotSpot) != 0, e->hasHotSpot);
    if (e->hasHotSpot) {
      EXPECT_EQ(image->hotSpotX, e->hotX);
      EXPECT_EQ(image->hotSpotY, e->hotY);
    }
    for (int f = 0; f < image->frameCount; ++f) EXPECT_TRUE(FrameShowsSomething(*image, f));
  }
  // Checked after all the lookups, so a message box recorded during any of them fails the test.
  EXPECT_TRUE(hooks.boxes.empty());
}

TEST(MadeAssets, AnimatedFramesDifferFromEachOther) {
  const MadeAssets& made = Made();
  ResourceManager resources;
  for (const CatalogueEntry* pack : made.OfType("pack")) resources.OpenPack(made.PackPath(pack->Recipe()), 0, false);
  for (const CatalogueEntry* e : made.OfType("picture")) {
    // A single frame has nothing to be compared with. For the rest the first two frames are
    // compared byte for byte, the second starting FrameBytes after the first.
    if (e->frames < 2) continue;
    const EngineImage* image = resources.GetImageByName(MadeAssets::Gbk(e->name));
    ASSERT_NE(image, nullptr) << e->name;
    const uint32_t bytes = image->FrameBytes();
    EXPECT_NE(std::memcmp(image->pixels, image->pixels + bytes, bytes), 0) << e->name << ": frames 0 and 1 are alike";
  }
}

TEST(MadeAssets, EverySoundAndTuneLoadsAndNoTwoSoundsAlike) {
  const MadeAssets& made = Made();
  RecordingAppHooks hooks;
  // LoadResourcePack fills the shared manager, as the byte lookups below rely on, so this test
  // works on that one instead of a local one and releases it at the end, leaving no pack behind
  // for later tests.
  ResourceManager& resources = GetResourceManager();
  ASSERT_GT(LoadResourcePack(made.PackPath("game"), false, nullptr), 0);
  SoundLibrary& library = GetSoundLibrary();
  ASSERT_TRUE(library.LoadAudioLibrary()) << "no sound output (SDL_AUDIODRIVER=dummy)";
  std::set<std::string> distinct;
  size_t sounds = 0;
  for (const CatalogueEntry* e : made.OfType("sound")) {
    // The scene plays pack sounds by title below its sound folder.
    EXPECT_NE(library.LoadSample(platform::ProgramDir() + "sound\\common\\" + MadeAssets::Gbk(e->name)), 0u)
        << e->name;
    const std::string* bytes = resources.GetBytesByName(MadeAssets::Gbk(e->name) + ".sound");
    ASSERT_NE(bytes, nullptr) << e->name;
    // The set holds whole file contents, so two equal sounds collapse into one: ten sounds with
    // one repeated give 9 against a count of 10. Effects are loaded below but stay out of both the
    // set and the count.
    distinct.insert(*bytes);
    ++sounds;
  }
  for (const CatalogueEntry* e : made.OfType("program")) {
    // Program entries mix sounds and pictures; the extension decides, and the entries passed over
    // here are decoded as pictures in ProgramPicturesAndPortraitsDecodeAtTheirSize.
    if (!e->name.ends_with(".wav")) continue;
    EXPECT_NE(library.LoadSample(made.FilePath(*e)), 0u) << e->name;
    distinct.insert(ReadMade(made.FilePath(*e)));
    ++sounds;
  }
  for (const CatalogueEntry* e : made.OfType("effect")) {
    EXPECT_NE(library.LoadSample(made.FilePath(*e)), 0u) << e->name;
  }
  EXPECT_EQ(distinct.size(), sounds);
  for (const CatalogueEntry* e : made.OfType("music")) {
    EXPECT_NE(library.Audio().OpenMusic(platform::ToNativePath(made.FilePath(*e))), nullptr) << e->name;
  }
  resources.Release();
}

TEST(MadeAssets, TheCursorParsesWithItsFramesLengthsAndHotSpot) {
  const MadeAssets& made = Made();
  for (const CatalogueEntry* e : made.OfType("cursor")) {
    std::optional<platform::CursorPicture> cursor = platform::DecodeCursorFile(ReadMade(made.FilePath(*e)));
    ASSERT_TRUE(cursor) << e->name;
    // Sizes are asserted, not just expected, because steps and images are indexed below. The last
    // check reads images[1], so a cursor entry needs at least two frames.
    ASSERT_EQ(cursor->steps.size(), size_t(e->frames));
    ASSERT_EQ(cursor->images.size(), size_t(e->frames));
    // Lengths are kept in sixtieths of a second.
    EXPECT_NEAR(cursor->steps[0].durationMs, e->frameMs, 17);
    EXPECT_EQ(cursor->images[0].width, e->width);
    EXPECT_EQ(cursor->images[0].hotX, e->hotX);
    EXPECT_EQ(cursor->images[0].hotY, e->hotY);
    EXPECT_NE(cursor->images[0].bgra, cursor->images[1].bgra);
  }
}

TEST(MadeAssets, ProgramPicturesAndPortraitsDecodeAtTheirSize) {
  const MadeAssets& made = Made();
  std::vector<const CatalogueEntry*> pictures = made.OfType("portrait");
  for (const CatalogueEntry* e : made.OfType("program")) {
    if (!e->name.ends_with(".wav")) pictures.push_back(e);
  }
  for (const CatalogueEntry* e : pictures) {
    const std::string bytes = ReadMade(made.FilePath(*e));
    EngineImage image;
    // The decoder is told the format by the extension with its dot, cut at the last dot: a.b.png
    // gives .png. A name without a dot would make substr throw.
    ASSERT_EQ(ImageDecoder::DecodeMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                         e->name.substr(e->name.rfind('.')), image),
              1)
        << e->name;
    EXPECT_EQ(image.width, e->width) << e->name;
    EXPECT_EQ(image.height, e->height) << e->name;
    EXPECT_TRUE(FrameShowsSomething(image, 0)) << e->name;
    FreePps(image);
  }
}

TEST(MadeAssets, SkinsHoldTheKeysAndBitmapsTheClientReads) {
  const MadeAssets& made = Made();
  ASSERT_FALSE(made.OfType("skin").empty());
  for (const CatalogueEntry* e : made.OfType("skin")) {
    const std::string folder = platform::ProgramDir() + MadeAssets::Gbk(e->place) + "\\";
    const std::string ini = folder + "skin.ini";
    EXPECT_EQ(platform::GetPrivateProfileString("SKIN", "Name", "", 64, ini), MadeAssets::Gbk(e->Arg(0)));
    // The numeric fallbacks are 0, which none of the expected sizes equals, so a missing key fails
    // instead of passing by default. The colour checks do the same with an empty fallback.
    EXPECT_EQ(platform::GetPrivateProfileInt("DLGBAR", "BTNWidth", 0, ini), 55);
    EXPECT_EQ(platform::GetPrivateProfileInt("DLGBAR", "BTNHeight", 0, ini), 36);
    EXPECT_EQ(platform::GetPrivateProfileInt("SPLITTER", "VerWidth", 0, ini), 8);
    EXPECT_EQ(platform::GetPrivateProfileInt("SPLITTER", "HorHeight", 0, ini), 6);
    EXPECT_NE(platform::GetPrivateProfileString("FRAMECOLOR", "LeftIn", "", 64, ini), "");
    EXPECT_NE(platform::GetPrivateProfileString("CommColors", "WaitBarfg", "", 64, ini), "");
    for (const char* key : {"SplitterVerBK", "SplitterHorBK", "Operate2BK", "CommDlgBK"}) {
      const std::string file = platform::GetPrivateProfileString("BitmapResource", key, "", 260, ini);
      const std::string bytes = ReadMade(folder + file);
      EngineImage image;
      EXPECT_EQ(ImageDecoder::DecodeMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), ".bmp",
                                           image),
                1)
          << key;
      FreePps(image);
    }
    // The chat reads the operate bar's tile by its file name.
    EXPECT_FALSE(ReadMade(folder + "operate2bk.bmp").empty());
    const std::string icon = ReadMade(folder + "skin.ico");
    EngineImage image;
    EXPECT_EQ(ImageDecoder::DecodeMemory(reinterpret_cast<const uint8_t*>(icon.data()), icon.size(), ".ico", image), 1);
    FreePps(image);
  }
}

// Covers the same skins as the test above, this time through LoadSkinDefinition, whose result
// carries ready-to-open file paths and the cell layout of each picture.
TEST(MadeAssets, SkinsGiveTheSkinModuleEveryWindowPicture) {
  const MadeAssets& made = Made();
  for (const CatalogueEntry* e : made.OfType("skin")) {
    const std::optional<SkinDefinition> skin =
        LoadSkinDefinition(platform::ProgramDir() + MadeAssets::Gbk(e->place) + "\\skin.ini");
    ASSERT_TRUE(skin) << e->place;
    EXPECT_EQ(skin->name, MadeAssets::Gbk(e->Arg(0)));
    EXPECT_TRUE(skin->colors.face && skin->colors.text && skin->colors.highlight);
    for (const SkinImage* image : {&skin->border, &skin->caption, &skin->captionButtons, &skin->button,
                                   &skin->scrollTrack, &skin->scrollThumb, &skin->scrollArrows}) {
      ASSERT_TRUE(image->file);
      EngineImage picture;
      const std::string bytes = platform::ReadWholeFile(*image->file).value_or("");
      ASSERT_EQ(ImageDecoder::DecodeMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), ".png",
                                           picture),
                1)
          << image->file->str();
      // Pictures with states and rows split into whole cells.
      EXPECT_EQ(picture.width % image->columns, 0) << image->file->str();
      EXPECT_EQ(picture.height % image->rows, 0) << image->file->str();
      FreePps(picture);
    }
    for (const char* name : {"SplitterVerBK", "SplitterHorBK", "Operate2BK", "CommDlgBK"}) {
      EXPECT_TRUE(skin->BitmapResource(name)) << name;
    }
  }
}

TEST(MadeAssets, IniFilesGiveTheRulesAndTheGameTheirSettings) {
  // Called for its side effect: the first call makes the assets and redirects the program folder,
  // which the ini path below depends on.
  Made();
  const RoomSettings fast = ReadRulesIni(2);
  EXPECT_EQ(fast.swingSpeedFactor, 15);
  EXPECT_EQ(fast.fortuneRoom, 0);
  EXPECT_EQ(ReadRulesIni(3).fortuneRoom, 1);
  const std::string game = platform::ProgramDir() + "mkvt.ini";
  EXPECT_EQ(platform::GetPrivateProfileInt("GAMESET", "SoundEffect", 0, game), 1);
  EXPECT_EQ(platform::GetPrivateProfileInt("GAMESET", "Music", 0, game), 1);
  EXPECT_EQ(platform::GetPrivateProfileString("CLIENT", "SiteAddress", "", 64, game), "http://localhost/");
}

TEST(MadeAssets, TheAdvertDomainListReadsWithTheKeyOfTheGameIni) {
  const MadeAssets& made = Made();
  const std::optional<SharedKey> key = ReadDomainListKey(platform::ProgramDir() + "mkvt.ini");
  ASSERT_TRUE(key);
  for (const CatalogueEntry* e : made.OfType("domains")) {
    std::string names;
    // Joins the names in the order they were loaded, with semicolons between: names a and b become
    // a;b, which must equal the entry's art text, so order and duplicates count too.
    for (const std::string& name : LoadDomainList(made.FilePath(*e), key)) names += (names.empty() ? "" : ";") + name;
    EXPECT_EQ(names, e->art);
  }
}

TEST(Catalogue, AMalformedLineIsRefusedWithItsLineNumber) {
  // The first line has seven columns, the second has eight but no text after them, and the others
  // spoil one column each: a hot spot of 4, for instance, has no comma.
  const struct {
    const char* line;
    const char* reason;
  } cases[] = {
      {"picture game A 10x10 1 - gold", "fewer than eight columns"},
      {"picture game A 10x10 1 - - gold", "nothing says what it is"},
      {"picture game A 10 1 - - gold a nugget", "size is not WxH"},
      {"picture game A 0x10 1 - - gold a nugget", "size is not WxH"},
      {"picture game A 10x10 0 - - gold a nugget", "frames is not a count"},
      {"picture game A 10x10 x - - gold a nugget", "frames is not a count"},
      {"picture game A 10x10 1 -5 - gold a nugget", "ms is not a number"},
      {"picture game A 10x10 1 - 4 gold a nugget", "hot is not x,y"},
  };
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "catalogue_bad_line.txt";
  for (const auto& c : cases) {
    // The comment and the blank line put the bad entry on the third line, so the reader must also
    // count the lines it skips for the ":3: " check to hold.
    platform::WriteWholeFile(platform::NativePath(file.string()), std::string("# head\n\n") + c.line + "\n");
    // Declared inside the loop so that a message from an earlier case cannot satisfy the checks of
    // a later one.
    std::string error;
    EXPECT_FALSE(ReadCatalogue(file, &error)) << c.line;
    EXPECT_NE(error.find(":3: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  std::filesystem::remove(file);
}

}  // namespace
