/*
 * Checks how script text gets into an interpreter: complete blocks are cut out of the surrounding
 * text, comments are removed, the header is read and the script is stored by name. LoadScripts
 * returns the number of blocks it cut, or -1 when a header is refused, while GetLoadedScriptCount
 * gives the number of different names held. The resource tests take the same path through a
 * ResourceManager, which needs a script engine set before it can load a script.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/resource/resource_manager.h"
#include "engine/resource/resource_types.h"
#include "engine/script/script_blocks.h"
#include "engine/script/script_resource_loader.h"
#include "test_interpreter.h"
#include "tests/engine/base/recording_app_hooks.h"
#include "tests/platform/scratch_dir.h"

namespace {

// Three blocks are cut but two names remain, since 甲 occurs twice and its first body wins. Text
// between blocks is dropped, and a blank may stand between the end word and its semicolon.
TEST(ScriptLoaderTest, BlocksAreCutCountedAndTheFirstDefinitionStays) {
  TestInterpreter interpreter;
  EXPECT_EQ(interpreter.LoadScripts(TypedValue::FromText("前言 脚本开始 甲(); 记录(1); 脚本结束; 中间\r\n"
                                                         "脚本开始 甲(a); 记录(2); 脚本结束 ;\r\n"
                                                         "脚本开始 乙(x, y, z);脚本结束;尾巴")),
            3);
  EXPECT_EQ(interpreter.GetLoadedScriptCount(), 2u);
  interpreter.RunScriptByName("甲", "");
  EXPECT_EQ(interpreter.records, std::vector<std::string>{"1"});
  // Loading again keeps the first definitions too.
  EXPECT_EQ(interpreter.LoadScripts(TypedValue::FromText("脚本开始 甲(); 记录(3); 脚本结束;")), 1);
  interpreter.RunScriptByName("甲", "");
  EXPECT_EQ(interpreter.records, (std::vector<std::string>{"1", "1"}));
  EXPECT_TRUE(interpreter.errors.empty());
}

// A block needs both the end word and the semicolon behind it; the second text lacks just the
// semicolon. Finding no block returns 0, which is not a failure like -1.
TEST(ScriptLoaderTest, IncompleteBlocksAreNotTaken) {
  TestInterpreter interpreter;
  EXPECT_EQ(interpreter.LoadScripts(TypedValue::FromText("脚本开始 甲(); 记录(1);")), 0);
  EXPECT_EQ(interpreter.LoadScripts(TypedValue::FromText("脚本开始 甲(); 脚本结束")), 0);
  // An end word before the first start word does not end that block.
  EXPECT_EQ(interpreter.LoadScripts(TypedValue::FromText("脚本结束; 脚本开始 乙(); 脚本结束;")), 1);
  EXPECT_EQ(interpreter.GetLoadedScriptCount(), 1u);
}

// The fault stands in the second block each time, and 好 from the first stays loaded: a failed load
// does not take back what it has already stored. A name may have 32 bytes; 33 are refused.
TEST(ScriptLoaderTest, HeaderFaultsFailTheLoad) {
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"脚本开始 (a); 脚本结束;", "脚本名为空!"},
      {"脚本开始 " + std::string(33, 'n') + "(a); 脚本结束;", "函数名超长:" + std::string(33, 'n') + "(a)"},
      {"脚本开始 甲; 脚本结束;", ""},
      {"脚本开始 甲(a; 脚本结束;", ""},
  };
  for (const Case& c : cases) {
    TestInterpreter interpreter;
    EXPECT_EQ(interpreter.LoadScripts(TypedValue::FromText("脚本开始 好(); 脚本结束;" + c.text)), -1) << c.text;
    EXPECT_EQ(interpreter.errors, std::vector<std::string>{c.error}) << c.text;
    EXPECT_EQ(interpreter.GetLoadedScriptCount(), 1u);
  }
  TestInterpreter interpreter;
  EXPECT_EQ(interpreter.LoadScripts(TypedValue::FromText("脚本开始 " + std::string(32, 'n') + "(a); 脚本结束;")), 1);
}

TEST(ScriptLoaderTest, CommentsAreRemovedBeforeCompiling) {
  // A comment goes together with its line break, so the next line moves up behind the blank that
  // stood before the slashes. The last comment has no line break and ends with the text.
  std::string block = "x = 1; // 注释 \"引号\" x = 2;\r\ny = 2;//\n//";
  StripScriptComments(block);
  EXPECT_EQ(block, "x = 1; y = 2;");
  // The third slash is part of the comment, and the slash opening the next line is kept although
  // it now follows the a directly.
  std::string joined = "a///b\n/c";
  StripScriptComments(joined);
  EXPECT_EQ(joined, "a/c");
  // Slashes inside quoted text are text; a comment may still follow it.
  std::string quoted = "b = \"http://x/y\"; c = \"//\"; // 网址\nd = 1;";
  StripScriptComments(quoted);
  EXPECT_EQ(quoted, "b = \"http://x/y\"; c = \"//\"; d = 1;");

  TestInterpreter plain;
  TestInterpreter commented;
  ASSERT_EQ(plain.LoadScripts(TypedValue::FromText("脚本开始 甲();\r\nx = a + 1;\r\n脚本结束;")), 1);
  ASSERT_EQ(commented.LoadScripts(TypedValue::FromText("脚本开始 甲();\r\nx = a + 1; // 加一\r\n脚本结束;")), 1);
  // Removing a comment leaves the blank before it, which must not change the compiled text.
  EXPECT_EQ(plain.CompileScript("x = a + 1;").GetText(), commented.CompileScript("x = a + 1; ").GetText());
  // A "脚本结束" inside a comment still ends the block when cutting.
  TestInterpreter cut;
  // Blocks are cut before comments are removed, so this one ends inside its comment and 记录(1)
  // falls outside it.
  EXPECT_EQ(cut.LoadScripts(TypedValue::FromText("脚本开始 甲(); // 脚本结束;\r\n 记录(1); 脚本结束;")), 1);
  cut.RunScriptByName("甲", "");
  EXPECT_TRUE(cut.records.empty());
}

TEST(ScriptLoaderTest, ScriptResourcesLoadThroughTheManager) {
  platform_test::ScratchProgramDir scratch;
  RecordingAppHooks hooks;  // a refused resource is fatal: recorded, not ended
  std::string text = "脚本开始 甲(); 记录(7); 脚本结束;";
  scratch.Write("main.txt", std::vector<uint8_t>(text.begin(), text.end()));
  std::string bad = "脚本开始 (); 脚本结束;";
  scratch.Write("bad.txt", std::vector<uint8_t>(bad.begin(), bad.end()));

  ResourceManager manager;
  InstallScriptLoader(manager);
  uint32_t id = manager.RegisterFile("main.txt", "主", ".script", false, true);
  uint32_t badId = manager.RegisterFile("bad.txt", "坏", ".script", false, true);
  ASSERT_NE(id, 0u);
  ASSERT_NE(badId, 0u);

  // Without a script engine nothing is read.
  ResourceRecord record;
  record.path = manager.MakeResourcePath("main.txt");
  EXPECT_FALSE(LoadScriptResource(manager, record));

  TestInterpreter interpreter;
  manager.SetScriptEngine(&interpreter);
  EXPECT_TRUE(LoadScriptResource(manager, record));
  // The scripts go into the interpreter, so the record ends up with no object even though the load
  // succeeded.
  EXPECT_FALSE(record.HasObject());
  // This loads the same text a second time, now through the manager's own entry; the count stays 1
  // because 甲 is already defined.
  EXPECT_EQ(manager.EnsureLoaded(id), 1);
  EXPECT_EQ(manager.GetById(id)->type, kTypeScript);
  EXPECT_TRUE(hooks.exits.empty());
  EXPECT_EQ(interpreter.GetLoadedScriptCount(), 1u);
  interpreter.RunScriptByName("甲", "");
  EXPECT_EQ(interpreter.records, std::vector<std::string>{"7"});

  EXPECT_EQ(manager.EnsureLoaded(badId), 0);
  EXPECT_EQ(interpreter.errors, std::vector<std::string>{"脚本名为空!"});
  EXPECT_EQ(hooks.exits, std::vector<int>{1});
}

// The process-wide manager outlives the interpreter and holds a plain pointer to it, so the
// interpreter has to clear that pointer when it is destroyed.
TEST(ScriptLoaderTest, AnInterpreterLeavesTheProcessManagerWhenItGoes) {
  auto interpreter = std::make_unique<TestInterpreter>();
  GetResourceManager().SetScriptEngine(interpreter.get());
  interpreter.reset();
  EXPECT_EQ(GetResourceManager().GetScriptEngine(), nullptr);
}

}  // namespace

namespace {

// Resource text is outside input: any soup of the language's pieces loads or
// fails, never crashes (the sanitizers watch) and never hangs.
TEST(ScriptLoaderTest, TokenSoupNeverCrashesTheLoader) {
  // Loops and jumps may appear here because the scripts are loaded and not run. The forty x exceed
  // the name limit, and the start and end words can split a text into several blocks.
  const std::string pieces[] = {"脚本开始 ", "脚本结束", ";", "(", ")", "{", "}", "\"", ",", "=", "==", "-", "+", "*", "/",
                          "!", "&&", "//", "\n", " ", "如果", "否则", "或者", "当", "从", "跳出", "返回", "传出 ",
                          "传入 ", "函数 ", "标记 ", "跳转 ", "匹配 ", "匹配完毕", "变量 ", "整数", "a", "b1", "名字",
                          "0", "-7", "1.5", "f(", std::string(40, 'x')};
  const size_t count = sizeof pieces / sizeof pieces[0];
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
  };
  for (int round = 0; round < 3000; ++round) {
    // This header and the closing end word guarantee one complete block, so a result of 0 would be
    // wrong.
    std::string text = "脚本开始 甲(a);";
    int length = static_cast<int>(next() % 60);
    for (int i = 0; i < length; ++i) text += pieces[next() % count];
    text += "脚本结束;";
    TestInterpreter interpreter;
    int loaded = interpreter.LoadScripts(TypedValue::FromText(text));
    if (loaded == -1) {
      EXPECT_FALSE(interpreter.errors.empty()) << text;  // a refusal is always shown
    } else {
      EXPECT_GE(loaded, 1) << text;
      EXPECT_GE(interpreter.GetLoadedScriptCount(), 1u) << text;
      // Blocks with a repeated name are counted but not stored again, so fewer scripts than blocks
      // may be held.
      EXPECT_LE(interpreter.GetLoadedScriptCount(), static_cast<size_t>(loaded)) << text;
    }
  }
}

}  // namespace
