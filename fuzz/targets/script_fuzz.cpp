// Arbitrary bytes as a script file: loaded, compiled and each script named
// "s" run with a small statement budget, so that a loop cannot hold the run.
// The core functions only: no world, screen or resources behind them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/script/script_interpreter.h"
#include "engine/script/typed_value.h"
#include "fuzz/driver/fuzz_seeds.h"

namespace {

class QuietInterpreter : public ScriptInterpreter {
 public:
  void ReportError(std::string_view) override {}
};

std::string Script(const std::string& body) { return "脚本开始 s(a);\r\n" + body + "\r\n脚本结束;\r\n"; }

}  // namespace

std::vector<std::string> FuzzSeeds() {
  return {Script("如果 (a > 5) { b = a * 2; } 否则 { b = \"http://x/y\"; }\r\n或者 (a == 1) { b = 0; }"),
          Script("i = 0; 当 (i < 10) { i = i + 1; 如果 (i == 5) { 跳出; } }"),
          Script("当 (1) { i = i + 1; }"),
          Script("c = \"文字\" + a; d = (a + 3) * -2 / 7 % 3; // 注释\r\ne = !a && (d || c);"),
          "脚本开始 t();\r\n x = 1;\r\n脚本结束;\r\n" + Script("y = 2;")};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietInterpreter in;
  in.SetStatementBudget(20000);
  in.LoadScripts(TypedValue::FromText(std::string(reinterpret_cast<const char*>(data), size)));
  in.RunScriptByName("s", "7");
  in.RunScriptByName("s", "\"x\"");
  return 0;
}
