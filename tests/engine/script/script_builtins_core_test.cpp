/*
 * Runs the core built-in functions from small scripts and checks the final status, the recorded
 * values and the error texts. Time moves only when a test advances the fake clock, and a suspended
 * script goes on during RunApplies, so a wait is tested by an advance followed by a run of the
 * applies. Run swaps in a fresh interpreter once scripts are loaded, so the records and errors
 * read through `in` belong to the latest run.
 */
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/effect_player.h"
#include "engine/core/engine_clock.h"
#include "tests/engine/core/log_reader.h"
#include "builtin_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Records = std::vector<std::string>;

// Appends each played name to a vector of the test, which must stay alive as long as effects can
// be played.
class RecordingEffects : public EffectPlayer {
 public:
  explicit RecordingEffects(std::vector<std::string>* played) : played_(played) {}
  void PlayEffectFile(const char* name) override { played_->push_back(name); }

 private:
  std::vector<std::string>* played_;
};

using CoreBuiltinTest = BuiltinTest;

TEST_F(CoreBuiltinTest, WaitSuspendsTheScriptUntilItsTimeHasPassed) {
  for (const char* name : {"等待", "WAIT"}) {
    ResetEngineClock();
    ASSERT_EQ(Run(std::string("记录(1);\r\n") + name + "(100);\r\n记录(2);"), SCRIPT_SUSPENDED) << name;
    world->RunApplies();
    // 60 of the 100 ms leave the script suspended; 40 more make exactly 100, and the wait ends at
    // equality.
    clock->Advance(60);
    world->RunApplies();
    EXPECT_EQ(in->records, Records{"1"});
    clock->Advance(40);
    world->RunApplies();
    EXPECT_EQ(in->records, (Records{"1", "2"}));
    EXPECT_EQ(in->GetRunningScriptCount(), 0u);
    EXPECT_THAT(in->errors, IsEmpty());
  }
}

TEST_F(CoreBuiltinTest, WaitFailsWithoutTimeOrWithoutAWorld) {
  EXPECT_EQ(Run("等待();"), SCRIPT_ERROR);
  EXPECT_THAT(in->errors, ElementsAre(CallError(1, "等待")));

  // Nothing would ever resume it.
  TestInterpreter alone;
  alone.LoadScripts(TypedValue::FromText("脚本开始 测试(); 等待(10); 脚本结束;"));
  EXPECT_EQ(alone.RunScriptByName("测试", ""), SCRIPT_ERROR);
  EXPECT_THAT(alone.errors, ElementsAre(CallError(10, "等待")));
}

TEST_F(CoreBuiltinTest, ColourPacksTheLowBytesOfRedGreenAndBlue) {
  // Red is the lowest byte: 1 + 2 * 256 + 3 * 65536 = 197121. Only the low byte of an argument
  // counts: 263 becomes 7 and -1 becomes 255, so the last row gives 7 + 255 * 256 = 65287.
  const struct {
    const char* call;
    const char* colour;
  } cases[] = {
      {"红黄绿(255, 0, 0)", "255"},
      {"颜色(0, 0, 255)", "16711680"},
      {"RGB(1, 2, 3)", "197121"},
      {"RGB(263, -1, 0)", "65287"},
  };
  for (const auto& c : cases) {
    // 记录 without arguments takes what the call before it left on the stack.
    Run(std::string(c.call) + ";\r\n记录();");
    EXPECT_EQ(in->records, Records{c.colour}) << c.call;
  }
  EXPECT_EQ(Run("RGB(255, 0);"), SCRIPT_ERROR);
  EXPECT_THAT(in->errors, ElementsAre(CallError(1, "RGB")));
}

TEST_F(CoreBuiltinTest, RunScriptStartsTheScriptWithTheArgumentsAndDoesNotWaitForIt) {
  const std::string started = "脚本开始 副(a, b);\r\n等待(10);\r\n记录(a, b);\r\n脚本结束;";
  EXPECT_EQ(Run("触发脚本(\"副\", 1, 2);\r\n记录(\"主\");", started), SCRIPT_DONE);
  EXPECT_EQ(in->records, Records{"主"});
  world->RunApplies();
  clock->Advance(10);
  world->RunApplies();
  EXPECT_EQ(in->records, (Records{"主", "1,2"}));

  // A script that is missing is reported and the caller goes on.
  EXPECT_EQ(Run("RUNSCRIPT(\"无名\");\r\n记录(\"主\");"), SCRIPT_DONE);
  EXPECT_EQ(in->records, Records{"主"});
  EXPECT_THAT(in->errors, ElementsAre("<break;break;>   脚本运行错误,无名不存在!<break;break>"));

  EXPECT_EQ(Run("触发脚本();"), SCRIPT_ERROR);
  EXPECT_THAT(in->errors, ElementsAre(CallError(1, "触发脚本")));
}

