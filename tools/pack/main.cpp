// hookgame-pack: builds the program's resource packs from folders of assets.
//   hookgame-pack pack <folder> <out.zqr>
//   hookgame-pack pps <picture> <out.pps> [coding type 1, 3, 4, 5 or 6; 6 when not given]

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/pack/pack_folder.h"
#include "tools/pack/picture_to_pps.h"

// Returns 2 for a wrong command line, which keeps it apart from 1, a job that was started and
// failed.
static int Usage() {
  std::fprintf(stderr,
               "usage: hookgame-pack pack <folder> <out.zqr>\n"
               "       hookgame-pack pps <picture> <out.pps> [coding type]\n");
  return 2;
}

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "pack") == 0) {
    PackFolderResult collected = CollectPackItems(argv[2]);
    // Skipped files are reported on stderr but do not fail the run: the pack is still written from
    // the remaining items.
    for (const std::string& skipped : collected.skipped) std::fprintf(stderr, "skipped %s\n", skipped.c_str());
    std::string error;
    if (!WritePack(collected.items, argv[3], &error)) {
      std::fprintf(stderr, "hookgame-pack: %s\n", error.c_str());
      return 1;
    }
    std::printf("%zu resources packed into %s\n", collected.items.size(), argv[3]);
    return 0;
  }
  if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "pps") == 0) {
    // atoi gives 0 for text that is not a number. The value is passed on as it is, without a range
    // check at this point.
    const int codingType = argc == 5 ? std::atoi(argv[4]) : 6;
    std::string error;
    if (!ConvertPictureToPps(argv[2], argv[3], codingType, &error)) {
      std::fprintf(stderr, "hookgame-pack: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }
  return Usage();
}
