/*
 * Puts a cache of drawn glyphs, bounded in bytes, in front of another rasteriser. CreateFont finds
 * or opens the font for a spec and wraps it in a CachedFont, whose DrawChar asks the shared State
 * for the glyph's coverage and merges it into the caller's cell. State keeps the glyphs in order
 * of use, an index into that list and a running byte total, and these three must change together.
 * Each wrapper shares ownership of State, so it lives on while a font is still held.
 */
#include "platform/glyph_cache.h"

#include <algorithm>
#include <list>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace platform {
namespace {

// Fonts kept open at once; past it the kept ones are let go (their glyphs
// stay cached until they age out).
constexpr size_t kMaxFonts = 64;
// What one cached glyph costs beside its coverage: list node, map entry.
constexpr size_t kEntryOverhead = 96;

struct GlyphKey {
  uint64_t font = 0;
  uint32_t character = 0;  // byte count << 16, then the one or two bytes
  uint16_t width = 0;
  uint16_t height = 0;
  bool operator==(const GlyphKey&) const = default;
};

struct GlyphKeyHash {
  size_t operator()(const GlyphKey& k) const {
    uint64_t h = k.font * 0x9E3779B97F4A7C15ull;
    h ^= (uint64_t(k.character) << 32) | (uint64_t(k.width) << 16) | k.height;
    h ^= h >> 29;
    return size_t(h * 0xBF58476D1CE4E5B9ull);
  }
};

struct Glyph {
  GlyphKey key;
  std::vector<uint8_t> coverage;  // width x height, tightly packed
};

using SpecKey = std::tuple<std::string, int, int, bool, bool>;

}  // namespace

struct CachingFontRasterizer::State {
  struct Kept {
    uint64_t id;
    std::shared_ptr<Font> font;
  };

  FontRasterizer& inner;
  size_t budget;
  size_t bytes = 0;
  // Ids are not reused, so a font opened again after the kept ones were let go cannot match glyphs
  // cached under an earlier id.
  uint64_t nextId = 1;
  std::map<SpecKey, Kept> fonts;
  std::list<Glyph> lru;  // most recent first
  std::unordered_map<GlyphKey, std::list<Glyph>::iterator, GlyphKeyHash> index;
  std::vector<uint8_t> scratch;

  State(FontRasterizer& r, size_t b) : inner(r), budget(b) {}

  // Returns null when the glyph alone would cost more than the budget; the caller then draws it
  // directly. The pointer holds only until a later call evicts that glyph.
  const Glyph* Lookup(const GlyphKey& key, Font& font, std::string_view character) {
    if (auto it = index.find(key); it != index.end()) {
      // Splicing moves the node without invalidating iterators, so the index entry stays right.
      lru.splice(lru.begin(), lru, it->second);
      return &*it->second;
    }
    const size_t area = size_t(key.width) * key.height;
    const size_t cost = area + kEntryOverhead;
    if (cost > budget) return nullptr;
    scratch.assign(area, 0);
    font.DrawChar(character, {scratch.data(), key.width, key.height, key.width});
    // With a budget of 1000, a 12 x 16 glyph costs 192 + 96 = 288. Three take 864; a fourth would
    // make 1152, so the oldest goes first.
    while (bytes + cost > budget && !lru.empty()) {
      bytes -= lru.back().coverage.size() + kEntryOverhead;
      index.erase(lru.back().key);
      lru.pop_back();
    }
    lru.push_front({key, scratch});
    index.emplace(key, lru.begin());
    bytes += cost;
    return &lru.front();
  }
};

namespace {

class CachedFont : public Font {
 public:
  CachedFont(std::shared_ptr<CachingFontRasterizer::State> state, uint64_t id, std::shared_ptr<Font> inner)
      : state_(std::move(state)), id_(id), inner_(std::move(inner)) {}

  void DrawChar(std::string_view gbkChar, const CoverageCell& cell) override {
    const bool keyable = !gbkChar.empty() && gbkChar.size() <= 2 && cell.width > 0 && cell.height > 0 &&
                         cell.width <= 0xFFFF && cell.height <= 0xFFFF;
    if (!keyable) return inner_->DrawChar(gbkChar, cell);
    const auto byte = [&](size_t i) { return i < gbkChar.size() ? uint32_t(uint8_t(gbkChar[i])) : 0u; };
    // The bytes B0 A1 give 0x2B0A1. The count on top keeps a lone 41 (0x14100) apart from the pair
    // 41 00 (0x24100).
    const GlyphKey key{id_, uint32_t(gbkChar.size()) << 16 | byte(0) << 8 | byte(1), uint16_t(cell.width),
                       uint16_t(cell.height)};
    const Glyph* glyph = state_->Lookup(key, *inner_, gbkChar);
    if (glyph == nullptr) return inner_->DrawChar(gbkChar, cell);
    for (int y = 0; y < cell.height; ++y) {
      const uint8_t* src = glyph->coverage.data() + size_t(y) * cell.width;
      uint8_t* dst = cell.coverage + size_t(y) * cell.stride;
      // Taking the larger value keeps what the cell already holds where glyphs overlap.
      for (int x = 0; x < cell.width; ++x) dst[x] = std::max(dst[x], src[x]);
    }
  }

 private:
  std::shared_ptr<CachingFontRasterizer::State> state_;
  uint64_t id_;
  std::shared_ptr<Font> inner_;
};

}  // namespace

CachingFontRasterizer::CachingFontRasterizer(FontRasterizer& inner, size_t budgetBytes)
    : state_(std::make_shared<State>(inner, budgetBytes)) {}

CachingFontRasterizer::~CachingFontRasterizer() = default;

bool CachingFontRasterizer::Ready() const { return state_->inner.Ready(); }

std::unique_ptr<Font> CachingFontRasterizer::CreateFont(const FontSpec& spec) {
  SpecKey key{spec.face, spec.size, spec.weight, spec.italic, spec.underline};
  auto it = state_->fonts.find(key);
  if (it == state_->fonts.end()) {
    std::shared_ptr<Font> font = state_->inner.CreateFont(spec);
    if (!font) return nullptr;
    // Wrappers already handed out own their font and keep working. A dropped spec gets a new id
    // when asked for again, so its glyphs are drawn anew.
    if (state_->fonts.size() >= kMaxFonts) state_->fonts.clear();
    it = state_->fonts.emplace(std::move(key), State::Kept{state_->nextId++, std::move(font)}).first;
  }
  return std::make_unique<CachedFont>(state_, it->second.id, it->second.font);
}

size_t CachingFontRasterizer::CachedBytes() const { return state_->bytes; }

FontRasterizer& CachedSystemFontRasterizer() {
  static CachingFontRasterizer cached(SystemFontRasterizer());
  return cached;
}

}  // namespace platform
