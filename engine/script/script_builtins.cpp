// The built-in groups in their order, and what they share.

#include "engine/script/script_builtins.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/engine_core.h"
#include "engine/core/entity.h"
#include "engine/script/script_instance.h"
#include "engine/script/script_interpreter.h"

// The first status other than SCRIPT_NOT_HANDLED ends the search, failures included, so a core
// name hides the same name in a later group. The core group needs no flag; the others are tried
// when their bit is set in groupFlags_.
int ScriptInterpreter::CallBuiltin(ScriptInstance* instance) {
  int status = CallCoreFunction(instance);
  if (status == SCRIPT_NOT_HANDLED && (groupFlags_ & kScriptCreateFunctions)) status = CallCreateFunction(instance);
  if (status == SCRIPT_NOT_HANDLED && (groupFlags_ & kScriptEntityFunctions)) status = CallEntityFunction(instance);
  if (status == SCRIPT_NOT_HANDLED && (groupFlags_ & kScriptResourceFunctions)) {
    status = CallResourceFunction(instance);
  }
  return status;
}

// Copies the stack, so a handler can clear it and push results while it still reads its arguments.
BuiltinArgs::BuiltinArgs(const ScriptInstance& instance)
    : values_(instance.GetStack().begin(), instance.GetStack().end()) {}

const std::string& BuiltinArgs::Text(size_t i) const {
  // Static, because the returned reference must stay valid after the call.
  static const std::string kNone;
  return i < Count() ? values_[i].GetText() : kNone;
}

int BuiltinArgs::Int(size_t i, int fallback) const { return i < Count() ? values_[i].ToInt() : fallback; }

int BuiltinArgs::Coordinate(size_t i, int fallback) const {
  // The fallback is clamped too; 5000000 becomes 1000000.
  return std::clamp(Int(i, fallback), -kScriptCoordinateLimit, kScriptCoordinateLimit);
}

double BuiltinArgs::Real(size_t i) const {
  const double value = i < Count() ? values_[i].ToReal() : 0.0;
  return std::isfinite(value) ? value : 0.0;
}

std::string BuiltinArgs::JoinFrom(size_t first) const {
  std::string joined;
  for (size_t i = first; i < Count(); ++i) {
    // For a, b, c a start at 1 gives "b,c"; a start past the end gives an empty text.
    if (i > first) joined += ',';
    joined += values_[i].GetText();
  }
  return joined;
}

int CallBuiltinFrom(std::span<const BuiltinEntry> group, ScriptInterpreter& interpreter, ScriptInstance& instance) {
  const TypedValue& name = instance.GetFunctionName();
  auto entry = std::find_if(group.begin(), group.end(), [&name](const BuiltinEntry& e) { return name == e.name; });
  if (entry == group.end()) return SCRIPT_NOT_HANDLED;
  // The handler's status is passed on unchanged, so a handler may itself answer
  // SCRIPT_NOT_HANDLED.
  return entry->handler(interpreter, instance, BuiltinArgs(instance));
}

Entity* FindScriptEntity(const ScriptInterpreter& interpreter, uint32_t id, int type) {
  EngineCore* world = interpreter.GetCore();
  Entity* entity = world != nullptr ? world->GetEntity(id) : nullptr;
  // The default type -1 skips the kind test, and an interpreter without a world finds nothing.
  if (entity == nullptr || (type >= 0 && entity->GetType() != type)) return nullptr;
  return entity;
}

int BoundedDelta(int value, int delta) {
  // The sum is taken in 64 bits, before it could overflow an int. From 999990 a delta of 50 is cut
  // at 1000000 and returns 10; a value already outside the range gets a change that brings it back
  // to the limit.
  const int64_t target = std::clamp<int64_t>(int64_t{value} + delta, -kScriptCoordinateLimit, kScriptCoordinateLimit);
  return static_cast<int>(target - value);
}
