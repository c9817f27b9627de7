/*
 * Compiles script blocks into instances kept by name and runs copies of them. RunScriptByName or
 * another script's call starts a run, and RunInstance drives it until it ends, suspends, waits or
 * fails. When a statement asks for a call, CallFunction tries the built-in functions, the game's
 * hook and then the loaded scripts, which leads back into RunInstance. Suspended and waiting runs
 * stay in running_ and can go on through OnMessage or when the script they await ends.
 */
#include "engine/script/script_interpreter.h"

#include <algorithm>
#include <string>

#include "engine/base/engine_log.h"
#include "engine/core/engine_core.h"
#include "engine/resource/resource_manager.h"
#include "engine/script/script_blocks.h"
#include "engine/script/script_instance.h"
#include "engine/script/toast_text.h"
#include "platform/text.h"

namespace {

// A script that calls itself serially would otherwise recurse until the
// stack runs out, and one that starts scripts in parallel in a loop would
// fill memory.
constexpr size_t kMaxCallDepth = 32;
constexpr size_t kMaxRunning = 256;

std::string WithNames(const char* pattern, const TypedValue& script, const TypedValue& function) {
  return platform::Format(pattern, static_cast<int>(script.Length()), script.GetText().data(),
                          static_cast<int>(function.Length()), function.GetText().data());
}

// A script without a caller has depth 0. CallFunction refuses a serial call at depth 31, so a
// chain holds at most 32 scripts.
size_t CallDepth(const ScriptInstance* instance) {
  size_t depth = 0;
  for (const ScriptInstance* caller = instance->GetCaller(); caller != nullptr; caller = caller->GetCaller()) {
    ++depth;
  }
  return depth;
}

}  // namespace

ScriptInterpreter::ScriptInterpreter() = default;

ScriptInterpreter::~ScriptInterpreter() {
  // The process's manager must not hand resources to an engine that is gone.
  ResourceManager& manager = ::GetResourceManager();
  if (manager.GetScriptEngine() == this) manager.SetScriptEngine(nullptr);
  // Queued resume and run messages lend the instances that go now.
  if (core != nullptr) {
    for (const auto& instance : running_) core->DropMessagesLending(instance.get());
  }
}

// The result counts blocks, so a second definition of a name is counted although compiled_ does
// not grow. After a failing block the scripts taken before it stay loaded.
int ScriptInterpreter::LoadScripts(const TypedValue& text) {
  size_t position = 0;
  int count = 0;
  for (;;) {
    TypedValue block = SplitScriptBlocks(text.GetText(), position);
    if (block.IsUnset()) return count;
    ++count;
    std::string body = block.GetText();
    StripScriptComments(body);
    TypedValue compiled = CompileScript(body);
    if (compiled.IsUnset()) return -1;
    auto script = std::make_unique<ScriptInstance>();
    script->SetInterpreter(this);
    if (!script->Load(compiled)) {
      ReportError(script->GetErrorText().GetText());
      return -1;
    }
    // The first definition of a name stays.
    TypedValue name = script->GetScriptName();
    compiled_.emplace(name, std::move(script));
  }
}

int ScriptInterpreter::OnMessage(EngineMessage* msg) {
  if (msg->code != MSG_SCRIPT_RESUME && msg->code != MSG_SCRIPT_RUN) return 1;
  // The lent instance may have ended while the message waited: it is
  // looked up among the running ones before it is touched.
  auto running = std::find_if(running_.begin(), running_.end(), [&msg](const std::unique_ptr<ScriptInstance>& p) {
    // The message holds a DataBlock pointer, so the instance is cast to that base before the
    // addresses are compared.
    return static_cast<const DataBlock*>(p.get()) == msg->data.Get();
  });
  if (running != running_.end()) RunInstance(running->get());
  return 0;
}

bool ScriptInterpreter::IsRunning(const ScriptInstance* instance) const {
  return std::any_of(running_.begin(), running_.end(),
                     [instance](const std::unique_ptr<ScriptInstance>& p) { return p.get() == instance; });
}

