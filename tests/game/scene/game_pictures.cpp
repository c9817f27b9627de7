/*
 * Paints simple pictures in memory and registers them with the resource manager, so scene tests
 * can find the game's pictures by name. The bulk registration walks a fixed table, the character
 * poses and the mineral catalogue, and passes each entry to the single-picture function, which
 * does the painting. The program picture takes another route: it is encoded as a PNG and written
 * to disk under the program folder.
 */
#include "tests/game/scene/game_pictures.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/resource/engine_image.h"
#include "engine/resource/resource_manager.h"
#include "engine/resource/resource_types.h"
#include "game/mineral_catalogue.h"
#include "platform/file.h"
#include "platform/path.h"
#include "tests/platform/picture_fixtures.h"

namespace {

// 3 x 5 dots per digit, a row a string.
constexpr const char* kDigitDots[10][5] = {
    {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"}, {"###", "..#", "###", "#..", "###"},
    {"###", "..#", "###", "..#", "###"}, {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
    {"###", "#..", "###", "#.#", "###"}, {"###", "..#", "..#", "..#", "..#"}, {"###", "#.#", "###", "#.#", "###"},
    {"###", "#.#", "###", "..#", "###"},
};

// Stores the colour low byte first and always sets the fourth byte to 0xFF, whatever the top byte
// of the argument holds.
void Put(uint8_t* p, uint32_t colour) {
  p[0] = static_cast<uint8_t>(colour);
  p[1] = static_cast<uint8_t>(colour >> 8);
  p[2] = static_cast<uint8_t>(colour >> 16);
  p[3] = 0xFF;
}

// Searching backwards from position 0 can match only at the start, so this is a prefix test.
bool IsDigitStrip(const std::string& name) { return name.rfind("岚栖数字", 0) == 0; }

}  // namespace

uint32_t RegisterGamePicture(const std::string& name, int width, int height, int frames) {
  EngineImagePtr image(new EngineImage);
  image->width = static_cast<uint16_t>(width);
  image->height = static_cast<uint16_t>(height);
  image->frameCount = static_cast<uint16_t>(frames);
  // Four bytes a pixel, frames one after another: 780 x 710 with one frame takes 2,215,200 bytes.
  image->pixelBytes = uint32_t(width * height * 4 * frames);
  image->pixels = new uint8_t[image->pixelBytes]();
  // The colour comes from a checksum of the name, so a picture looks the same on every run.
  const uint32_t seed = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(name.data()), static_cast<uInt>(name.size())));
  // Each channel lands in 0x40 to 0x7F, dark enough for the white digits to stand out.
  const uint32_t fill = (seed & 0x7F7F7F) | 0x404040;
  // Halves all three channels in one shift; the mask clears the bit that drops in from the channel
  // above. 0x416040 shifts to 0x20B020 and is masked to 0x203020.
  const uint32_t edge = (fill >> 1) & 0x7F7F7F;
  for (int f = 0; f < frames; ++f) {
    uint8_t* frame = image->pixels + size_t(f) * width * height * 4;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const bool border = x == 0 || y == 0 || x == width - 1 || y == height - 1;
        Put(frame + (size_t(y) * width + x) * 4, border ? edge : fill);
      }
    }
    if (!IsDigitStrip(name)) continue;
    // Ten cells side by side, each with its digit in white.
    const int cell = width / 10;
    // A digit is 3 x 5 dots, and dividing by 4 and 6 leaves a dot spare each way. A 150 x 20 strip
    // has cells of 15, so min(3, 3) = 3 and digits of 9 x 15 pixels.
    const int scale = std::max(1, std::min(cell / 4, height / 6));
    for (int d = 0; d < 10; ++d) {
      for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 3; ++col) {
          if (kDigitDots[d][row][col] != '#') continue;
          for (int sy = 0; sy < scale; ++sy) {
            for (int sx = 0; sx < scale; ++sx) {
              // Centres the digit in its cell: in that strip digit 2 starts at x = 30 + 3 = 33 and
              // y = 2.
              const int x = d * cell + (cell - 3 * scale) / 2 + col * scale + sx;
              const int y = (height - 5 * scale) / 2 + row * scale + sy;
              if (x < width && y < height) Put(frame + (size_t(y) * width + x) * 4, 0xFFFFFF);
            }
          }
        }
      }
    }
  }
  // The extension is added here, so callers pass the bare name. The move hands the image over; it
  // must not be used afterwards.
  return GetResourceManager().RegisterGenerated(name + ".imge", RF_LOADED, kTypeImage, kFormatPps, std::move(image));
}