TEST_F(CoreBuiltinTest, AScriptThatStartsItselfEndsAtTheRunningLimit) {
  // Each run starts another 测试, so only the limit on running scripts ends the chain. The depth
  // reached is left open.
  EXPECT_EQ(Run("触发脚本(\"测试\");\r\n记录(1);"), SCRIPT_DONE);
  EXPECT_FALSE(in->records.empty());
  EXPECT_EQ(in->GetRunningScriptCount(), 0u);
}

TEST_F(CoreBuiltinTest, ScreenSizeReplacesTheStack) {
  // The 7 is put on the stack first and must be gone from the record.
  Run("传出 7;\r\n获取当前屏幕大小();\r\n记录();");
  EXPECT_EQ(in->records, Records{"64,48"});
}

TEST_F(CoreBuiltinTest, TimeStampWritesTheLastEngineTimeToTheLog) {
  LogReader log;
  clock->Advance(234);
  // Called for its effect on the last engine time, which the expected log line uses; the result is
  // not needed.
  EngineTimeMs();
  Run("时间戳(\"开局\");");
  EXPECT_THAT(log.Appended(), HasSubstr(std::to_string(GetLastEngineTime()) + ":开局\r\n"));
  EXPECT_EQ(Run("时间戳();"), SCRIPT_ERROR);
  EXPECT_THAT(in->errors, ElementsAre(CallError(1, "时间戳")));
}

TEST_F(CoreBuiltinTest, EffectsPlayBelowTheSoundFolderOnly) {
  Run("播放音效(\"boom.wav\");");  // a world without a player plays nothing
  EXPECT_THAT(in->errors, IsEmpty());

  std::vector<std::string> played;
  // The player is set on the world, so it survives the change of interpreter in Run.
  world->SetSoundPlayer(std::make_unique<RecordingEffects>(&played));
  Run("播放音效(\"boom.wav\");\r\n播放音效(\"击中\\hit.wav\");");
  EXPECT_THAT(played, ElementsAre("boom.wav", "击中\\hit.wav"));
  // Refused are a step upwards, a rooted path, a drive, a path that goes down and then climbs out,
  // an empty path part and an empty name.
  for (const char* name : {"..\\game.ini", "/etc/passwd", "c:\\a.wav", "a\\..\\..\\b.wav", "a\\\\b.wav", ""}) {
    played.clear();
    EXPECT_EQ(Run(std::string("播放音效(\"") + name + "\");"), SCRIPT_ERROR) << name;
    EXPECT_THAT(in->errors, ElementsAre(CallError(20, "播放音效"))) << name;
    EXPECT_THAT(played, IsEmpty());
  }
}

TEST(ScriptBuiltinGroupTest, OnlyTheCoreGroupAnswersUntilTheOthersAreSwitchedOn) {
  // Built without the fixture, whose interpreter already has the other groups switched on.
  EngineCore world;
  auto* in = world.RegisterObject(std::make_unique<TestInterpreter>());
  in->LoadScripts(
      TypedValue::FromText("脚本开始 核心(); RGB(1, 0, 0); 记录(); 脚本结束;\r\n"
                           "脚本开始 创建(); 创建平面(4, 4); 脚本结束;\r\n"
                           "脚本开始 实体(); 读取实体(1, \"类型\"); 脚本结束;\r\n"
                           "脚本开始 资源(); 设置资源目录(\"skins\"); 脚本结束;"));
  EXPECT_EQ(in->RunScriptByName("核心", ""), SCRIPT_DONE);
  EXPECT_EQ(in->records, Records{"1"});
  for (const char* name : {"创建", "实体", "资源"}) {
    EXPECT_EQ(in->RunScriptByName(name, ""), SCRIPT_ERROR) << name;
    ASSERT_FALSE(in->errors.empty());
    // One interpreter serves the whole loop and its errors pile up, so the last one belongs to
    // this call.
    EXPECT_THAT(in->errors.back(), HasSubstr("调用了一个不支持的函数")) << name;
  }
}

}  // namespace