// The budget is counted from 0 in each call, so a resumed run has it in full and a called script
// does not use up its caller's. The instance may be destroyed on return, so anything needed from
// it later must be read beforehand.
int ScriptInterpreter::RunInstance(ScriptInstance* instance) {
  for (uint64_t statements = 0;;) {
    if (statements >= statementBudget_) {
      const TypedValue name = instance->GetScriptName();
      EngineLog("Script %.*s ran %llu statements without waiting and was ended",
                static_cast<int>(name.Length()), name.GetText().data(),
                static_cast<unsigned long long>(statementBudget_));
      FinishInstance(instance);
      return SCRIPT_ERROR;
    }
    int status = instance->ExecuteStatements(statementBudget_ - statements, statements);
    if (status == SCRIPT_NEXT) continue;
    if (status == SCRIPT_DONE) break;
    // SCRIPT_NEXT from a call passes the tests below, and the loop goes on with the next
    // statement.
    if (status == SCRIPT_CALL) status = CallFunction(instance);
    if (status == SCRIPT_SUSPENDED || status == SCRIPT_WAITING) return status;
    if (status == SCRIPT_ERROR) {
      ReportError(instance->GetErrorText().GetText());
      return SCRIPT_ERROR;
    }
  }
  ScriptInstance* caller = instance->GetCaller();
  // The caller may have ended since the call, so its address is looked up before it is used.
  if (caller != nullptr && !IsRunning(caller)) caller = nullptr;
  // What is left on the stack is the script's result; it and the id must be read before
  // FinishInstance destroys the instance. In a plain serial call the caller is still inside
  // CallFunction with no awaited id set, so it gets the values but is not run a second time.
  if (caller != nullptr) caller->PushValues(instance->JoinStack().GetText());
  bool callerWaits = caller != nullptr && caller->GetAwaitedId() == instance->GetId();
  FinishInstance(instance);
  if (callerWaits) {
    // Clearing this after the run could wipe a newly awaited id or touch a caller that has ended.
    caller->SetAwaitedId(0);
    RunInstance(caller);
  }
  return SCRIPT_DONE;
}

int ScriptInterpreter::CallGameFunction(ScriptInstance* /*instance*/) { return SCRIPT_NOT_HANDLED; }

// The order decides who gets a name: a loaded script is looked for only when neither the built-in
// functions nor the game's hook handles it.
int ScriptInterpreter::CallFunction(ScriptInstance* instance) {
  int status = CallBuiltin(instance);
  if (status != SCRIPT_NOT_HANDLED) return status;
  status = CallGameFunction(instance);
  if (status != SCRIPT_NOT_HANDLED) return status;

  auto script = compiled_.find(TypedValue::FromText(instance->GetFunctionName().GetText()));
  if (script == compiled_.end()) {
    instance->SetError(WithNames("<color=255>脚本<rgb=0,0,255;>%.*s<rgb=255,255,255>调用了一个不支持的函数<rgb=0,255,0>%.*s",
                                 instance->GetScriptName(), instance->GetFunctionName()));
    return SCRIPT_ERROR;
  }
  bool parallel = instance->GetParallelCount() > 0;
  if (running_.size() >= kMaxRunning || (!parallel && CallDepth(instance) + 1 >= kMaxCallDepth)) {
    return ReportCallError(instance, 10);
  }
  ScriptInstance* called = StartInstance(*script->second);
  // The arguments go over as text. The caller's stack is then cleared, so that the results pushed
  // by RunInstance do not land behind old arguments.
  called->PushValues(instance->JoinStack().GetText());
  instance->ClearStack();
  if (parallel) {
    // One parallel start is used up. No caller is set, so the started script hands no values back;
    // OnMessage runs it on MSG_SCRIPT_RUN.
    instance->SetParallelCount(instance->GetParallelCount() - 1);
    SendMessage(MSG_SCRIPT_RUN, MessageData::Lend(called), GetControlId(), 1);
    return SCRIPT_NEXT;
  }
  called->SetCaller(instance);
  // Read now, because RunInstance destroys a script that ends.
  uint32_t calledId = called->GetId();
  status = RunInstance(called);
  if (status == SCRIPT_ERROR) {
    // The called script's own failure was already shown or logged. This text belongs to the
    // caller, whose RunInstance shows it and fails in turn, so the failure passes up from script
    // to script.
    instance->SetError(platform::Format(
        "<color=255>调用脚本<rgb=0,0,255;>%.*s<rgb=255,255,255>失败,串行调用被打断!",
        static_cast<int>(script->first.Length()), script->first.GetText().data()));
    return SCRIPT_ERROR;
  }
  if (status == SCRIPT_SUSPENDED) {
    // RunInstance compares this id when the called script ends and then resumes the caller.
    instance->SetAwaitedId(calledId);
    instance->SetStatus(SCRIPT_SUSPENDED);
    return SCRIPT_SUSPENDED;
  }
  return SCRIPT_NEXT;
}

