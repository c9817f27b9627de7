/*
 * Turns catalogue entries into the files of a program folder. Run first notes where each pack
 * goes, then hands every entry to Make, which picks the encoder by the entry's type. Pack contents
 * gather in memory in items_, while loose files are written as their entry is reached, so packs
 * appear on disk only after every entry has succeeded. The first failure stops the run, and its
 * reason travels up through the why strings until Run adds the catalogue line and name.
 */
#include "tools/make-assets/asset_maker.h"

#include <map>
#include <optional>
#include <sstream>

#include "client/domain_list.h"
#include "engine/resource/global_palette.h"
#include "engine/resource/resource_pack.h"
#include "platform/file.h"
#include "platform/path.h"
#include "platform/text.h"
#include "tools/make-assets/art.h"
#include "tools/make-assets/file_formats.h"
#include "tools/make-assets/music.h"
#include "tools/make-assets/picture_encoding.h"
#include "tools/make-assets/settings_files.h"
#include "tools/make-assets/skin_folder.h"
#include "tools/make-assets/sound_synth.h"

namespace {

// Keeps the dot and lowers the case, so "Logo.PNG" gives ".png" and the comparisons in Make need
// only one spelling. A name without a dot gives an empty string.
std::string Extension(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : platform::ToLowerAscii(name.substr(dot));
}

std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// Empty parts are dropped, so "a;;b;" gives just "a" and "b".
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  std::string part;
  while (std::getline(in, part, ';')) {
    if (!part.empty()) parts.push_back(part);
  }
  return parts;
}

class Maker {
 public:
  // The entries are held by reference, so the vector must outlive the Maker.
  Maker(const std::vector<CatalogueEntry>& entries, const std::filesystem::path& root)
      : entries_(entries), root_(root), palette_(MakeGlobalPalette()) {}

  bool Run(std::string* error) {
    // This separate first pass lets a pack line stand after the entries that fill the pack. If two
    // pack lines share a recipe, the later path wins.
    for (const CatalogueEntry& e : entries_) {
      if (e.type == "pack") packs_[e.Recipe()] = PlacePath(root_, e.place) / e.name;
    }
    for (const CatalogueEntry& e : entries_) {
      std::string why;
      if (!Make(e, &why)) {
        *error = "line " + std::to_string(e.line) + " (" + e.name + "): " + why;
        return false;
      }
    }
    // Only packs that received an item are visited, so a pack line that nothing refers to writes
    // no file. Items whose place matches no pack line's recipe stop the run here.
    for (const auto& [key, items] : items_) {
      auto pack = packs_.find(key);
      if (pack == packs_.end()) {
        *error = "no pack line for the pack \"" + key + "\"";
        return false;
      }
      std::optional<std::vector<uint8_t>> bytes = BuildResourcePack(items);
      if (!bytes || !Write(pack->second, Bytes(*bytes))) {
        *error = "cannot write the pack " + pack->second.string();
        return false;
      }
    }
    return true;
  }

 private:
  bool Make(const CatalogueEntry& e, std::string* why) {
    // Pack lines were already handled by the first pass in Run.
    if (e.type == "pack") return true;
    if (e.type == "folder") {
      std::error_code ec;
      std::filesystem::create_directories(PlacePath(root_, e.place) / e.name, ec);
      return !ec || Fail(why, "cannot make the folder");
    }
    if (e.type == "palette") return AddToPack(e, ".quad", ".quad", Bytes(EncodeQuad(palette_)), why);
    if (e.type == "picture") {
      const std::vector<SurfacePtr> frames = Draw(e, why);
      if (frames.empty()) return false;
      // The choice looks at the last argument only, so "pal" must close the recipe to have an
      // effect.
      const bool usePalette = e.args.back() == "pal";
      const std::vector<uint8_t> pps = EncodeDrawnPicture(frames, e, palette_, usePalette);
      if (pps.empty()) return Fail(why, "the picture does not encode");
      return AddToPack(e, ".imge", ".pps", Bytes(pps), why);
    }
    if (e.type == "sound") {
      const std::vector<float> samples = Synthesize(e.args);
      if (samples.empty()) return Fail(why, "no sound recipe \"" + e.Recipe() + "\"");
      return AddToPack(e, ".sound", ".wav", EncodeWav(samples), why);
    }
    // An empty index, from having no faces or from a name GBK cannot hold, is refused by
    // AddToPack.
    if (e.type == "text") return AddToPack(e, "", ".txt", FaceIndex(), why);
    if (e.type == "music") return WriteEntry(e, ComposeMidi(std::stoi(e.Arg(0, "0"))), why);
    // This test must come before the drawing branch below, which also accepts "program" and would
    // treat a .wav name as a picture.
    if (e.type == "effect" || (e.type == "program" && Extension(e.name) == ".wav")) {
      const std::vector<float> samples = Synthesize(e.args);
      if (samples.empty()) return Fail(why, "no sound recipe \"" + e.Recipe() + "\"");
      return WriteEntry(e, Extension(e.name) == ".mp3" ? EncodeMp3(samples) : EncodeWav(samples), why);
    }
    if (e.type == "program" || e.type == "portrait") {
      const std::vector<SurfacePtr> frames = Draw(e, why);
      if (frames.empty()) return false;
      const std::string ext = Extension(e.name);
      // These formats hold one still picture, so further frames are not written.
      cairo_surface_t* first = frames.front().get();
      if (ext == ".png") return WriteEntry(e, EncodePng(first), why);
      // The BMP has no alpha, so transparent parts are blended onto this colour.
      if (ext == ".bmp") return WriteEntry(e, EncodeBmp(first, Hex(0x008080)), why);
      if (ext == ".ico") return WriteEntry(e, EncodeIcon(first), why);
      return Fail(why, "no writer for " + ext);
    }
    if (e.type == "cursor") {
      const std::vector<SurfacePtr> frames = Draw(e, why);
      if (frames.empty()) return false;
      std::vector<std::string> files;
      for (const SurfacePtr& f : frames) {
        files.push_back(EncodeCursor(EncodePng(f.get()), e.width, e.height, e.hotX, e.hotY));
      }
      // An .ani file takes all the frames; any other extension keeps only the first.
      return WriteEntry(e, Extension(e.name) == ".ani" ? EncodeAni(files, e.frameMs) : files.front(), why);
    }
    if (e.type == "skin") return WriteSkin(e, PlacePath(root_, e.place), why);
    if (e.type == "ini") {
      std::optional<std::string> text = IniText(e.art);
      return text ? WriteEntry(e, *text, why) : Fail(why, "the ini line is malformed");
    }
    if (e.type == "domains") {
      // The key is looked up among the catalogue's own ini lines, so the list is enciphered with
      // the same value that the settings carry.
      std::optional<std::string> hex = FindSetting(entries_, "DomainListKey");
      std::optional<SharedKey> key = hex ? DomainListKeyFromSetting(*hex) : std::nullopt;
      if (!key) return Fail(why, "no DomainListKey of 32 hexadecimal digits in an ini line");
      return WriteEntry(e, EncipherDomainList(SplitList(e.art), *key), why);
    }
    return Fail(why, "unknown type \"" + e.type + "\"");
  }