void RegisterGamePictures() {
  const struct {
    const char* name;
    int width;
    int height;
    int frames;
  } pictures[] = {
      {"背景底纹1920_1200", 1920, 1200, 1}, {"背景0", 760, 690, 1}, {"背景1", 760, 690, 1}, {"背景2", 760, 690, 1},
      {"Gui游戏边框", 780, 710, 1}, {"盖1", 40, 40, 1}, {"盖2", 40, 40, 1}, {"盖3", 40, 40, 1},
      {"boss底", 300, 120, 1}, {"英雄BOSS", 296, 296, 1}, {"英雄模式", 80, 30, 1}, {"普通模式", 80, 30, 1},
      {"bomb", 30, 30, 8}, {"胜利", 200, 80, 1}, {"失败", 200, 80, 1}, {"Gui玩家光晕", 110, 36, 1},
      {"Gui排名", 60, 20, 1}, {"Gui命中率", 120, 60, 1}, {"皇冠", 40, 30, 1}, {"提示框", 200, 40, 1},
      {"Gui时钟", 30, 30, 1}, {"岚栖开始", 90, 40, 1}, {"Gui重新开始", 90, 40, 1},
      {"岚栖数字14", 150, 20, 1}, {"岚栖数字15", 150, 20, 1}, {"岚栖数字16", 150, 20, 1},
      {"岚栖数字23", 150, 20, 1}, {"岚栖数字24", 80, 16, 1}, {"岚栖数字29", 80, 16, 1}, {"岚栖数字30", 80, 16, 1},
      {"减号", 10, 20, 1}, {"加号", 10, 20, 1}, {"scoreX", 10, 20, 1}, {"Gui游戏目标", 180, 30, 1},
      {"游戏目标", 180, 30, 1}, {"Gui游戏时间", 137, 30, 1}, {"Gui倒记时", 90, 120, 6}, {"Gui结果框", 570, 393, 1},
      {"Obj道具金币", 24, 24, 1}, {"Obj道具炸弹", 10, 24, 1}, {"准备", 50, 24, 1}, {"Gui箭头", 20, 24, 1},
      {"宝石整体框红", 110, 36, 1}, {"宝石整体框黄", 110, 36, 1}, {"宝石整体框绿", 110, 36, 1},
      {"宝石整体框紫", 110, 36, 1}, {"宝石整体框白", 110, 36, 1}, {"宝石整体框橙", 110, 36, 1},
      {"lq紫晶", 16, 16, 1}, {"人物冰冻", 70, 80, 1}, {"被剪状态", 40, 40, 1}, {"Eff状态1", 24, 24, 1},
      {"Eff状态2", 24, 24, 1}, {"Eff状态3", 24, 24, 1}, {"Eff状态4", 24, 24, 1}, {"钩子左", 16, 20, 1},
      {"钩子右", 16, 20, 1}, {"钩中左", 16, 20, 1}, {"钩中右", 16, 20, 1}, {"冻钩左", 16, 20, 1},
      {"冻钩右", 16, 20, 1}, {"Obj矿物51_碎", 30, 30, 1}, {"Eff爆炸", 80, 80, 4}, {"Eff魔术", 60, 60, 4},
      {"Eff宝石进槽", 40, 40, 4}, {"Eff宝石组合", 120, 60, 4}, {"quillfern", 100, 100, 1},
  };
  for (const auto& p : pictures) RegisterGamePicture(p.name, p.width, p.height, p.frames);
  for (const char* pose : {"呼吸", "呼吸2", "拉绳", "胜利", "失败", "准备"}) {
    for (const char* who : {"男人", "女人"}) {
      // Wrapping one side in a string compares the text rather than two pointers. The rope-pulling
      // pose gets six frames, the others two.
      RegisterGamePicture(std::string("Chr") + who + pose, 60, 70, pose == std::string("拉绳") ? 6 : 2);
    }
  }
  // Every field object's picture, at about its size.
  for (int kind = 0; kind < kMineralKindCount; ++kind) {
    // Twice the radius, held between 12 and 300: a radius of 5 would give 12, not 10.
    const int size = std::clamp(MineralCatalogue[kind].Radius * 2, 12, 300);
    char name[32];
    std::snprintf(name, sizeof name, "Obj矿物%02d", MineralCatalogue[kind].Picture);
    // These kinds get a right-facing and a left-facing picture of two frames each, and none under
    // the plain name. The test is on the catalogue index, not on the picture number in the name.
    if (kind >= 20 && kind <= 25) {
      RegisterGamePicture(std::string(name) + "_右", size, size, 2);
      RegisterGamePicture(std::string(name) + "_左", size, size, 2);
    } else {
      RegisterGamePicture(name, size, size, 1);
    }
  }
}


// Returns void because the fatal assertions below require it. A failure leaves this function only;
// the calling test runs on unless it checks for it.
void WriteProgramPicture(int number, int width, int height) {
  std::vector<uint8_t> rows;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool border = x == 0 || y == 0 || x == width - 1 || y == height - 1;
      // Three bytes a pixel, row by row from the top with no padding, matching the RGB format
      // passed to the encoder.
      rows.insert(rows.end(), {uint8_t(border ? 0x30 : 0xC0), uint8_t(border ? 0x40 : 0xB0), 0x50});
    }
  }
  const std::string dir = platform::ProgramDir() + "res\\";
  // The folder has to exist before the file is written into it.
  ASSERT_TRUE(platform::MakeDirectories(dir));
  ASSERT_TRUE(platform::WriteWholeFile(dir + std::to_string(number) + ".png",
                                       picture_fixtures::MakePng(width, height, picture_fixtures::kPngRgb, rows)));
}
