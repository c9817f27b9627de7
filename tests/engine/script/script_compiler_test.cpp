/*
 * Compiles script text and compares the flat statements that come out; no script is run here. In
 * flat code 传出 puts operands out, 运算 or 函数 uses them, and 传入 takes the result into a variable or a
 * numbered temporary such as 缓存0. An unset result means that the text was refused, while an empty
 * string is a valid result. The readers on which such parsing rests are tested at the end with
 * their length limits and byte counts.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/script/script_interpreter.h"
#include "engine/script/script_text.h"
#include "test_interpreter.h"

namespace {

TEST(ScriptExpressionTest, CompilesToFlatStatements) {
  // The operands of one operation are put out together, so a nested result has to wait in a
  // temporary: in a / f(b) the call comes first, its result goes to 缓存0, and then a and 缓存0 are
  // put out for the division. A negation is written as a subtraction from 0.
  struct Case {
    const char* expression;
    std::string code;
  } cases[] = {
      {"a > b;", Flat({"传出 a,b", "运算 >"})},
      {"f(a, b);", Flat({"传出 a,b", "函数 f"})},
      {"a / f(b);", Flat({"传出 b", "函数 f", "传入 缓存0", "传出 a,缓存0", "运算 /"})},
      {"(a + b) * c;", Flat({"传出 a,b", "运算 +", "传入 缓存0", "传出 缓存0,c", "运算 *"})},
      {"a * b + c * d;",
       Flat({"传出 a,b", "运算 *", "传入 缓存0", "传出 c,d", "运算 *", "传入 缓存1", "传出 缓存0,缓存1", "运算 +"})},
      {"a == 1 && b != \"x;y\";",
       Flat({"传出 a,1", "运算 ==", "传入 缓存0", "传出 b,\"x;y\"", "运算 !=", "传入 缓存1", "传出 缓存0,缓存1",
             "运算 &&"})},
      {"-3;", Flat({"传出 0,3", "运算 -"})},
      {"f(-x);", Flat({"传出 0,x", "运算 -", "传入 缓存0", "传出 缓存0", "函数 f"})},
      // A negation binds before any two-operand operator.
      {"2 * -3;", Flat({"传出 0,3", "运算 -", "传入 缓存0", "传出 2,缓存0", "运算 *"})},
      {"a - -b;", Flat({"传出 0,b", "运算 -", "传入 缓存0", "传出 a,缓存0", "运算 -"})},
      {"- -3;", Flat({"传出 0,3", "运算 -", "传入 缓存0", "传出 0,缓存0", "运算 -"})},
      {"-a + b;", Flat({"传出 0,a", "运算 -", "传入 缓存0", "传出 缓存0,b", "运算 +"})},
      {"x;", Flat({"传出 x"})},
      {"g();", Flat({"函数 g"})},
      {"整数;", Flat({"整数"})},
      {";", ""},
  };
  TestInterpreter interpreter;
  for (const Case& c : cases) {
    TypedValue code = interpreter.CompileExpression(c.expression);
    EXPECT_EQ(code.Type(), TV_STRING) << c.expression;
    EXPECT_EQ(code.GetText(), c.code) << c.expression;
  }
  EXPECT_TRUE(interpreter.errors.empty());
}

TEST(ScriptExpressionTest, AssignmentReceivesIntoTheTarget) {
  TestInterpreter interpreter;
  // The product binds tighter and is worked out first into 缓存0. The last result goes straight into
  // x without a temporary.
  EXPECT_EQ(interpreter.CompileAssignment("x = a + b * 2;").GetText(),
            Flat({"传出 b,2", "运算 *", "传入 缓存0", "传出 a,缓存0", "运算 +", "传入 x"}));
  EXPECT_EQ(interpreter.CompileAssignment("x=-3;").GetText(), Flat({"传出 0,3", "运算 -", "传入 x"}));
}

TEST(ScriptExpressionTest, RefusedExpressions) {
  TestInterpreter interpreter;
  // An operator without enough operands.
  EXPECT_TRUE(interpreter.CompileExpression("a +;").IsUnset());
  // A lone '=' is no token: the result is empty.
  TypedValue lone = interpreter.CompileExpression("a = b;");
  EXPECT_EQ(lone.Type(), TV_STRING);
  EXPECT_EQ(lone.GetText(), "");
  // More operands than the output area holds.
  std::string many;
  // 61 times a and the closing b make 62 operands.
  for (int i = 0; i < 61; ++i) many += "a,";
  EXPECT_TRUE(interpreter.CompileExpression("f(" + many + "b);").IsUnset());
  // More operators pending than the operator stack holds.
  EXPECT_TRUE(interpreter.CompileExpression(std::string(41, '(') + "a;").IsUnset());
  // Six temporaries pending at once.
  EXPECT_TRUE(interpreter.CompileExpression("f(a*b, c*d, e*g, h*i, j*k, l*m);").IsUnset());
  // Five waiting temporaries are still accepted, so the limit lies between five and six.
  EXPECT_FALSE(interpreter.CompileExpression("f(a*b, c*d, e*g, h*i, j*k);").IsUnset());
  // The refusals above show only in the unset result; no error text is reported for them.
  EXPECT_TRUE(interpreter.errors.empty());
  // An unmatched ')' is reported and compiling goes on.
  EXPECT_EQ(interpreter.CompileExpression("a);").GetText(), Flat({"传出 a"}));
  EXPECT_EQ(interpreter.errors, std::vector<std::string>{"运算格式括号不匹配!"});
}

TEST(ScriptCompilerTest, BranchesBecomeConditionCodeAndATemporary) {
  TestInterpreter interpreter;
  TypedValue code = interpreter.CompileScript(
      "脚本开始 比较(a, b);\r\n"
      "  如果 (a > b) {\r\n"
      "    记录(a);\r\n"
      "  }\r\n"
      "  否则 {\r\n"
      "    x = \"a;b=c\" + b;\r\n"
      "  }\r\n"
      "脚本结束;");
  // The lines that open and close the script are copied as they are. The condition becomes code of
  // its own that leaves its result in 缓存0 for 如果 to test, and the semicolon and equals sign inside
  // the quotes do not split the assignment.
  EXPECT_EQ(code.GetText(), "脚本开始 比较(a, b);\r\n" +
                                Flat({"传出 a,b", "运算 >", "传入 缓存0", "如果 缓存0", "{", "传出 a", "函数 记录", "}",
                                      "否则", "{", "传出 \"a;b=c\",b", "运算 +", "传入 x", "}"}) +
                                "脚本结束;\r\n");
  EXPECT_TRUE(interpreter.errors.empty());
}

TEST(ScriptCompilerTest, LoopsDropTheirOpeningBrace) {
  TestInterpreter interpreter;
  TypedValue code = interpreter.CompileScript(
      "从 (i = 0; i < 3; i = i + 1) {\r\n"
      "  当(j){ 跳出; }\r\n"
      "}\r\n");
  // The step i = i + 1 stands between %ForStart% and %ForBeGin%, ahead of the condition, although
  // the source names it last. 缓存0 is used again by the inner loop. Both closing braces are kept.
  EXPECT_EQ(code.GetText(), Flat({"传出 0", "传入 i", "%ForStart%", "传出 i,1", "运算 +", "传入 i", "%ForBeGin%",
                                  "传出 i,3", "运算 <", "传入 缓存0", "%ForIF% 缓存0", "%WhileStart%", "传出 j",
                                  "传入 缓存0", "当 缓存0", "跳出", "}", "}"}));
}

TEST(ScriptCompilerTest, FlatAndTypeStatementsAreCopied) {
  TestInterpreter interpreter;
  TypedValue code = interpreter.CompileScript(
      "解释器 1.0;\r\n变量 s = \"a;b\";\r\n全局变量 g=1;\r\n传出 \"x,y\" , z;\r\n函数 f;\r\n标记 L1;\r\n跳转 L1;\r\n"
      "匹配 s;\r\n整数;\r\n匹配完毕;\r\n返回;");
  // Copied means unchanged down to the spaces around the comma, and the '=' in 变量 and 全局变量 does
  // not turn them into assignments.
  EXPECT_EQ(code.GetText(), Flat({"解释器 1.0", "变量 s = \"a;b\"", "全局变量 g=1", "传出 \"x,y\" , z", "函数 f",
                                  "标记 L1", "跳转 L1", "匹配 s", "整数", "匹配完毕", "返回"}));
}

TEST(ScriptCompilerTest, AnUnreadableTargetStopsTheCompilation) {
  TestInterpreter interpreter;
  std::string target(256, 'v');
  // The valid first statement is lost as well: one target that is too long, here 256 bytes, makes
  // the whole result unset.
  EXPECT_TRUE(interpreter.CompileScript("a = 1;\r\n" + target + " = 2;").IsUnset());
  ASSERT_EQ(interpreter.errors.size(), 1u);
  EXPECT_EQ(interpreter.errors[0], "前缀超长:" + target);
  // 255 bytes are still a target.
  EXPECT_FALSE(interpreter.CompileScript(std::string(255, 'v') + " = 2;").IsUnset());
}

TEST(ScriptCompilerTest, BadTextNeverHangsOrCrashes) {
  TestInterpreter interpreter;
  const char* texts[] = {
      "如果", "如果 (", "如果 (a > (b", "从 (", "从 (i=0)", "当 (\"))\") {", "\"", "x = \"", "{{{{", "}}}", ")", "(((",
      "a ==== b;", "f(((;", "= = =;", "脚本开始", "0123456789abcdefghij;", "  \r\n  ",
  };
  for (const char* text : texts) {
    TypedValue code = interpreter.CompileScript(text);
    // Only a set result is asked for; what the compiler makes of such text is left open.
    EXPECT_FALSE(code.IsUnset()) << text;
  }
}

TEST(ScriptTextTest, Readers) {
  std::string error;
  size_t used = 0;
  EXPECT_EQ(ReadWord("  如果 (a)", 0, used).GetText(), "如果");
  // `used` counts bytes up to and including the separator: two spaces, four GBK bytes and one
  // space make 7.
  EXPECT_EQ(used, 7u);
  EXPECT_EQ(ReadWord("返回;x", 0, used).GetText(), "返回");
  EXPECT_EQ(used, 5u);
  EXPECT_EQ(ReadWord("{;", 0, used).GetText(), "{");
  // A brace is a word by itself, so the semicolon after it is not consumed.
  EXPECT_EQ(used, 1u);
  // 16 bytes are too long for a word and 15 still fit; a refusal sets `used` to 0.
  EXPECT_TRUE(ReadWord("0123456789abcdef;", 0, used).IsUnset());
  EXPECT_EQ(used, 0u);
  EXPECT_EQ(ReadWord("0123456789abcde;", 0, used).GetText(), "0123456789abcde");
  // Inner brackets are counted, and a bracket inside quotes does not close the condition. The
  // outer pair is dropped.
  EXPECT_EQ(ReadCondition("如果 ((a) > \")\") {", 0, used, error).GetText(), "(a) > \")\"");
  EXPECT_TRUE(ReadCondition("(" + std::string(1025, 'c') + ")", 0, used, error).IsUnset());
  EXPECT_EQ(error, "条件超长:" + std::string(1025, 'c'));
  // The semicolon inside the quotes is skipped and the blanks at both ends are trimmed, yet `used`
  // counts them all, with the closing semicolon: 13 bytes.
  EXPECT_EQ(ReadSuffix(" \"a;b\" + c  ;d", 0, used, error).GetText(), "\"a;b\" + c");
  EXPECT_EQ(used, 13u);
  EXPECT_TRUE(ReadSuffix(std::string(1024, 's') + ";", 0, used, error).IsUnset());
  EXPECT_EQ(error, "后缀超长:" + std::string(1024, 's'));
  EXPECT_EQ(ReadFunctionName(" 名字(a);", 0, used, error).GetText(), "名字");
  EXPECT_TRUE(ReadFunctionName(std::string(33, 'n') + "(x);", 0, used, error).IsUnset());
  // The error shows the text up to the semicolon, not just the name.
  EXPECT_EQ(error, "函数名超长:" + std::string(33, 'n') + "(x)");

  // Commas inside brackets or quotes do not separate arguments, and nothing is counted after a
  // trailing comma: "a," is 1.
  struct Count {
    const char* list;
    int count;
  } counts[] = {{"", 0}, {"  ", 0}, {"a", 1}, {"a, b", 2}, {"a,", 1}, {"f(a,b), \"x,y\"", 2}, {",", 1}};
  for (const Count& c : counts) EXPECT_EQ(CountArguments(c.list), c.count) << c.list;

  // Only the first statement is looked at, so y = 2 after the semicolon does not count. An '=' in
  // quotes or as part of a comparison is no assignment.
  struct Assign {
    const char* text;
    bool has;
  } assigns[] = {{"x = 1;", true},    {"x == 1;", false}, {"x <= 1; y = 2;", false}, {"s = \"=\";", true},
                 {"f(\"=\");", false}, {"a != b", false},  {"a >= b", false}};
  for (const Assign& a : assigns) EXPECT_EQ(HasAssignment(a.text), a.has) << a.text;
}

}  // namespace