  // An empty result means failure with the reason already in why, so callers just return false.
  std::vector<SurfacePtr> Draw(const CatalogueEntry& e, std::string* why) {
    // ReadCatalogue accepts "-" as a size and leaves 0 by 0, which is fine for sounds but not for
    // anything drawn.
    if (e.width <= 0 || e.height <= 0) {
      Fail(why, "a picture needs a size");
      return {};
    }
    std::vector<SurfacePtr> frames = DrawFrames(e);
    if (frames.empty()) Fail(why, "no art recipe \"" + e.Recipe() + "\"");
    return frames;
  }

  // The emoticon picker's index: "code=frame" for every face, joined by '|'.
  std::string FaceIndex() const {
    std::string index;
    for (const CatalogueEntry& e : entries_) {
      if (e.type != "picture" || e.Recipe() != "face") continue;
      if (!index.empty()) index += "|";
      // Names "zqf12" and "zqf13" give "12=0|13=0". The first three characters are cut without
      // being compared.
      index += e.name.substr(3) + "=0";  // the name without "zqf"
    }
    return platform::Utf8ToGbkExact(index).value_or(std::string());
  }

  // For a pack entry the place is the pack's key, not a folder. The type extension becomes part of
  // the stored name, while the real extension travels separately in the item.
  bool AddToPack(const CatalogueEntry& e, const std::string& typeExt, const std::string& realExt,
                 std::string bytes, std::string* why) {
    std::optional<std::string> name = platform::Utf8ToGbkExact(e.name + typeExt);
    if (!name) return Fail(why, "the name has characters GBK cannot spell");
    if (bytes.empty()) return Fail(why, "nothing was made");
    // The first item for a key creates its list, and later ones append, so a pack keeps the
    // catalogue's order.
    items_[e.place].push_back(PackItem{*name, realExt, std::move(bytes)});
    return true;
  }

  bool WriteEntry(const CatalogueEntry& e, const std::string& bytes, std::string* why) {
    if (bytes.empty()) return Fail(why, "nothing was made");
    const std::filesystem::path path = PlacePath(root_, e.place) / e.name;
    return Write(path, bytes) || Fail(why, "cannot write " + path.string());
  }

  static bool Write(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code ec;
    // The folder error is not reported by itself, because without the folder the write below fails
    // and that result is returned.
    std::filesystem::create_directories(path.parent_path(), ec);
    return platform::WriteWholeFile(platform::NativePath(path.string()), bytes);
  }

  // The result is always false, so "return Fail(...)" and "ok || Fail(...)" set the reason and the
  // result together.
  static bool Fail(std::string* why, const std::string& text) {
    *why = text;
    return false;
  }

  const std::vector<CatalogueEntry>& entries_;
  std::filesystem::path root_;
  GlobalPalette palette_;
  // Maps a pack line's recipe to its output path; items_ uses the same keys, taken from each
  // item's place.
  std::map<std::string, std::filesystem::path> packs_;
  std::map<std::string, std::vector<PackItem>> items_;
};

}  // namespace

std::filesystem::path PlacePath(const std::filesystem::path& root, const std::string& place) {
  if (place == "-") return root;
  std::string relative = place;
  // The catalogue writes folders with backslashes, which are not separators on every platform:
  // "sound\Common" becomes "sound/Common".
  for (char& c : relative) {
    if (c == '\\') c = '/';
  }
  return root / relative;
}

bool MakeAssets(const std::vector<CatalogueEntry>& entries, const std::filesystem::path& root, std::string* error) {
  return Maker(entries, root).Run(error);
}
