/*
 * Keeps one static Scratch, built by the first call to Made, which reads the catalogue, makes its
 * assets and then redirects the program folder to them. Later calls reuse that folder, and the
 * destructor removes it at exit. The path methods join GBK names onto the redirected folder, so
 * they need Made to have run first.
 */
#include "tests/tools/make-assets/made_assets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/path.h"
#include "platform/text.h"
#include "tools/make-assets/asset_maker.h"

namespace {

struct Scratch {
  MadeAssets assets;
  std::string error;
  bool ok = false;
  std::unique_ptr<platform::ScopedProgramDir> programDir;

  Scratch() {
    std::string folder = (std::filesystem::temp_directory_path() / "made_assets_XXXXXX").string();
    assets.root = mkdtemp(folder.data());
    std::optional<std::vector<CatalogueEntry>> entries = ReadCatalogue(HG_ASSET_CATALOGUE, &error);
    if (!entries) return;
    assets.entries = std::move(*entries);
    ok = MakeAssets(assets.entries, assets.root, &error);
    programDir = std::make_unique<platform::ScopedProgramDir>(platform::NativePath(assets.root.string() + "/"));
  }
  ~Scratch() { std::filesystem::remove_all(assets.root); }
};

}  // namespace

// The font libraries that cairo draws the lettering with keep their caches
// until the process ends; the sanitizer would take them for leaks.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

std::vector<const CatalogueEntry*> MadeAssets::OfType(const std::string& type) const {
  std::vector<const CatalogueEntry*> found;
  for (const CatalogueEntry& e : entries) {
    // The pointers lead into entries, so they hold only while that vector stays unchanged.
    if (e.type == type) found.push_back(&e);
  }
  return found;
}

std::string MadeAssets::Gbk(const std::string& utf8) { return platform::Utf8ToGbkExact(utf8).value_or("?"); }

std::string MadeAssets::PackPath(const std::string& pack) const {
  for (const CatalogueEntry& e : entries) {
    if (e.type == "pack" && e.Recipe() == pack) return platform::ProgramDir() + Gbk(e.place + "\\" + e.name);
  }
  return {};
}

std::string MadeAssets::FilePath(const CatalogueEntry& entry) const {
  // A place of "-" is the program folder itself: b.wav there gives the folder plus b.wav, while
  // place x gives the folder plus x\b.wav.
  return platform::ProgramDir() + (entry.place == "-" ? "" : Gbk(entry.place) + "\\") + Gbk(entry.name);
}

const MadeAssets& Made() {
  static Scratch scratch;
  EXPECT_TRUE(scratch.ok) << scratch.error;
  return scratch.assets;
}