void ScriptInterpreter::ReportError(std::string_view text) {
  SendMessage(SC_SHOW_TOAST, MessageData::Own(std::make_unique<ToastTextBlock>(text)), 0, 0);
}

int ScriptInterpreter::ReportCallError(ScriptInstance* instance, int code) {
  const TypedValue script = instance->GetScriptName();
  const TypedValue function = instance->GetFunctionName();
  std::string text;
  switch (code) {
    case 1:
      text = WithNames("<color=255>脚本<rgb=0,0,255;>%.*s<rgb=255,255,255>调用函数<rgb=0,255,0>%.*s<rgb=255,255,255>参数不足!",
                       script, function);
      break;
    case 10:
      text = WithNames("<color=255>脚本<rgb=0,0,255;>%.*s<rgb=255,255,255>调用函数<rgb=0,255,0>%.*s<rgb=255,255,255>失败!",
                       script, function);
      break;
    case 20:
      text = WithNames(
          "<color=255>脚本<rgb=0,0,255;>%.*s<rgb=255,255,255>调用函数<rgb=0,255,0>%.*s<rgb=255,255,255>失败,参数不合法!",
          script, function);
      break;
    case 30:
      text = platform::Format("<color=255>调用脚本<rgb=0,0,255;>%.*s<rgb=255,255,255>失败,串行调用被打断!",
                              static_cast<int>(script.Length()), script.GetText().data());
      break;
    default:
      break;
  }
  // RunInstance shows the instance's error text once the call returns.
  instance->SetError(text);
  return SCRIPT_ERROR;
}

int ScriptInterpreter::RunScriptByName(std::string_view name, std::string_view arguments) {
  auto script = compiled_.find(TypedValue::FromText(name));
  if (script == compiled_.end()) {
    ReportError(platform::Format("<break;break;>   脚本运行错误,%.*s不存在!<break;break>", static_cast<int>(name.size()),
                                 name.data()));
    return SCRIPT_ERROR;
  }
  if (running_.size() >= kMaxRunning) return SCRIPT_ERROR;
  ScriptInstance* instance = StartInstance(*script->second);
  if (!arguments.empty()) instance->PushValues(arguments);
  return RunInstance(instance);
}

// running_ owns the instance and the returned pointer is valid until FinishInstance. The id
// counter is raised before use, so ids start at 1 and 0 can mean that no script is awaited.
ScriptInstance* ScriptInterpreter::StartInstance(const ScriptInstance& compiled) {
  auto instance = std::make_unique<ScriptInstance>(compiled);
  instance->SetInterpreter(this);
  instance->SetId(++instanceCounter_);
  running_.push_back(std::move(instance));
  return running_.back().get();
}

void ScriptInterpreter::FinishInstance(ScriptInstance* instance) {
  // The messages must go before the instance they point to; after this call the pointer is dead.
  if (core != nullptr) core->DropMessagesLending(instance);
  running_.remove_if([instance](const std::unique_ptr<ScriptInstance>& p) { return p.get() == instance; });
}
