#pragma once
// A world with the engine's screen, a registered input router and a sound
// player on recording audio: controls are driven through the router as a
// host would, and the sounds they ask for are read back from the audio.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine_core.h"
#include "engine/host/input_router.h"
#include "engine/render/engine_screen.h"
#include "engine/render/text_renderer.h"
#include "engine/resource/resource_manager.h"
#include "engine/sound/sound_library.h"
#include "engine/sound/sound_player.h"
#include "engine/ui/engine_control.h"
#include "platform/clock.h"
#include "tests/engine/sound/recording_audio.h"
#include "tests/platform/scratch_dir.h"

class ControlTest : public ::testing::Test {
 protected:
  ControlTest() {
    // Canvases share the process's renderer: it must be made with the
    // installed fonts, before a test installs the fake ones.
    SharedTextRenderer();
    auto s = std::make_unique<EngineScreen>();
    screen = s.get();
    screen->InitDevice(32, 400, 300);
    world = std::make_unique<EngineCore>(std::move(s));
    router = world->RegisterObject(std::make_unique<InputRouter>());
    world->SetRouterId(router->GetControlId());
    library.SetProgramSoundFinder([](int id, std::string_view) -> std::optional<std::string> {
      return "sound" + std::to_string(id);
    });
    AttachSoundPlayer(*world, library).SetSoundDirectory("snd\\");
  }

  // Registers a control as its creator does.
  template <class T>
  T* Add(std::unique_ptr<T> control) {
    return world->RegisterObject(std::move(control));
  }
  // A visible w x h plain entity at (x, y) on layer 4, on the screen.
  Entity* MakeEntity(int x, int y, int w = 20, int h = 20) {
    Entity* e = world->CreateEntity(kEntityPlain, "", x, y, w, h, 0.0, 1, 1, 1.0);
    e->AttachToScreen(screen, 4);
    e->Refresh();
    return e;
  }
  // The codes waiting in the scene's queue, which is emptied.
  std::vector<uint32_t> Drain() {
    std::vector<uint32_t> out;
    while (world->GetMessageCount() != 0) out.push_back(world->PopMessage().code);
    return out;
  }

  platform_test::ScratchProgramDir programDir;
  platform::ScopedFakeClock clock{1000};
  sound_test::RecordingAudio audio;
  ResourceManager resources;
  SoundLibrary library{audio, resources};
  EngineScreen* screen = nullptr;
  std::unique_ptr<EngineCore> world;
  InputRouter* router = nullptr;
};

using Codes = std::vector<uint32_t>;
