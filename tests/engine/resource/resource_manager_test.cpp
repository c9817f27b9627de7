/*
 * Exercises the resource manager from registration through loading on demand to release. A name is
 * hashed three ways; one hash becomes the id and the other two are kept as keys that tell a
 * repeated name from a collision. Registering normally only records where a resource is, and a
 * later lookup loads it, through a plugged-in loader if its type has one. Fatal errors go to
 * recording hooks, so a test can carry on and check the log, the message boxes and the exit codes.
 */
#include "engine/resource/resource_manager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/base/program_path.h"
#include "engine/resource/resource_hash.h"
#include "engine/resource/resource_types.h"
#include "platform/clock.h"
#include "platform/path.h"
#include "tests/engine/base/recording_app_hooks.h"
#include "tests/platform/scratch_dir.h"

namespace {

class ResourceManagerTest : public testing::Test {
 protected:
  // The file name carries the fake clock's date, and Line() expects its time, so both change if
  // the clock's start does.
  std::string Log() const { return scratch.Read("Game20240305.log"); }
  static std::string Line(const std::string& text) { return "2024/03/05     09:07:03      " + text + "\r\n"; }

  // Order matters: the clock, the folder and the hooks are built before the manager and destroyed
  // after it, so they are in place for its whole life.
  platform::ScopedFakeClock clock;
  platform_test::ScratchProgramDir scratch;  // the program folder, so the manager's resource folder too
  RecordingAppHooks hooks;
  ResourceManager manager;
};

TEST_F(ResourceManagerTest, TypeConstantsAndExtensionTable) {
  EXPECT_EQ(kTypeImage, RSHash(".imge"));
  EXPECT_EQ(kTypeScript, RSHash(".script"));
  EXPECT_EQ(kTypeSound, RSHash(".sound"));
  EXPECT_EQ(kTypePalette, RSHash(".quad"));
  EXPECT_EQ(kTypeUnknown, RSHash(".unkown"));
  EXPECT_EQ(kFormatPps, RSHash(".pps"));
  struct Row {
    const char* ext;
    const char* type;
  };
  for (Row r : {Row{".pps", ".imge"}, Row{".wmf", ".imge"}, Row{".mid", ".sound"}, Row{".doc", ".text"},
                Row{".zqi", ".ini"}, Row{".rmvb", ".vedio"}, Row{".lua", ".script"}, Row{".flv", ".flash"},
                Row{".cgi", ".http"}, Row{".quad", ".quad"}, Row{".script", ".script"}}) {
    // The file's real extension picks the type, so several formats share one; ".quad" and
    // ".script" map to themselves.
    EXPECT_EQ(manager.TypeOfFormat(RSHash(r.ext)), RSHash(r.type)) << r.ext;
  }
}

TEST_F(ResourceManagerTest, RotationsTakeTheFirstFreeIdAndReplaceTheSameName) {
  // The first three arguments are the RS, JS and BKDR hashes. Id 100 is free, so the first
  // rotation (RS; JS, BKDR) is used.
  EXPECT_EQ(manager.RegisterResource(100, 200, 300, "a", 0, kTypeSound, 0, 0, 0), 100u);
  // Same RS hash, another name: (JS; BKDR, RS).
  EXPECT_EQ(manager.RegisterResource(100, 201, 301, "b", 0, kTypeSound, 0, 0, 0), 201u);
  EXPECT_EQ(manager.FindByTriple(201, 301, 100), 201u);
  // RS and JS taken: (BKDR; RS, JS).
  EXPECT_EQ(manager.RegisterResource(100, 201, 302, "c", 0, kTypeSound, 0, 0, 0), 302u);
  EXPECT_EQ(manager.FindByTriple(302, 100, 201), 302u);
  EXPECT_EQ(manager.FindByTriple(302, 100, 999), 0u);
  ASSERT_EQ(manager.GetResourceCount(), 3u);

  // Registering "b" again replaces it where it sits, under the second rotation.
  EXPECT_EQ(manager.RegisterResource(100, 201, 301, "b2", 0, kTypeSound, 0, 0, 0), 201u);
  EXPECT_EQ(manager.GetResourceCount(), 3u);
  EXPECT_EQ(manager.GetById(201)->path, "b2");
  EXPECT_TRUE(hooks.exits.empty());
}

TEST_F(ResourceManagerTest, TripleCollisionIsFatal) {
  manager.BeginUse();
  manager.RegisterResource(500, 1, 2, "x", 0, kTypeSound, 0, 0, 0);
  manager.RegisterResource(600, 3, 4, "y", 0, kTypeSound, 0, 0, 0);
  manager.RegisterResource(700, 5, 6, "z", 0, kTypeSound, 0, 0, 0);
  // All three candidate ids are taken, and none with matching keys: 500 holds 1 and 2, where this
  // name would need 600 and 700. No rotation is left, so the result is 0 and the error is fatal.
  EXPECT_EQ(manager.RegisterResource(500, 600, 700, "p", 0, kTypeSound, 0, 0, 0), 0u);
  const std::string message = "资源名哈希冲突p,resID:500,key1:600,key2:700";
  EXPECT_EQ(Log(), Line(message) + Line("资源载入错误:" + message + "未找到"));
  EXPECT_EQ(hooks.boxes, std::vector<std::string>{"|资源:" + message + "未能正确的载入,请重新下载游戏!"});
  EXPECT_EQ(hooks.exits, std::vector<int>{1});
  EXPECT_EQ(manager.GetResourceCount(), 0u);  // released
}

TEST_F(ResourceManagerTest, GbkNamesAndRawFilesLoadOnDemand) {
  scratch.Write("Data/Emo.TXT", {'h', 'i'});
  uint32_t id = manager.RegisterFile("Data\\Emo.TXT", "表情索引", ".text", false, true);
  EXPECT_EQ(id, 603143638u);  // RS of the GBK bytes: the first rotation
  const ResourceRecord* record = manager.GetById(id);
  ASSERT_NE(record, nullptr);
  // The lower-cased path with backslashes still opens Data/Emo.TXT below, so opening must not
  // depend on the case or the separator.
  EXPECT_EQ(record->path, platform::ProgramDir() + "data\\emo.txt");  // only the relative part lower-cased
  EXPECT_EQ(record->format, RSHash(".txt"));
  EXPECT_EQ(manager.FindByNameUnlocked("表情索引.text"), id);
  const std::string* bytes = manager.GetBytesByName("表情索引.text");
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(*bytes, "hi");
  EXPECT_EQ(manager.GetById(id)->size, 2u);

  // The title stands in for a missing name.
  EXPECT_EQ(manager.FindByNameUnlocked("Emo.text"), 0u);
  // With a null name, "Emo" is taken from the file name and the type extension is added, giving
  // "Emo.text".
  manager.RegisterFile("Data\\Emo.TXT", nullptr, ".text", false, true);
  EXPECT_NE(manager.FindByNameUnlocked("Emo.text"), 0u);
}

TEST_F(ResourceManagerTest, MissingRawFileIsNotFatalButAMissingPictureIs) {
  manager.RegisterFile("gone.wav", "boom", ".sound", false, true);
  // The lookup tries to load the file. For a raw type a failure is only logged, and the record
  // comes back without an object, so callers have to check HasObject().
  ResourceRecord* record = manager.FindByName("boom.sound");
  ASSERT_NE(record, nullptr);
  EXPECT_FALSE(record->HasObject());
  EXPECT_EQ(Log(), Line("文件" + platform::ProgramDir() + "gone.wav 打开失败!"));
  EXPECT_TRUE(hooks.exits.empty());

  manager.RegisterFile("gone.png", "pic", ".imge", false, true);
  // The caller passes the bare name; ".imge" is added for the lookup. A picture that cannot be
  // loaded yields null and exit code 1.
  EXPECT_EQ(manager.GetImageByName("pic"), nullptr);
  EXPECT_EQ(hooks.exits, std::vector<int>{1});
  EXPECT_NE(Log().find("资源载入错误:" + platform::ProgramDir() + "gone.png未找到"), std::string::npos);
}

// A miss is reported by the return value alone: null for a pointer, 0 for an id or a state. Only a
// registered resource that fails to load can be fatal.
TEST_F(ResourceManagerTest, UnregisteredNamesAreNoError) {
  EXPECT_EQ(manager.FindByName("nobody.imge"), nullptr);
  EXPECT_EQ(manager.FindByNameUnlocked("nobody.imge"), 0u);
  EXPECT_EQ(manager.GetById(12345), nullptr);
  EXPECT_EQ(manager.RemoveByName("nobody.imge"), 0u);
  EXPECT_EQ(manager.EnsureLoadedByName("nobody", ".imge"), 0);
  EXPECT_TRUE(hooks.exits.empty());
}

TEST_F(ResourceManagerTest, PreloadFailureIsFatal) {
  // The first flag asks for loading at once, so the missing file is noticed during registration
  // and no id is handed out.
  EXPECT_EQ(manager.RegisterFile("none.png", "p", ".imge", true, true), 0u);
  EXPECT_EQ(hooks.exits, std::vector<int>{1});
  EXPECT_EQ(manager.GetResourceCount(), 0u);
}

TEST_F(ResourceManagerTest, OnlyTheLastReleaseUnloads) {
  scratch.Write("a.txt", {'a'});
  // Uses are counted: three BeginUse calls need three Release calls, and the first two leave the
  // record and its bytes alone.
  for (int i = 0; i < 3; ++i) manager.BeginUse();
  uint32_t id = manager.RegisterFile("a.txt", "a", ".text", true, true);
  ASSERT_TRUE(manager.GetById(id)->bytes);
  manager.Release();
  manager.Release();
  ASSERT_EQ(manager.GetResourceCount(), 1u);
  EXPECT_TRUE(manager.GetById(id)->bytes);
  manager.Release();
  EXPECT_EQ(manager.GetResourceCount(), 0u);
  EXPECT_EQ(manager.UseCount(), 0);
}

TEST_F(ResourceManagerTest, GeneratedIdsRestartAfterTheFullRelease) {
  std::vector<int> ids;
  // Ids are consecutive, so the eleventh is 19840323 + 10 = 19840333.
  for (int i = 0; i < 11; ++i) ids.push_back(manager.NewGeneratedId());
  EXPECT_EQ(ids.front(), 19840323);
  EXPECT_EQ(ids.back(), 19840333);
  EXPECT_EQ(ids[5], 19840328);
  manager.BeginUse();
  manager.Release();
  EXPECT_EQ(manager.NewGeneratedId(), 19840323);
}

// A block that counts its deletions.
struct Counted {
  explicit Counted(int* counter) : deaths(counter) {}
  ~Counted() { ++*deaths; }
  int* deaths;
};

TEST_F(ResourceManagerTest, OwnedBlocksAreCountedAndFreedOnceWhicheverWayTheyGo) {
  // The counters are locals, while the manager is a fixture member and outlives them. Each block
  // must be gone before the body ends, or its destructor would write through a dangling pointer.
  int first = 0, second = 0, third = 0, stranger = 0;
  auto* a = new Counted(&first);
  manager.AdoptOwnedBlock(std::unique_ptr<Counted>(a), 100);
  manager.AdoptOwnedBlock(std::make_unique<Counted>(&second), 28);
  // The size is whatever the caller states and only feeds the total, 100 + 28 + 0 = 128; a block
  // stated as 0 is still owned and freed.
  manager.AdoptOwnedBlock(std::make_unique<Counted>(&third), 0);
  EXPECT_EQ(manager.GetOwnedBytes(), 128u);

  EXPECT_EQ(manager.ReleaseOwnedBlock(a), 100u);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(manager.GetOwnedBytes(), 28u);
  // A block the manager does not own is deleted all the same, and counts 0.
  EXPECT_EQ(manager.ReleaseOwnedBlock(new Counted(&stranger)), 0u);
  EXPECT_EQ(stranger, 1);
  // The type is spelled out because it cannot be deduced from nullptr.
  EXPECT_EQ(manager.ReleaseOwnedBlock<Counted>(nullptr), 0u);

  manager.FreeOwnedBlocks();
  EXPECT_EQ(second, 1);
  EXPECT_EQ(third, 1);
  EXPECT_EQ(manager.GetOwnedBytes(), 0u);
  // A second call finds nothing to free, so the sum stays at one deletion for each of the three
  // adopted blocks.
  manager.FreeOwnedBlocks();
  EXPECT_EQ(first + second + third, 3);
}

TEST_F(ResourceManagerTest, TheFullReleaseFreesTheOwnedBlocksAndAPartialOneKeepsThem) {
  int deaths = 0;
  manager.AdoptOwnedBlock(std::make_unique<Counted>(&deaths), 64);
  manager.BeginUse();
  manager.BeginUse();
  manager.Release();
  EXPECT_EQ(manager.GetOwnedBytes(), 64u);
  EXPECT_EQ(deaths, 0);
  manager.Release();
  EXPECT_EQ(manager.GetOwnedBytes(), 0u);
  EXPECT_EQ(deaths, 1);
}

TEST_F(ResourceManagerTest, LoadersPlugInAndMayLookUpFurtherResources) {
  scratch.Write("dep.txt", {'d'});
  manager.RegisterFile("dep.txt", "dep", ".text", false, true);
  int calls = 0;
  // Runs inside a lookup while the manager's lock is held. It has to put the picture into the
  // record and return true to report success.
  manager.SetTypeLoader(kTypeImage, [&](ResourceManager& m, ResourceRecord& record) {
    ++calls;
    EXPECT_NE(m.FindByName("dep.text"), nullptr);  // the lock is re-entrant
    record.image.reset(new EngineImage);
    record.image->id = record.id;
    return true;
  });
  manager.RegisterFile("p.png", "p", ".imge", false, true);
  EngineImage* image = manager.GetImageByName("p");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(manager.GetImageByName("p"), image);  // loaded once
  EXPECT_EQ(calls, 1);

  uint32_t id = manager.FindImageRecord("p");
  // Unloading drops the picture but keeps the record, so the GetById below runs the loader a
  // second time. The pointer taken earlier is not used after this.
  manager.UnloadById(id);
  EXPECT_FALSE(manager.GetById(id) == nullptr);
  EXPECT_EQ(calls, 2);  // loaded again on demand
  EXPECT_EQ(manager.EnsureLoaded(id), 1);
  EXPECT_TRUE(manager.GetById(id)->flags & RF_LOADED);
  manager.Erase(id);
  EXPECT_FALSE(manager.IsIdUsed(id));
}

TEST_F(ResourceManagerTest, GeneratedPicturesReplaceTheirName) {
  EngineImagePtr first(new EngineImage);
  // Ownership moves into the manager; the raw pointers are kept to see which picture it holds.
  // firstRaw is not read once the second registration has replaced its picture.
  EngineImage* firstRaw = first.get();
  uint32_t id = manager.RegisterGenerated("chat1.imge", RF_LOADED, kTypeImage, kFormatPps, std::move(first));
  EXPECT_EQ(id, RSHash("chat1.imge"));
  EXPECT_EQ(firstRaw->id, id);
  EngineImagePtr second(new EngineImage);
  EngineImage* secondRaw = second.get();
  EXPECT_EQ(manager.RegisterGenerated("chat1.imge", RF_LOADED, kTypeImage, kFormatPps, std::move(second)), id);
  EXPECT_EQ(manager.GetImageByName("chat1"), secondRaw);
  EXPECT_EQ(manager.GetResourceCount(), 1u);
}

TEST_F(ResourceManagerTest, ResourcePathsOf260BytesOrMoreAreRefused) {
  const std::string dir = platform::ProgramDir();
  EXPECT_EQ(manager.GetResourceDir(), dir);
  EXPECT_EQ(manager.MakeResourcePath("Skins\\A.PNG"), dir + "skins\\a.png");
  // Directory and name add up to exactly 260 bytes, the first length refused, so 259 is the
  // longest path that passes.
  EXPECT_EQ(manager.MakeResourcePath(std::string(260 - dir.size(), 'x')), "");
  EXPECT_EQ(manager.RegisterFile(std::string(260, 'x'), "long", ".text", false, true), 0u);
  // The directory has 8 bytes and the result is 9, one more than its length; 0 means refused, and
  // then the earlier directory stays, as checked below.
  EXPECT_EQ(manager.SetResourceDir("D:\\Game\\"), 9u);
  EXPECT_EQ(manager.SetResourceDir(std::string(260, 'd')), 0u);
  EXPECT_EQ(manager.GetResourceDir(), "D:\\Game\\");
  EXPECT_NE(Log().find("资源路径过长:"), std::string::npos);
}

}  // namespace

namespace {

// Stands outside the fixture so that no recording hooks are installed: the error then really ends
// the process, and EXPECT_EXIT runs it in a child to read the exit code.
TEST(ResourceFatalError, EndsTheProcessWithAFailureCode) {
  platform_test::ScratchProgramDir scratch;
  ResourceManager manager;
  EXPECT_EXIT(manager.FatalError("x.imge"), testing::ExitedWithCode(1), "");
}

}  // namespace
