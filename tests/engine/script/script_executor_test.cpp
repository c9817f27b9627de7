/*
 * Feeds small scripts to an interpreter and checks what they record, which errors they show, their
 * final status and how many instances stay on the running list. LoadScripts stores the text by
 * script name and RunScriptByName then runs it; calls such as 记录 come back through
 * CallGameFunction, where the test interpreter keeps the values. Suspended and parallel scripts go
 * on when the test hands a message to OnMessage. Further tests drive a ScriptInstance directly and
 * run random scripts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_core.h"
#include "engine/script/script_instance.h"
#include "engine/script/toast_text.h"
#include "test_interpreter.h"
#include "tests/platform/scratch_dir.h"

namespace {

using Records = std::vector<std::string>;

// Gives each test its own interpreter, so records and errors start empty. A test that uses Run
// more than once has to call Reset in between: a second script named 测试 would not replace the
// first.
class ScriptExecutorTest : public testing::Test {
 protected:
  // Loads one script and runs it with the arguments; the final status.
  int Run(const std::string& body, const std::string& arguments = "", const std::string& params = "") {
    in->LoadScripts(TypedValue::FromText("脚本开始 测试(" + params + ");\r\n" + body + "\r\n脚本结束;"));
    return in->RunScriptByName("测试", arguments);
  }

  void Reset() { in = std::make_unique<TestInterpreter>(); }

  std::unique_ptr<TestInterpreter> in = std::make_unique<TestInterpreter>();
};

// With a = 1 the 否则 body runs and 或者 is still tested after it, so 小 and 一 are both recorded. With
// a = 9 the first body runs and neither of the other two does.
TEST_F(ScriptExecutorTest, BranchesTakeOneBody) {
  const std::string script =
      "如果 (a > 5) { 记录(\"大\"); } 否则 { 记录(\"小\"); }\r\n"
      "或者 (a == 1) { 记录(\"一\"); }\r\n"
      // A skipped body holding a loop, whose own body has no '{' left.
      "如果 (a > 100) { 当 (a) { 跳出; } 记录(\"不\"); }\r\n"
      "记录(\"完\");";
  in->LoadScripts(TypedValue::FromText("脚本开始 分支(a);\r\n" + script + "\r\n脚本结束;"));
  EXPECT_EQ(in->RunScriptByName("分支", "9"), SCRIPT_DONE);
  EXPECT_EQ(in->records, (Records{"大", "完"}));
  in->records.clear();
  in->RunScriptByName("分支", "1");
  EXPECT_EQ(in->records, (Records{"小", "一", "完"}));
  EXPECT_TRUE(in->errors.empty());
  EXPECT_EQ(in->GetRunningScriptCount(), 0u);
}

TEST_F(ScriptExecutorTest, AScriptThatNeverWaitsIsEndedAndLogged) {
  platform_test::ScratchProgramDir program;
  in->SetStatementBudget(5000);
  EXPECT_EQ(Run("i = 0;\r\n当 (1) { i = i + 1; }"), SCRIPT_ERROR);
  // A script ended by the budget leaves the running list, unlike one that fails in a statement,
  // which stays on it.
  EXPECT_EQ(in->GetRunningScriptCount(), 0u);
  std::string log;
  for (const auto& entry : std::filesystem::directory_iterator(program / "")) {
    if (entry.path().extension() == ".log") log += program.Read(entry.path().filename().string());
  }
  EXPECT_NE(log.find("5000 statements without waiting"), std::string::npos) << log;
  // The interpreter goes on with the next script.
  in->LoadScripts(TypedValue::FromText("脚本开始 后续();\r\n记录(\"后\");\r\n脚本结束;"));
  EXPECT_EQ(in->RunScriptByName("后续", ""), SCRIPT_DONE);
  EXPECT_EQ(in->records, (Records{"后"}));
}

TEST_F(ScriptExecutorTest, ATextDoubledInALoopEndsTheScriptBeforeItTakesTheMemory) {
  for (const char* doubling : {"t = t + t;", "t = t * t;"}) {
    Reset();
    // Forty doublings would be a terabyte; the statement budget alone would let them run.
    in->SetStatementBudget(1000);
    // The text starts at 2 bytes, so the twentieth doubling is the first to pass 1048576. At seven
    // statements a pass that is about 140 statements, well inside the budget of 1000, so the
    // length limit is what ends the script.
    EXPECT_EQ(Run(std::string("t = \"ab\";\r\n当 (1) { ") + doubling + " }"), SCRIPT_ERROR) << doubling;
    ASSERT_EQ(in->errors.size(), 1u) << doubling;
    EXPECT_NE(in->errors[0].find("more than 1048576 bytes"), std::string::npos) << in->errors[0];
  }
  // A text of just that length is no error.
  Reset();
  // Nineteen doublings of 2 bytes give 2 * 524288 = 1048576, exactly the limit.
  EXPECT_EQ(Run("t = \"ab\";\r\ni = 0;\r\n当 (i < 19) { t = t + t; i = i + 1; }\r\n记录(\"完\");"), SCRIPT_DONE);
  EXPECT_EQ(in->records, Records{"完"});
}

TEST_F(ScriptExecutorTest, LoopsRunTheirBodies) {
  Run("i = 0;\r\n"
      "如果 (n > 0) {\r\n"
      "  当 (i < n) { 记录(i); i = i + 1; }\r\n"
      "  记录(\"后\");\r\n"
      "}\r\n"
      "从 (j = 10; j >= 8; j = j - 1) { 记录(j); }\r\n"
      "记录(\"尾\");",
      "3", "n");
  EXPECT_EQ(in->records, (Records{"0", "1", "2", "后", "10", "9", "8", "尾"}));
  EXPECT_TRUE(in->errors.empty());
}

// 跳出 stands inside a 如果 inside the loop, so it has to drop both blocks. The inner loop stops at i
// = 2, and i is recorded in the last outer pass alone, hence a single 2.
TEST_F(ScriptExecutorTest, BreakLeavesTheLoopAndItsBlocks) {
  // Thirteen runs of the inner loop: an entry left behind each time would
  // overflow the block stack.
  Run("从 (k = 0; k < 13; k = k + 1) {\r\n"
      "  从 (i = 0; i < 10; i = i + 1) { 如果 (i == 2) { 跳出; } }\r\n"
      "  如果 (k == 12) { 记录(i); }\r\n"
      "}\r\n"
      "记录(\"出\");");
  EXPECT_EQ(in->records, (Records{"2", "出"}));
  EXPECT_TRUE(in->errors.empty());
}

TEST_F(ScriptExecutorTest, OperationsComputeInTheDeclaredType) {
  // Without a type line the values decide: 1.5 + 2 gives 3.500000, while 整数 first cuts 1.5 to 1
  // and gives 3. Dividing by zero, or taking the remainder, yields 0 and no error. The last row is
  // the one int division whose result overflows; it gives the dividend back.
  struct Case {
    const char* type;
    const char* values;
    const char* op;
    const char* result;
  } cases[] = {
      {"", "3,3", "<=", "TRUE"},      {"", "4,3", "<=", "FALSE"},    {"字符", "10,9", ">", "TRUE"},
      {"字符", "10,9", "<", "TRUE"},  {"", "10,9", "<", "FALSE"},    {"", "7,2", "%", "1"},
      {"", "7,0", "%", "0"},          {"", "7,0", "/", "0"},         {"小数", "1,4", "/", "0.250000"},
      {"", "1.5,2", "+", "3.500000"}, {"整数", "1.5,2", "+", "3"},   {"", "6,3", "&", "2"},
      {"", "6,3", "|", "7"},          {"", "1,0", "&&", "FALSE"},    {"", "1,0", "||", "TRUE"},
      {"", "ab,cd", "+", "abcd"},     {"", "ab,ab", "==", "TRUE"},   {"", "ab,cd", "!=", "TRUE"},
      {"句柄", "5,3", "-", "2"},      {"默认类型", "5,3", "-", "2"}, {"", "-2147483648,-1", "/", "-2147483648"},
  };
  for (const Case& c : cases) {
    Reset();
    std::string type = *c.type ? std::string(c.type) + ";\r\n" : "";
    // The body is written in the plain form the compiler produces: 传出 pushes both values, 运算
    // replaces them with the result, and 函数 hands what is on the stack to 记录.
    Run(type + "传出 " + c.values + ";\r\n运算 " + c.op + ";\r\n函数 记录;");
    EXPECT_EQ(in->records, Records{c.result}) << c.type << " " << c.values << " " << c.op;
    EXPECT_TRUE(in->errors.empty()) << c.values << c.op;
  }
}

// A label gets its position when the run passes it. The jump to 后面 therefore does nothing and 1 is
// recorded, while 上 is known by the time it is jumped to and the loop turns until i is 3.
TEST_F(ScriptExecutorTest, JumpsGoOnlyToPassedLabels) {
  Run("跳转 后面; 记录(1); 标记 后面; 记录(2);\r\n"
      "i = 0; 标记 上; i = i + 1; 如果 (i < 3) { 跳转 上; } 记录(i);");
  EXPECT_EQ(in->records, (Records{"1", "2", "3"}));
  EXPECT_TRUE(in->errors.empty());
}

// Labels are compared whole: 22 stands before 2 in the text, yet k = 2 must not stop there. 返回
// keeps a matched branch from running into the next label, and k = 5 finds no label and goes on
// behind 匹配完毕.
TEST_F(ScriptExecutorTest, MatchContinuesAtTheLabelOfTheValue) {
  const std::string script =
      "匹配 k;\r\n"
      "标记 1; 记录(\"一\"); 返回;\r\n"
      "标记 22; 记录(\"二二\"); 返回;\r\n"
      "标记 2; 记录(\"二\"); 返回;\r\n"
      "匹配完毕;\r\n"
      "记录(\"无\");";
  in->LoadScripts(TypedValue::FromText("脚本开始 选(k);\r\n" + script + "\r\n脚本结束;"));
  for (const char* k : {"2", "22", "5"}) in->RunScriptByName("选", k);
  EXPECT_EQ(in->records, (Records{"二", "二二", "无"}));
  EXPECT_TRUE(in->errors.empty());
}

TEST_F(ScriptExecutorTest, ValuesMoveThroughPushAndReceive) {
  Run("传出 \"a,b\" , x ,, 5;\r\n传入 p, q, r, s;\r\n记录(p, q, s);\r\n变量 v = \"原文\" ;\r\n记录(v);", "", "x");
  // A missing argument for the header's x fails before anything runs.
  EXPECT_TRUE(in->records.empty());
  ASSERT_EQ(in->errors.size(), 1u);
  EXPECT_EQ(in->errors[0], "测试:GetParamValue错误,传入参数不足!");

  Reset();
  // The quoted comma does not split, x is replaced by its argument, and the gap between the two
  // commas is pushed as a value of its own. That one goes to r, which is why s still receives 5.
  // 变量 keeps the quotes in the value, where 传出 drops them.
  Run("传出 \"a,b\" , x ,, 5;\r\n传入 p, q, r, s;\r\n记录(p, q, s);\r\n变量 v = \"原文\" ;\r\n记录(v);", "值", "x");
  EXPECT_EQ(in->records, (Records{"a,b,值,5", "\"原文\""}));
  EXPECT_TRUE(in->errors.empty());
}

TEST_F(ScriptExecutorTest, StatementErrorsAreReported) {
  std::string thirteen;
  for (int i = 0; i < 13; ++i) thirteen += "{";
  std::string twelve(12, '{');
  // Twelve open blocks are allowed and the thirteenth fails. The 运算 and 否则 messages quote the
  // compiled text from the point of failure to the end of the script, so a change in how the
  // compiler lays out statements changes these strings too.
  struct Case {
    std::string body;
    std::string error;
  } cases[] = {
      {thirteen + std::string(13, '}'), "段落嵌套过多!"},
      {"}", "右括号匹配错误!少了一个左括号,大哥!"},
      {"解释器 1.5;", "脚本版本号过高,请换用更高级的脚本解释器!"},
      {"全局变量 g = 1;\r\n全局变量 g = 2;", "脚本测试全局变量g重复定义!"},
      {"传出 1;\r\n运算 +;", "运算传入参数不能小于2,+;\r\n脚本结束;\r\n"},
      {"传出 1,2;\r\n运算 ^;", "无法匹配的运算操作符^!"},
      {"否则 { 记录(1); }", "Else语法错误，缺乏前置条件\r\n       {;\r\n       传出 1;\r\n       函数 记录;\r\n       };\r\n脚本结束;\r\n"},
      {"未知(1);", "<color=255>脚本<rgb=0,0,255;>测试<rgb=255,255,255>调用了一个不支持的函数<rgb=0,255,0>未知"},
      {"匹配完毕;", "脚本调用了一个无法识别的符号:匹配完毕!"},
      {"匹配 k;", "匹配错误，没有正确的结束语."},
  };
  for (const Case& c : cases) {
    Reset();
    EXPECT_EQ(Run(c.body), SCRIPT_ERROR) << c.body;
    EXPECT_EQ(in->errors, std::vector<std::string>{c.error}) << c.body;
    // A failed instance stops where it is and stays on the running list.
    EXPECT_EQ(in->GetRunningScriptCount(), 1u);
  }
  Reset();
  EXPECT_EQ(Run(twelve + std::string(12, '}')), SCRIPT_DONE);
  EXPECT_EQ(in->RunScriptByName("无名", ""), SCRIPT_ERROR);
  EXPECT_EQ(in->errors, std::vector<std::string>{"<break;break;>   脚本运行错误,无名不存在!<break;break>"});
}

TEST_F(ScriptExecutorTest, TheBudgetCountsEveryStatement) {
  // Each pass runs nine statements (the test's three, the addition's three,
  // the record's two and the '}'); the first record is the run's twelfth.
  struct Case {
    uint64_t budget;
    size_t records;
  } cases[] = {{9, 0}, {10, 0}, {11, 0}, {12, 1}, {20, 1}, {21, 2}, {29, 2}, {30, 3}};
  // The record is the eighth statement of a pass and four statements run before the loop, so
  // records fall on statements 12, 21 and 30. The budgets sit on both sides of those counts; a
  // statement counted twice or missed would shift them.
  for (const Case& c : cases) {
    Reset();
    in->SetStatementBudget(c.budget);
    EXPECT_EQ(Run("i = 0;\r\n当 (1) { i = i + 1; 记录(i); }"), SCRIPT_ERROR);
    ASSERT_EQ(in->records.size(), c.records) << c.budget;
    if (c.records > 0) {
      EXPECT_EQ(in->records.back(), std::to_string(c.records));
    }
  }
}

TEST_F(ScriptExecutorTest, MarksHoldBytePositionsAndJumpsGoToAnyOfThem) {
  // A jump by n bytes from the mark lands inside the text to record, and
  // runs what is written there.
  const std::string body =
      "标记 L;\r\n记录(L);\r\n如果 (n > 0) { P = L + n; n = 0; 跳转 P; }\r\n记录(\"; 传出 中; 函数 记录; 返回;\");";
  // Compiled with the same header and body that Run will use, because the offsets taken from this
  // text must hold for the text that is run.
  const std::string code = in->CompileScript("脚本开始 测试(n);\r\n" + body + "\r\n脚本结束;").GetText();
  const size_t mark = code.find("标记 L;") + std::string("标记 L;").size();
  const size_t inside = code.find("\"; 传出 中") + 1;
  // Also catches a failed search for the text: npos + 1 is 0, which is not above the mark. The
  // subtraction below would wrap around if the order were reversed.
  ASSERT_LT(mark, inside);
  // P becomes L + n, the byte just behind the opening quote, so the run goes on with the
  // statements written there and returns before the closing quote. Unlike a label's name, a
  // computed position may lie ahead of the jump.
  Run(body, std::to_string(inside - mark), "n");
  EXPECT_EQ(in->records, (Records{std::to_string(mark), "中"}));
  Reset();
  Run(body, "0", "n");
  EXPECT_EQ(in->records, (Records{std::to_string(mark), "; 传出 中; 函数 记录; 返回;"}));
  EXPECT_TRUE(in->errors.empty());
}

// "设" gives the local named by its argument a value, "读" records a local's value.
class HostInterpreter : public TestInterpreter {
 public:
  int CallGameFunction(ScriptInstance* instance) override {
    const std::string name = instance->GetStackValue(0).GetText();
    if (instance->GetFunctionName() == "设") {
      instance->SetLocal(TypedValue::FromText(name), TypedValue::FromText("外值"));
    } else if (instance->GetFunctionName() == "读") {
      records.push_back(instance->GetValue(TypedValue::FromText(name)).GetText());
    } else {
      return TestInterpreter::CallGameFunction(instance);
    }
    // 记录 joins the whole stack, so an argument left here would turn up in the next record.
    instance->ClearStack();
    return SCRIPT_NEXT;
  }
};

TEST(ScriptLocalsTest, TheHostAndTheScriptShareLocals) {
  HostInterpreter in;
  // 甲 goes from host to script, 乙 from script to host, and 丙 is set and read by the host without
  // the script ever using it.
  in.LoadScripts(TypedValue::FromText(
      "脚本开始 共();\r\n设(\"甲\");\r\n记录(甲);\r\n乙 = 5 + 1;\r\n读(\"乙\");\r\n设(\"丙\");\r\n读(\"丙\");\r\n脚本结束;"));
  EXPECT_EQ(in.RunScriptByName("共", ""), SCRIPT_DONE);
  EXPECT_EQ(in.records, (Records{"外值", "6", "外值"}));
  EXPECT_TRUE(in.errors.empty());
}

TEST_F(ScriptExecutorTest, SerialCallWaitsForTheCalledScript) {
  in->LoadScripts(TypedValue::FromText(
      "脚本开始 外();\r\n 内(5);\r\n 传入 a, b;\r\n 记录(a, b);\r\n脚本结束;\r\n"
      "脚本开始 内(x);\r\n 记录(\"进\");\r\n 挂起(10);\r\n x = x + 1;\r\n 传出 x, \"尾\";\r\n脚本结束;"));
  // The suspension of 内 passes through to the caller of 外: the outer script waits as well, and
  // both instances stay on the running list.
  EXPECT_EQ(in->RunScriptByName("外", ""), SCRIPT_SUSPENDED);
  EXPECT_EQ(in->records, (Records{"进"}));
  EXPECT_EQ(in->GetRunningScriptCount(), 2u);
  ASSERT_EQ(in->waiting.size(), 1u);

  EngineMessage resume{MSG_SCRIPT_RESUME, MessageData::Lend(in->waiting[0]), 0};
  EXPECT_EQ(in->OnMessage(&resume), 0);
  // After the resume x is 5 + 1, and what 内 pushes last becomes the stack from which 外 receives a
  // and b.
  EXPECT_EQ(in->records, (Records{"进", "6,尾"}));
  EXPECT_EQ(in->GetRunningScriptCount(), 0u);
  // A resume for an instance that has ended is ignored.
  EXPECT_EQ(in->OnMessage(&resume), 0);
  EngineMessage other{200001, MessageData(), 0};
  EXPECT_EQ(in->OnMessage(&other), 1);
  EXPECT_TRUE(in->errors.empty());
}

// No instance returns before the one it called, so nothing but the depth limit ends this. The
// innermost failure is reported first and the interrupted callers follow as the chain unwinds. The
// number of messages is left open, so the test does not depend on the exact depth.
TEST_F(ScriptExecutorTest, SelfCallsStopAtTheCallDepth) {
  in->LoadScripts(TypedValue::FromText("脚本开始 自();\r\n 自();\r\n脚本结束;"));
  EXPECT_EQ(in->RunScriptByName("自", ""), SCRIPT_ERROR);
  ASSERT_FALSE(in->errors.empty());
  EXPECT_EQ(in->errors[0],
            "<color=255>脚本<rgb=0,0,255;>自<rgb=255,255,255>调用函数<rgb=0,255,0>自<rgb=255,255,255>失败!");
  EXPECT_EQ(in->errors.back(), "<color=255>调用脚本<rgb=0,0,255;>自<rgb=255,255,255>失败,串行调用被打断!");
}

TEST(ScriptInterpreterWorldTest, ParallelCallsRunThroughTheQueueAndErrorsBecomeToasts) {
  EngineCore world;
  auto* interpreter = world.RegisterObject(std::make_unique<TestInterpreter>());
  interpreter->LoadScripts(TypedValue::FromText(
      "脚本开始 主(); 并行; 副(1); 记录(\"主\"); 未知(); 脚本结束;\r\n脚本开始 副(v); 记录(v); 脚本结束;"));
  // The test interpreter records toasts; the plain one sends them to the scene.
  interpreter->ScriptInterpreter::ReportError("提示");
  // 并行 puts the call of 副 into the queue instead of running it, so 主 records first and then fails
  // at 未知. The two instances counted below are the failed 主 and the waiting 副; once the run
  // message is handled, 主 alone remains.
  EXPECT_EQ(interpreter->RunScriptByName("主", ""), SCRIPT_ERROR);
  EXPECT_EQ(interpreter->records, (Records{"主"}));
  EXPECT_EQ(interpreter->GetRunningScriptCount(), 2u);

  EngineMessage toast = world.PopMessage();
  EXPECT_EQ(toast.code, SC_SHOW_TOAST);
  ASSERT_NE(toast.data.As<ToastTextBlock>(), nullptr);
  EXPECT_EQ(toast.data.As<ToastTextBlock>()->text, "提示");
  EngineMessage run = world.PopMessage();
  EXPECT_EQ(run.code, MSG_SCRIPT_RUN);
  EXPECT_EQ(run.target, interpreter->GetControlId());
  EXPECT_EQ(interpreter->OnMessage(&run), 0);
  EXPECT_EQ(interpreter->records, (Records{"主", "1"}));
  EXPECT_EQ(interpreter->GetRunningScriptCount(), 1u);
}

}  // namespace

namespace {

TEST(ScriptInstanceTest, StackAndVariables) {
  TestInterpreter interpreter;
  interpreter.LoadScripts(TypedValue::FromText("脚本开始 甲(a, b, c); 脚本结束;"));
  interpreter.GetGlobals()[TypedValue::FromText("g")] = TypedValue::FromInt(4);
  ScriptInstance instance;
  instance.SetInterpreter(&interpreter);
  ASSERT_TRUE(instance.Load(TypedValue::FromText("脚本开始 甲(a, b, c);\r\n脚本结束;\r\n")));
  EXPECT_EQ(instance.GetParameterCount(), 3);
  EXPECT_EQ(instance.GetScriptName().GetText(), "甲");

  // Blanks around a value are dropped except at the very end of the text, so the last value stays
  // "w ". Quotes are kept here, and a comma inside them does not split.
  EXPECT_EQ(instance.PushValues(" x , \"y,z\" ,w "), 3u);
  EXPECT_EQ(instance.GetStackValue(0).GetText(), "x");
  EXPECT_EQ(instance.GetStackValue(1).GetText(), "\"y,z\"");
  EXPECT_EQ(instance.GetStackValue(2).GetText(), "w ");
  EXPECT_TRUE(instance.GetStackValue(3).IsUnset());
  EXPECT_EQ(instance.JoinStack().GetText(), "x,\"y,z\",w ");
  EXPECT_EQ(instance.PopValue().GetText(), "w ");
  // The pop left two values, so the 3 returned is the new stack size, not the number of values
  // added.
  EXPECT_EQ(instance.PushValue(TypedValue::FromInt(1)), 3u);
  instance.ClearStack();
  EXPECT_EQ(instance.GetStackSize(), 0u);
  EXPECT_TRUE(instance.PopValue().IsUnset());
  EXPECT_EQ(instance.PushValues(""), 0u);

  // Locals before globals, then the name itself.
  instance.SetLocal(TypedValue::FromText("g"), TypedValue::FromText("本地"));
  EXPECT_EQ(instance.GetValue(TypedValue::FromText("g")).GetText(), "本地");
  // The copy keeps the link to the interpreter but not the locals: g, 本地 in the first instance,
  // falls back to the global 4.
  ScriptInstance other(instance);
  EXPECT_EQ(other.GetValue(TypedValue::FromText("g")).GetText(), "4");
  EXPECT_EQ(other.GetValue(TypedValue::FromText("n")).GetText(), "n");
  EXPECT_EQ(other.GetValue(TypedValue::FromText("n")).Type(), TV_STRING);

  EXPECT_EQ(interpreter.GetGroupFlags(), 0);
  interpreter.EnableCreateFunctions();
  interpreter.EnableResourceFunctions();
  EXPECT_EQ(interpreter.GetGroupFlags(), kScriptCreateFunctions | kScriptResourceFunctions);
  interpreter.EnableEntityFunctions();
  // Enabling a group adds its bit and keeps the earlier ones; the three groups together make 7.
  EXPECT_EQ(interpreter.GetGroupFlags(), 7);
}

}  // namespace

namespace {

// Scripts without loops or jumps only move forward, so any soup of the
// other pieces runs to an end or an error, never a crash.
TEST(ScriptExecutorSoupTest, ForwardScriptsEndOrFail) {
  // 当, 从, 标记 and 跳转 are left out because a round could then run without end, and 挂起 because it
  // would bring in a third status. A script may still call itself through 甲(, which the call depth
  // stops.
  const std::string pieces[] = {";",  "(",   ")",    "{",    "}",    "\"",   ",",    "=",      "==",   "-",
                                "+",  "/",   "%",    "<=",   "&&",   "|",    "如果", "否则",   "或者", "跳出",
                                "返回", "传出 ", "传入 ", "函数 ", "匹配 ", "匹配完毕", "变量 ", "全局变量 ", "整数", "小数",
                                "a",  "b",   "0",    "-7",   "1.5",  "甲(",  "记录(", "并行;",  " ",    "\r\n"};
  const size_t count = sizeof pieces / sizeof pieces[0];
  // The fixed seed gives the same texts in each run, so a failing one comes back. The low bits of
  // such a generator repeat after short periods, hence the shift.
  uint32_t seed = 777;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
  };
  for (int round = 0; round < 3000; ++round) {
    std::string text = "脚本开始 甲(a);";
    int length = static_cast<int>(next() % 40);
    for (int i = 0; i < length; ++i) text += pieces[next() % count];
    text += ";\r\n脚本结束;";
    TestInterpreter interpreter;
    if (interpreter.LoadScripts(TypedValue::FromText(text)) != 1) continue;
    interpreter.errors.clear();  // an unmatched ')' is shown while compiling
    int status = interpreter.RunScriptByName("甲", "1");
    EXPECT_TRUE(status == SCRIPT_DONE || status == SCRIPT_ERROR) << text;
    // Holds both ways: a failure has to show a message, and a script that ends normally must show
    // none.
    EXPECT_EQ(status == SCRIPT_ERROR, !interpreter.errors.empty()) << text;
  }
}

}  // namespace
