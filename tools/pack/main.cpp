// hookgame-pack: builds the program's resource packs from folders of assets.
//   hookgame-pack pack <folder> <out.zqr>

#include <cstdio>
#include <cstring>
#include <string>

#include "tools/pack/pack_folder.h"

static int Usage() {
  std::fprintf(stderr, "usage: hookgame-pack pack <folder> <out.zqr>\n");
  return 2;
}

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "pack") == 0) {
    PackFolderResult collected = CollectPackItems(argv[2]);
    for (const std::string& skipped : collected.skipped) std::fprintf(stderr, "skipped %s\n", skipped.c_str());
    std::string error;
    if (!WritePack(collected.items, argv[3], &error)) {
      std::fprintf(stderr, "hookgame-pack: %s\n", error.c_str());
      return 1;
    }
    std::printf("%zu resources packed into %s\n", collected.items.size(), argv[3]);
    return 0;
  }
  return Usage();
}
