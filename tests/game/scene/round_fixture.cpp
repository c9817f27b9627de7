/*
 * Runs a whole game without a window or real time. Enter attaches the scene to the host and takes
 * it through sizing and entry; after that nothing moves until RunFor advances the fake clock and
 * lets the queue deliver what is due. Key presses and button events run a few milliseconds
 * themselves, so their effects are visible on return.
 */
#include "tests/game/scene/round_fixture.h"

#include <zlib.h>

#include <cstdlib>

#include "game/scene/scene_events.h"

RoundTest::RoundTest() {
  // The cosmetic generator (breaths, extra spawns) starts as in a fresh process.
  std::srand(1);
  ResetEngineClock();
  hooks.visible = true;
  RegisterGamePictures();
  WriteProgramPicture(286, 295, 28);
}

// Tears the game down while the scene, client and window members still exist.
RoundTest::~RoundTest() {
  host.OnDestroy();
  ResetEngineClock();
}

void RoundTest::Enter() {
  scene.SetScreenSize(1920, 1080);
  window.cursorInside = true;
  ASSERT_EQ(host.AttachGame(&scene), 1);
  host.SetAutoStart(1);
  host.OnSize(1024, 768);
  host.OnInitialUpdate();
  host.OnGameEntered();
}

void RoundTest::RunFor(int ms, int step) {
  // Whole steps only: 12 ms in steps of 5 runs 15.
  for (int t = 0; t < ms; t += step) {
    clock->Advance(static_cast<uint32_t>(step));
    queue.RunOnce();
  }
}

void RoundTest::PressReady(const ImageButton& button) {
  ASSERT_TRUE(button.IsVisible());
  scene.World().PostMessage(kEvReadyButton, MessageData{});
  RunFor(10);
}

void RoundTest::PressKey(uint32_t key) {
  host.OnKey(KeyAction::kDown, key, 1, 0);
  host.OnKey(KeyAction::kUp, key, 1, 0);
  RunFor(5);
}

uint32_t RoundTest::Frame(const std::string& name) {
  scene.Draw();
  std::vector<uint8_t> pixels(size_t(scene.GetDeviceWidth()) * scene.GetDeviceHeight() * 4);
  PixelBuffer target{pixels.data(), scene.GetDeviceWidth(), scene.GetDeviceHeight()};
  scene.Present(target);
  // The picture is optional; the checksum is the same without it.
  if (const char* dir = std::getenv("HG_TEST_OUTPUT"); dir != nullptr && *dir != 0) {
    QDir().mkpath(QString::fromLocal8Bit(dir));
    QImage image(pixels.data(), target.width, target.height, target.width * 4, QImage::Format_ARGB32);
    image.save(QString::fromLocal8Bit(dir) + u'/' + QString::fromStdString(name) + QStringLiteral(".png"));
  }
  return static_cast<uint32_t>(crc32(0, pixels.data(), static_cast<uInt>(pixels.size())));
}
