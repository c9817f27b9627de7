#include "tools/make-assets/settings_files.h"

#include <sstream>

#include "net/aes_transform.h"
#include "net/codec_flags.h"
#include "platform/file.h"
#include "platform/path.h"
#include "platform/text.h"
#include "tools/make-assets/file_formats.h"
#include "tools/make-assets/picture_encoding.h"

namespace {

constexpr size_t kDomainRecord = 64;

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  return platform::WriteWholeFile(platform::NativePath(path.string()), bytes);
}

struct SkinColours {
  Rgb main, light, dark;
};

SkinColours ColoursOf(const std::string& name) {
  if (name == "blue") return {Hex(0x3A78B8), Hex(0x9CC8F0), Hex(0x1A3A60)};
  return {Hex(0x8A5A30), Hex(0xD8B080), Hex(0x4A2A14)};
}

std::string Bar(int w, int h, const SkinColours& c, bool vertical) {
  SurfacePtr s = NewSurface(w, h);
  CairoPtr cr(cairo_create(s.get()));
  cairo_pattern_t* p = vertical ? cairo_pattern_create_linear(0, 0, w, 0) : cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(p, 0, c.light.r, c.light.g, c.light.b);
  cairo_pattern_add_color_stop_rgb(p, 0.5, c.main.r, c.main.g, c.main.b);
  cairo_pattern_add_color_stop_rgb(p, 1, c.dark.r, c.dark.g, c.dark.b);
  cairo_set_source(cr.get(), p);
  cairo_paint(cr.get());
  cairo_pattern_destroy(p);
  cr.reset();
  return EncodeBmp(s.get(), c.main);
}

std::string Tile(int w, int h, const SkinColours& c) {
  SurfacePtr s = NewSurface(w, h);
  CairoPtr cr(cairo_create(s.get()));
  cairo_rectangle(cr.get(), 0, 0, w, h);
  FillVertical(cr.get(), Lighter(c.main, 0.55), Lighter(c.main, 0.3), 0, h);
  SetColour(cr.get(), Lighter(c.main, 0.2), 0.5);
  cairo_set_line_width(cr.get(), 1);
  for (int y = 8; y < h; y += 16) {
    cairo_move_to(cr.get(), 0, y + 0.5);
    cairo_line_to(cr.get(), w, y + 0.5);
  }
  cairo_stroke(cr.get());
  cr.reset();
  return EncodeBmp(s.get(), c.main);
}

std::string SkinIcon(const SkinColours& c) {
  SurfacePtr s = NewSurface(32, 32);
  CairoPtr cr(cairo_create(s.get()));
  RoundedRect(cr.get(), 2, 2, 28, 28, 6);
  FillShaded(cr.get(), c.main, 0, 0, 32, 1.5);
  cr.reset();
  return EncodeIcon(s.get());
}

}  // namespace

std::optional<std::string> IniText(const std::string& spec) {
  std::string out;
  std::string item;
  std::istringstream in(spec);
  bool inSection = false;
  while (std::getline(in, item, ';')) {
    while (!item.empty() && item[0] == '[') {
      const size_t close = item.find(']');
      if (close == std::string::npos) return std::nullopt;
      if (inSection) out += "\r\n";
      out += item.substr(0, close + 1) + "\r\n";
      inSection = true;
      item.erase(0, close + 1);
    }
    if (item.empty()) continue;
    if (!inSection || item.find('=') == std::string::npos) return std::nullopt;
    out += item + "\r\n";
  }
  std::optional<std::string> gbk = platform::Utf8ToGbkExact(out);
  return inSection ? gbk : std::nullopt;
}

std::optional<std::string> FindSetting(const std::vector<CatalogueEntry>& entries, const std::string& key) {
  for (const CatalogueEntry& e : entries) {
    if (e.type != "ini") continue;
    std::istringstream in(e.art);
    std::string item;
    while (std::getline(in, item, ';')) {
      const size_t close = item.rfind(']');
      if (close != std::string::npos) item.erase(0, close + 1);
      if (item.rfind(key + "=", 0) == 0) return item.substr(key.size() + 1);
    }
  }
  return std::nullopt;
}

std::optional<std::array<uint8_t, 16>> ParseKey(const std::string& hex) {
  if (hex.size() != 32) return std::nullopt;
  std::array<uint8_t, 16> key{};
  for (size_t i = 0; i < 16; ++i) {
    try {
      size_t used = 0;
      key[i] = static_cast<uint8_t>(std::stoul(hex.substr(i * 2, 2), &used, 16));
      if (used != 2) return std::nullopt;
    } catch (...) {
      return std::nullopt;
    }
  }
  return key;
}

std::optional<std::string> EncipherDomainList(const std::vector<std::string>& domains,
                                              const std::array<uint8_t, 16>& key) {
  std::string out;
  for (const std::string& domain : domains) {
    if (domain.empty() || domain.size() >= kDomainRecord) return std::nullopt;
    uint8_t record[kDomainRecord] = {};
    std::copy(domain.begin(), domain.end(), record);
    // A whole record enciphers to itself plus one block of padding, which the list leaves out.
    uint8_t cipher[kDomainRecord + 16];
    size_t written = 0;
    if (!AesTransform::Run(key.data(), 128, record, kDomainRecord, cipher, sizeof cipher, &written,
                           kStageAes | kDirectionForward) ||
        written < kDomainRecord) {
      return std::nullopt;
    }
    out.append(reinterpret_cast<const char*>(cipher), kDomainRecord);
  }
  return out;
}

bool WriteSkin(const CatalogueEntry& entry, const std::filesystem::path& folder, std::string* error) {
  const SkinColours c = ColoursOf(entry.Arg(1));
  auto rgb = [](Rgb v) {
    return std::to_string(int(v.r * 255)) + " " + std::to_string(int(v.g * 255)) + " " + std::to_string(int(v.b * 255));
  };
  const std::string spec = "[SKIN]Name=" + entry.Arg(0) +
                           ";[DLGBAR]AdvertLeft=3;AdvertTop=3;BTNWidth=55;BTNHeight=36;BTNTopOffset=0;BTNInterval=4"
                           ";[BitmapResource]DlgBarBKLeftWidth=0;SplitterVerBK=splitterver.bmp;SplitterHorBK=splitterhor.bmp"
                           ";Operate2BK=operate2bk.bmp;CommDlgBK=commdlgbk.bmp"
                           ";[SPLITTER]VerWidth=8;HorHeight=6"
                           ";[FRAMECOLOR]LeftIn=" + rgb(c.dark) + ";LeftOut=" + rgb(c.main) + ";RightIn=" + rgb(c.light) +
                           ";RightOut=255 255 255"
                           ";[CommColors]WaitBarfg=" + rgb(c.dark) + ";WaitBarbg=" + rgb(c.light);
  const std::optional<std::string> ini = IniText(spec);
  if (!ini) {
    *error = "the skin's ini cannot be written in GBK";
    return false;
  }
  const std::pair<const char*, std::string> files[] = {
      {"skin.ini", *ini},
      {"splitterver.bmp", Bar(8, 64, c, true)},
      {"splitterhor.bmp", Bar(64, 6, c, false)},
      {"operate2bk.bmp", Tile(64, 64, c)},
      {"commdlgbk.bmp", Tile(320, 120, c)},
      {"skin.ico", SkinIcon(c)},
  };
  for (const auto& [name, bytes] : files) {
    if (!WriteFile(folder / name, bytes)) {
      *error = "cannot write " + (folder / name).string();
      return false;
    }
  }
  return true;
}
