// The system rasteriser: fontconfig finds the installed file for a face,
// FreeType draws its glyphs (small sizes crisp, from the face's bitmap
// strikes or one-bit outlines; larger ones anti-aliased). Bold and italic are made from the regular
// outlines when the installed family has no such face (the CJK fonts have
// none), as fontconfig's rules ask.

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "platform/font.h"

namespace platform {
namespace {

struct FaceFile {
  std::string path;
  int index = 0;
  bool embolden = false;
  bool oblique = false;
};

// The face that supplies CJK characters a face of another script lacks.
constexpr const char* kFallbackFamily = "AR PL UMing CN";
constexpr char32_t kProbeCharacter = 0x5B57;  // a common ideograph
// Text up to this size is drawn without anti-aliasing; the CJK faces carry
// bitmap strikes up to it.
constexpr int kCrispMaxSize = 16;

// A font keeps the library alive: fonts may outlive the process's rasteriser
// (a renderer that a longer-lived static keeps).
using LibraryPtr = std::shared_ptr<FT_LibraryRec_>;

class FreeTypeFont : public Font {
 public:
  FreeTypeFont(LibraryPtr library, FT_Face face, FT_Face fallback, const FontSpec& spec, const FaceFile& file)
      : library_(std::move(library)),
        face_(face),
        fallback_(fallback),
        size_(spec.size),
        underline_(spec.underline),
        file_(file) {
    // The em square is `size` pixels high; the face's ascent and descent are
    // shared out over it, so that the glyphs of one size sit on one baseline
    // inside a cell of `size` rows.
    const double ascent = face->ascender;
    const double descent = -double(face->descender);
    baseline_ = ascent + descent > 0 ? int(std::lround(size_ * ascent / (ascent + descent))) : size_;
    const double scale = double(size_) / std::max<int>(1, face->units_per_EM);
    underlineTop_ = baseline_ + int(std::lround(-face->underline_position * scale));
    underlineRows_ = std::max(1, int(std::lround(face->underline_thickness * scale)));
  }
  ~FreeTypeFont() override {
    if (fallback_) FT_Done_Face(fallback_);
    FT_Done_Face(face_);
  }
  FreeTypeFont(const FreeTypeFont&) = delete;
  FreeTypeFont& operator=(const FreeTypeFont&) = delete;

  void DrawChar(std::string_view gbkChar, const CoverageCell& cell) override {
    const char32_t cp = GbkCharToCodePoint(gbkChar);
    if (cp > 0x20) DrawGlyph(cp, cell);
    if (underline_) {
      const int top = std::min(underlineTop_, cell.height - underlineRows_);
      for (int y = std::max(0, top); y < std::min(cell.height, top + underlineRows_); ++y) {
        std::fill_n(cell.coverage + size_t(y) * cell.stride, cell.width, uint8_t{255});
      }
    }
  }

