// Arbitrary bytes as an installed skin's skin.ini, read from a scratch file
// as the client loads a skin; then every picture it names is sliced as the
// skinned windows draw it, from each state's cell of a picture onto a
// window's rectangle. Byte 0 picks the picture's and the rectangle's sizes;
// the rest is the file. Every slice must lie inside its cell and its
// rectangle (the check traps).

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "client/skin/nine_slice.h"
#include "client/skin/skin_definition.h"
#include "fuzz/driver/fuzz_scratch_file.h"
#include "fuzz/driver/fuzz_seeds.h"
#include "platform/file.h"
#include "platform/path.h"
#include "tools/make-assets/catalogue.h"
#include "tools/make-assets/skin_folder.h"

namespace {

bool Inside(const platform::Rect& piece, const platform::Rect& outer) {
  return piece.left >= outer.left && piece.top >= outer.top && piece.right <= outer.right &&
         piece.bottom <= outer.bottom;
}

void SliceEveryCell(const SkinImage& image, int width, int height, const platform::Rect& target) {
  for (int row = 0; row < image.rows; ++row) {
    for (int column = 0; column < image.columns; ++column) {
      const platform::Rect cell = SkinCell(width, height, image.columns, image.rows, column, row);
      for (bool centre : {false, true}) {
        for (const SlicePiece& piece : NineSlice(cell, image.margins, target, centre)) {
          if (!Inside(piece.source, cell) || !Inside(piece.target, target)) __builtin_trap();
        }
      }
    }
  }
}

}  // namespace

// The skins the asset maker writes.
std::vector<std::string> FuzzSeeds() {
  std::vector<std::string> seeds;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("hg-skin-fuzz-seeds-" + std::to_string(getpid()));
  for (const char* scheme : {"brown", "blue"}) {
    CatalogueEntry entry;
    entry.type = "skin";
    entry.art = std::string("skin:classic:") + scheme;
    entry.args = {"skin", "classic", scheme};
    std::string error;
    if (WriteSkin(entry, folder, &error)) {
      if (const auto ini = platform::ReadWholeFile(platform::NativePath((folder / "skin.ini").string()))) {
        seeds.push_back(std::string(1, '\x5A') + *ini);
      }
    }
  }
  std::filesystem::remove_all(folder);
  return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FuzzScratchFile scratch("skin-fuzz", ".ini");
  if (size < 1) return 0;
  std::FILE* file = std::fopen(scratch.path.c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data + 1, 1, size - 1, file);
  std::fclose(file);
  const std::optional<SkinDefinition> skin = LoadSkinDefinition(scratch.path);
  if (!skin) return 0;
  // A picture up to 120 pixels a side; a window rectangle from empty to large.
  const int width = 8 * (data[0] & 15);
  const int height = 8 * ((data[0] >> 4) & 15);
  const platform::Rect target{10, 20, 10 + 37 * (data[0] % 50), 20 + 11 * (data[0] % 90)};
  for (const SkinImage* image : {&skin->border, &skin->caption, &skin->captionButtons, &skin->button,
                                 &skin->scrollTrack, &skin->scrollThumb, &skin->scrollArrows}) {
    SliceEveryCell(*image, width, height, target);
  }
  return 0;
}
