#pragma once
// What the built-in function groups share: the call's arguments read from
// the calling instance's parameter stack, the failure codes, the lookup of a
// function by name and of the entities that functions act on.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/script/typed_value.h"

class Entity;
class ScriptInstance;
class ScriptInterpreter;

// ScriptInterpreter::ReportCallError codes of the built-ins.
enum BuiltinFailure : int {
  kTooFewArguments = 1,
  kCallFailed = 10,   // a missing entity, one of the wrong kind, a failed creation
  kBadArgument = 20,  // an unknown sub-word, a value out of range, a path outside its folder
};

// Positions, sizes, layers and their changes are held within this range, so
// that the entities' int arithmetic cannot overflow whatever a script asks.
inline constexpr int kScriptCoordinateLimit = 1000000;
// A canvas owns width x height x 4 bytes: a script gets no larger side.
inline constexpr int kScriptCanvasSideLimit = 4096;

// The arguments a0, a1, ... of one call, in push order.
class BuiltinArgs {
 public:
  explicit BuiltinArgs(const ScriptInstance& instance);

  size_t Count() const { return values_.size(); }
  // The text of argument i; empty past the end.
  const std::string& Text(size_t i) const;
  // ToInt of argument i, or `fallback` past the end.
  int Int(size_t i, int fallback = 0) const;
  // Int, held within ±kScriptCoordinateLimit.
  int Coordinate(size_t i, int fallback = 0) const;
  // ToReal of argument i; 0 for an infinite or undefined number.
  double Real(size_t i) const;
  uint32_t Id(size_t i) const { return static_cast<uint32_t>(Int(i)); }
  uint32_t Colour(size_t i, uint32_t fallback = 0) const {
    return i < Count() ? static_cast<uint32_t>(Int(i)) : fallback;
  }
  // The texts from argument `first` on, joined with ",".
  std::string JoinFrom(size_t first) const;

 private:
  std::vector<TypedValue> values_;
};

// One built-in: its name and what it does. The handler returns a status.
using BuiltinHandler = int (*)(ScriptInterpreter& interpreter, ScriptInstance& instance, const BuiltinArgs& args);
struct BuiltinEntry {
  std::string_view name;
  BuiltinHandler handler;
};

// The handler of the instance's function name compared byte-wise with the
// group's words; SCRIPT_NOT_HANDLED when none has that name.
int CallBuiltinFrom(std::span<const BuiltinEntry> group, ScriptInterpreter& interpreter, ScriptInstance& instance);

// The entity of the interpreter's world, of the given type unless `type` is
// negative; null when there is none or it is of another kind.
Entity* FindScriptEntity(const ScriptInterpreter& interpreter, uint32_t id, int type = -1);

// value + delta held within ±kScriptCoordinateLimit, as a change of value.
int BoundedDelta(int value, int delta);

// Group 2's words that draw: "贴图", "操作图片" and "操作平面".
int CallDrawingFunction(ScriptInterpreter& interpreter, ScriptInstance& instance);
