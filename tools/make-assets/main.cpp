// hookgame-make-assets: makes the program's pictures, sounds, music, cursors,
// skins and ini files from the catalogue.
//   hookgame-make-assets [--catalogue FILE] <program folder>
//   hookgame-make-assets [--catalogue FILE] --sheet out.png

#include <cstdio>
#include <cstring>
#include <string>

#include "tools/make-assets/asset_maker.h"
#include "tools/make-assets/catalogue.h"
#include "tools/make-assets/contact_sheet.h"

// Returns 2, so that a wrong command line differs from the 1 of a failed run.
static int Usage() {
  std::fprintf(stderr,
               "usage: hookgame-make-assets [--catalogue FILE] <program folder>\n"
               "       hookgame-make-assets [--catalogue FILE] --sheet out.png\n");
  return 2;
}

int main(int argc, char** argv) {
  // The default path is a macro that must be defined when compiling; --catalogue replaces it.
  std::string catalogue = HG_ASSET_CATALOGUE;
  std::string sheet, folder;
  for (int i = 1; i < argc; ++i) {
    // An option given last without its value fails this test and, as it starts with '-', ends in
    // Usage. A second folder does too.
    if (std::strcmp(argv[i], "--catalogue") == 0 && i + 1 < argc) {
      catalogue = argv[++i];
    } else if (std::strcmp(argv[i], "--sheet") == 0 && i + 1 < argc) {
      sheet = argv[++i];
    } else if (argv[i][0] != '-' && folder.empty()) {
      folder = argv[i];
    } else {
      return Usage();
    }
  }
  // Exactly one of the two targets must be given; neither or both is an error.
  if (sheet.empty() == folder.empty()) return Usage();
  std::string error;
  const auto entries = ReadCatalogue(catalogue, &error);
  // The entries are used only if they were read, and whichever step failed has filled in error.
  const bool made = entries && (sheet.empty() ? MakeAssets(*entries, folder, &error)
                                              : WriteContactSheet(*entries, sheet, &error));
  if (!made) {
    std::fprintf(stderr, "hookgame-make-assets: %s\n", error.c_str());
    return 1;
  }
  // The count is of all entries read, even when the sheet shows only the drawn ones.
  std::printf("%zu catalogue entries made into %s\n", entries->size(), sheet.empty() ? folder.c_str() : sheet.c_str());
  return 0;
}
