#pragma once
// Built-in functions under test: a test interpreter with every group
// switched on, in a world with the engine's own 64 x 48 screen, the fake
// clock and a scratch program folder; pictures made in code.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/engine_clock.h"
#include "engine/core/engine_core.h"
#include "engine/render/engine_screen.h"
#include "engine/resource/resource_manager.h"
#include "engine/resource/resource_types.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "test_interpreter.h"
#include "tests/platform/scratch_dir.h"

// A picture of `frames` frames of w x h one under another in the process's
// resource manager, frame k filled with the colour 0x010101 * (k + 1) and
// no alpha channel, so that it is drawn as it is; registered once per name.
inline uint32_t MakePicture(const char* name, int w, int h, int frames) {
  ResourceManager& resources = GetResourceManager();
  if (uint32_t id = resources.FindImageRecord(name)) return id;
  EngineImagePtr image(new EngineImage);
  image->width = static_cast<uint16_t>(w);
  image->height = static_cast<uint16_t>(h);
  image->frameCount = static_cast<uint16_t>(frames);
  image->pixelBytes = uint32_t(w * h * 4 * frames);
  image->pixels = new uint8_t[image->pixelBytes];
  for (int k = 0; k < frames; ++k) {
    const uint32_t pixel = 0xFF000000u | (0x010101u * uint32_t(k + 1));
    for (int i = 0; i < w * h; ++i) std::memcpy(image->pixels + (size_t(k) * w * h + i) * 4, &pixel, 4);
  }
  return resources.RegisterGenerated(std::string(name) + ".imge", RF_LOADED, kTypeImage, kFormatPps, std::move(image));
}

class BuiltinTest : public ::testing::Test {
 protected:
  BuiltinTest() {
    ResetEngineClock();
    auto s = std::make_unique<EngineScreen>();
    s->InitDevice(32, 64, 48);
    world = std::make_unique<EngineCore>(std::move(s));
    NewInterpreter();
  }
  ~BuiltinTest() override { ResetEngineClock(); }

  void NewInterpreter() {
    if (in != nullptr) in->Destroy();
    in = world->RegisterObject(std::make_unique<TestInterpreter>());
    in->EnableCreateFunctions();
    in->EnableEntityFunctions();
    in->EnableResourceFunctions();
  }
  // Runs the body as the script "测试" of a fresh interpreter in the same
  // world (the first script of a name stays), with `others` loaded beside
  // it; the final status.
  int Run(const std::string& body, const std::string& others = "") {
    if (in->GetLoadedScriptCount() != 0) NewInterpreter();
    in->LoadScripts(TypedValue::FromText("脚本开始 测试();\r\n" + body + "\r\n脚本结束;\r\n" + others));
    return in->RunScriptByName("测试", "");
  }
  // The one value "记录" got, as a number.
  uint32_t RecordedId() const {
    EXPECT_EQ(in->records.size(), 1u);
    return in->records.empty() ? 0 : static_cast<uint32_t>(platform::ParseInt(in->records.back()));
  }

  // The failure texts of the calls the script "测试" makes.
  static std::string CallError(int code, std::string_view function) {
    const char* tail = code == 1 ? "参数不足!" : code == 10 ? "失败!" : "失败,参数不合法!";
    return "<color=255>脚本<rgb=0,0,255;>测试<rgb=255,255,255>调用函数<rgb=0,255,0>" + std::string(function) +
           "<rgb=255,255,255>" + tail;
  }

  platform_test::ScratchProgramDir programDir;
  platform::ScopedFakeClock clock{1000};
  std::unique_ptr<EngineCore> world;
  TestInterpreter* in = nullptr;
};
