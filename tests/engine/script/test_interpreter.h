#pragma once
// An interpreter for tests: it records the toasts it would show, and offers
// two game functions: "记录" records the values passed to it, "挂起" suspends
// the caller until the test resumes it.

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/script/script_instance.h"
#include "engine/script/script_interpreter.h"

class TestInterpreter : public ScriptInterpreter {
 public:
  void ReportError(std::string_view text) override { errors.emplace_back(text); }
  int CallGameFunction(ScriptInstance* instance) override {
    if (instance->GetFunctionName() == "记录") {
      records.push_back(instance->JoinStack().GetText());
      instance->ClearStack();
      return SCRIPT_NEXT;
    }
    if (instance->GetFunctionName() == "挂起") {
      instance->ClearStack();
      waiting.push_back(instance);
      return SCRIPT_SUSPENDED;
    }
    return SCRIPT_NOT_HANDLED;
  }

  std::vector<std::string> errors;
  std::vector<std::string> records;
  std::vector<ScriptInstance*> waiting;
};

// Statements as the compiler writes them.
inline std::string Flat(std::initializer_list<const char*> statements) {
  std::string out;
  for (const char* s : statements) out += std::string("       ") + s + ";\r\n";
  return out;
}