 private:
  void DrawGlyph(char32_t cp, const CoverageCell& cell) {
    FT_Face face = face_;
    FT_UInt index = FT_Get_Char_Index(face, cp);
    if (index == 0 && fallback_) {
      face = fallback_;
      index = FT_Get_Char_Index(face, cp);
    }
    // Small text is drawn without anti-aliasing, as the program's small text
    // always was: thin grey strokes of a Ming face at 12 px are unreadable.
    // The face's own bitmap strike is taken where it has one at this size;
    // otherwise the outline is hinted and rendered one bit per pixel. A
    // slant is made from the outline only, so it never takes the strike.
    const bool crisp = size_ <= kCrispMaxSize;
    FT_Int32 flags = crisp ? FT_LOAD_TARGET_MONO : FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL;
    if (file_.oblique) flags |= FT_LOAD_NO_BITMAP;
    if (index == 0 || FT_Load_Glyph(face, index, flags) != 0) return;
    FT_GlyphSlot slot = face->glyph;
    if (file_.oblique) FT_GlyphSlot_Oblique(slot);
    if (file_.embolden) FT_GlyphSlot_Embolden(slot);
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, crisp ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) {
      return;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    if (!mono && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return;
    // Emboldening a strike leaves it grey with only two levels.
    const int grays = std::max(2, int(bitmap.num_grays));
    const auto coverageAt = [&](const uint8_t* row, int col) -> uint8_t {
      if (mono) return (row[col >> 3] >> (7 - (col & 7))) & 1 ? 255 : 0;
      return uint8_t(std::min(255, row[col] * 255 / (grays - 1)));
    };
    const int left = slot->bitmap_left;
    const int top = baseline_ - slot->bitmap_top;
    for (int row = 0; row < int(bitmap.rows); ++row) {
      const int y = top + row;
      if (y < 0 || y >= cell.height) continue;
      const uint8_t* src = bitmap.buffer + ptrdiff_t(row) * bitmap.pitch;
      uint8_t* dst = cell.coverage + size_t(y) * cell.stride;
      for (int col = 0; col < int(bitmap.width); ++col) {
        const int x = left + col;
        if (x >= 0 && x < cell.width) dst[x] = std::max(dst[x], coverageAt(src, col));
      }
    }
  }

  LibraryPtr library_;
  FT_Face face_;
  FT_Face fallback_;
  int size_;
  bool underline_;
  FaceFile file_;
  int baseline_ = 0;
  int underlineTop_ = 0;
  int underlineRows_ = 1;
};

class FreeTypeRasterizer : public FontRasterizer {
 public:
  FreeTypeRasterizer() {
    // A configuration of our own, so that ending it touches nothing of a
    // toolkit that uses fontconfig's default one.
    config_ = FcInitLoadConfigAndFonts();
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0) library_ = LibraryPtr(library, FT_Done_FreeType);
  }
  ~FreeTypeRasterizer() override {
    if (config_) FcConfigDestroy(config_);
  }

  bool Ready() const override { return library_ != nullptr && config_ != nullptr; }

  std::unique_ptr<Font> CreateFont(const FontSpec& spec) override {
    if (!Ready() || spec.size <= 0) return nullptr;
    const FaceFile* file = Match(MapFaceName(spec.face), spec.weight, spec.italic);
    if (file == nullptr) return nullptr;
    FT_Face face = OpenFace(*file, spec.size);
    if (face == nullptr) return nullptr;
    FT_Face fallback = nullptr;
    if (FT_Get_Char_Index(face, kProbeCharacter) == 0) {
      if (const FaceFile* cjk = Match(kFallbackFamily, spec.weight, spec.italic)) fallback = OpenFace(*cjk, spec.size);
    }
    return std::make_unique<FreeTypeFont>(library_, face, fallback, spec, *file);
  }

 private:
  FT_Face OpenFace(const FaceFile& file, int size) {
    FT_Face face = nullptr;
    if (FT_New_Face(library_.get(), file.path.c_str(), file.index, &face) != 0) return nullptr;
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(size)) != 0) {
      FT_Done_Face(face);
      return nullptr;
    }
    return face;
  }

  // fontconfig's best file for a family, kept per family and style.
  const FaceFile* Match(const std::string& family, int weight, bool italic) {
    const bool bold = weight >= 600;
    const auto key = std::make_tuple(family, bold, italic);
    if (auto it = matches_.find(key); it != matches_.end()) return it->second.path.empty() ? nullptr : &it->second;
    FaceFile& file = matches_[key];
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config_, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config_, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return nullptr;
    FcChar8* path = nullptr;
    int index = 0;
    // fontconfig marks the styles it wants made: emboldening, and a shear
    // matrix for a slant the family lacks.
    FcBool embolden = FcFalse;
    FcMatrix* matrix = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path != nullptr) {
      file.path = reinterpret_cast<const char*>(path);
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      file.index = index;
      file.embolden = bold && FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden) == FcResultMatch && embolden;
      file.oblique = italic && FcPatternGetMatrix(match, FC_MATRIX, 0, &matrix) == FcResultMatch &&
                     matrix != nullptr && matrix->xy != 0;
    }
    FcPatternDestroy(match);
    return file.path.empty() ? nullptr : &file;
  }

  LibraryPtr library_;
  FcConfig* config_ = nullptr;
  std::map<std::tuple<std::string, bool, bool>, FaceFile> matches_;
};

}  // namespace

FontRasterizer& SystemFontRasterizer() {
  static FreeTypeRasterizer rasterizer;
  return rasterizer;
}

}  // namespace platform
