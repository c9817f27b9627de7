// The script executor against Tcl 8.6 (a proc, so its body is byte-compiled)
// and Lua 5.4 on the same loops, all checked to give the same result. Each
// peer times its own loop inside the process, so start-up is not counted.
// vs_tcl and vs_lua = the peer's time / ours (above 1 is faster).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/peer_compare.h"
#include "engine/script/script_instance.h"
#include "engine/script/script_interpreter.h"

namespace {

// "结果" keeps what the script passes it.
class BenchInterpreter : public ScriptInterpreter {
 public:
  int CallGameFunction(ScriptInstance* instance) override {
    if (instance->GetFunctionName() != "结果") return SCRIPT_NOT_HANDLED;
    result = instance->JoinStack().GetText();
    instance->ClearStack();
    return SCRIPT_NEXT;
  }
  void ReportError(std::string_view text) override { errors += std::string(text) + "\n"; }
  std::string result;
  std::string errors;
};

struct Loop {
  const char* label;
  const char* name;  // of the script
  const char* script;
  const char* tcl;  // defines proc loop {n}
  const char* lua;  // defines function loop(n)
  const char* n;
  const char* expected;
};

const Loop kLoops[] = {
    {"arithmetic", "算术", "脚本开始 算术(n);\r\ns = 0;\r\ni = 0;\r\n当 (i < n) { s = s + (i % 7) * (i % 7); i = i + 1; }\r\n结果(s);\r\n脚本结束;",
     "proc loop {n} { set s 0; for {set i 0} {$i < $n} {incr i} { set s [expr {$s + ($i % 7) * ($i % 7)}] }; return $s }",
     "function loop(n) local s = 0; local i = 0; while i < n do s = s + (i % 7) * (i % 7); i = i + 1 end; return s end",
     "1000000", "12999987"},
    // A built-in call per pass: the colour of three channels.
    {"builtin_calls", "调用", "脚本开始 调用(n);\r\ns = 0;\r\ni = 0;\r\n当 (i < n) { c = 颜色(i % 256, 1, 2); s = s + c % 1000; i = i + 1; }\r\n结果(s);\r\n脚本结束;",
     "proc rgb {r g b} { return [expr {($r & 255) | ($g & 255) << 8 | ($b & 255) << 16}] }\n"
     "proc loop {n} { set s 0; for {set i 0} {$i < $n} {incr i} { set c [rgb [expr {$i % 256}] 1 2]; set s [expr {$s + $c % 1000}] }; return $s }",
     "function rgb(r, g, b) return (r & 255) | (g & 255) << 8 | (b & 255) << 16 end\n"
     "function loop(n) local s = 0; local i = 0; while i < n do local c = rgb(i % 256, 1, 2); s = s + c % 1000; i = i + 1 end; return s end",
     "100000", nullptr},
    // Text made and compared per pass.
    {"string_work", "文字", "脚本开始 文字(n);\r\ns = 0;\r\ni = 0;\r\n当 (i < n) { t = \"金块\" + (i % 10); 如果 (t == \"金块7\") { s = s + 1; } i = i + 1; }\r\n结果(s);\r\n脚本结束;",
     "proc loop {n} { set s 0; for {set i 0} {$i < $n} {incr i} { set t \"gold[expr {$i % 10}]\"; if {$t eq \"gold7\"} { incr s } }; return $s }",
     "function loop(n) local s = 0; local i = 0; while i < n do local t = \"gold\" .. (i % 10); if t == \"gold7\" then s = s + 1 end; i = i + 1 end; return s end",
     "100000", "10000"},
};

// Runs `program` through `interpreter` (a command reading a file) and reads
// back "<result> <microseconds>".
bool RunPeer(const std::string& interpreter, const std::string& program, std::string& result, double& seconds) {
  char path[] = "/tmp/script_bench_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return false;
  const bool written = write(fd, program.data(), program.size()) == ssize_t(program.size());
  close(fd);
  FILE* out = written ? popen((interpreter + " " + path + " 2>&1").c_str(), "r") : nullptr;
  char text[256] = {};
  const bool read = out != nullptr && fgets(text, sizeof text, out) != nullptr;
  if (out != nullptr) pclose(out);
  unlink(path);
  char value[128] = {};
  double micros = 0;
  if (!read || sscanf(text, "%127s %lf", value, &micros) != 2) return false;
  result = value;
  seconds = micros / 1e6;
  return true;
}

std::string TclProgram(const Loop& loop) {
  return std::string(loop.tcl) + "\nloop 1000\nset r 0\nset t [lindex [time {set r [loop " + loop.n +
         "]} 1] 0]\nputs \"$r $t\"\n";
}

std::string LuaProgram(const Loop& loop) {
  return std::string(loop.lua) + "\nloop(1000)\nlocal t0 = os.clock()\nlocal r = loop(" + loop.n +
         ")\nprint(string.format(\"%d %.0f\", r, (os.clock() - t0) * 1e6))\n";
}

void BM_ScriptLoop(benchmark::State& state) {
  const Loop& loop = kLoops[state.range(0)];
  state.SetLabel(loop.label);
  BenchInterpreter in;
  in.SetStatementBudget(UINT64_MAX);
  in.LoadScripts(TypedValue::FromText(loop.script));
  double own = 1e30;
  auto runOwn = [&] {
    const auto start = std::chrono::steady_clock::now();
    in.result.clear();
    in.RunScriptByName(loop.name, loop.n);
    own = std::min(own, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  };
  for (auto _ : state) runOwn();
  double tcl = 1e30, lua = 1e30;
  std::string tclResult, luaResult;
  // Ours runs in every round next to the peers, so that all three see the
  // same machine load.
  for (int round = 0; round < 3; ++round) {
    runOwn();
    double t = 0;
    if (!RunPeer("tclsh", TclProgram(loop), tclResult, t)) return state.SkipWithError("tclsh did not answer");
    tcl = std::min(tcl, t);
    if (!RunPeer("lua5.4", LuaProgram(loop), luaResult, t)) return state.SkipWithError("lua5.4 did not answer");
    lua = std::min(lua, t);
  }
  const std::string expected = loop.expected ? loop.expected : tclResult;
  if (in.result != expected || tclResult != expected || luaResult != expected) {
    const std::string why = "results differ: ours " + in.result + ", tcl " + tclResult + ", lua " + luaResult +
                            ", expected " + expected + " " + in.errors;
    return state.SkipWithError(why.c_str());
  }
  state.counters["ms"] = own * 1e3;
  state.counters["tcl_ms"] = tcl * 1e3;
  state.counters["lua_ms"] = lua * 1e3;
  state.counters["vs_tcl"] = tcl / own;
  state.counters["vs_lua"] = lua / own;
  state.counters["one_core"] = kPinned;
}
BENCHMARK(BM_ScriptLoop)->Arg(0)->Arg(1)->Arg(2)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
