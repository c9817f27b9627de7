/*
 * Takes in a compiled script's text and keeps the state of one run of it: parameter stack, locals
 * and error. Load decodes the text into a shared program and reads the name and parameter count
 * from its header; the copy constructor gives a new run that same program with fresh state. Names
 * are resolved through NameOf, which finds the program's slot, and a lookup falls back from the
 * local to the global to the name's own text.
 */
#include "engine/script/script_instance.h"

#include <climits>
#include <memory>
#include <utility>

#include "engine/script/script_text.h"
#include "platform/text.h"

namespace {

// What an instance runs before it is loaded: nothing.
const std::shared_ptr<const ScriptProgram>& NoProgram() {
  // Text() and the copy constructor use program_ without a null check, so even an unloaded
  // instance needs a real program.
  static const std::shared_ptr<const ScriptProgram> empty = std::make_shared<const ScriptProgram>();
  return empty;
}

}  // namespace

ScriptInstance::ScriptInstance() : program_(NoProgram()) {}

// program_ is declared before locals_, so it is already set when SlotCount() is asked. The id,
// caller and stack are not taken over.
ScriptInstance::ScriptInstance(const ScriptInstance& compiled)
    : DataBlock(),
      parameterCount_(compiled.parameterCount_),
      program_(compiled.program_),
      name_(compiled.name_),
      version_(compiled.version_),
      locals_(program_->SlotCount()),
      interpreter_(compiled.interpreter_) {}

bool ScriptInstance::Load(const TypedValue& code) {
  program_ = std::make_shared<const ScriptProgram>(code);
  version_ = 1.0;
  position_ = 0;
  index_ = 0;
  status_ = 0;
  depth_ = 0;
  stack_.clear();
  // The slots belong to the new program, so the locals can be sized only after it is in place.
  locals_.assign(program_->SlotCount(), Local());
  namedLocals_.clear();
  error_ = TypedValue();
  name_ = TypedValue();
  parameterCount_ = 0;
  std::string_view text = Text();
  // Positions are kept in the block stack as ints.
  if (text.size() > static_cast<size_t>(INT_MAX)) return false;
  size_t header = text.find("脚本开始");
  if (header == std::string_view::npos) return false;
  size_t used = 0;
  std::string error;
  size_t nameStart = header + std::string_view("脚本开始").size();
  TypedValue name = ReadFunctionName(text, nameStart, used, error);
  if (name.IsUnset()) {
    SetError(error);
    return false;
  }
  if (name.Length() == 0) {
    SetError("脚本名为空!");
    return false;
  }
  size_t open = text.find('(', nameStart + used);
  size_t close = open == std::string_view::npos ? open : text.find(')', open);
  if (close == std::string_view::npos) return false;
  int count = CountArguments(text.substr(open + 1, close - open - 1));
  // The count is kept in one byte: 300 would wrap to 44, so it stops at 255.
  parameterCount_ = static_cast<uint8_t>(count > 255 ? 255 : count);
  name_ = name;
  return true;
}

size_t ScriptInstance::PushValue(const TypedValue& value) {
  stack_.push_back(value);
  return stack_.size();
}

// Empty text pushes nothing, but a comma is followed by one more piece even at the end: "a,"
// pushes a and an empty value.
size_t ScriptInstance::PushValues(std::string_view text) {
  if (text.empty()) return stack_.size();
  size_t start = 0;
  for (;;) {
    size_t comma = FindOutsideQuotes(text, ',', start);
    bool last = comma == std::string_view::npos;
    std::string_view piece = text.substr(start, last ? std::string_view::npos : comma - start);
    while (!piece.empty() && IsBlank(piece.front())) piece.remove_prefix(1);
    if (!last) {
      while (!piece.empty() && IsBlank(piece.back())) piece.remove_suffix(1);
    }
    stack_.push_back(TypedValue::FromText(piece));
    if (last) break;
    start = comma + 1;
  }
  return stack_.size();
}

TypedValue ScriptInstance::PopValue() {
  if (stack_.empty()) return TypedValue();
  TypedValue value = std::move(stack_.back());
  stack_.pop_back();
  return value;
}

// PushValues is the way back. A value with a comma outside quotes returns as two values, and an
// empty stack as none.
TypedValue ScriptInstance::JoinStack() const {
  std::string joined;
  for (size_t i = 0; i < stack_.size(); ++i) {
    if (i > 0) joined += ',';
    joined += stack_[i].GetText();
  }
  return TypedValue::FromText(joined);
}

TypedValue ScriptInstance::GetStackValue(size_t index) const {
  return index < stack_.size() ? stack_[index] : TypedValue();
}

ScriptName ScriptInstance::NameOf(const TypedValue& name) const {
  return ScriptName{TypedValue::FromText(name.GetText()), program_->SlotOf(name.GetText())};
}

const TypedValue* ScriptInstance::FindNamedLocal(const ScriptName& name) const {
  auto it = namedLocals_.find(name.key.GetText());
  return it != namedLocals_.end() ? &it->second : nullptr;
}

// When no global matches, the reference is to the name's own key, so it lasts no longer than
// `name`.
const TypedValue& ScriptInstance::GlobalOrName(const ScriptName& name) const {
  if (interpreter_ != nullptr) {
    const ScriptVariables& globals = interpreter_->GetGlobals();
    auto global = globals.find(name.key);
    if (global != globals.end()) return global->second;
  }
  return name.key;
}

void ScriptInstance::SetNamedLocal(const ScriptName& name, TypedValue&& value) {
  namedLocals_[name.key.GetText()] = std::move(value);
}

// The value is copied out before the temporary ScriptName goes.
TypedValue ScriptInstance::GetValue(const TypedValue& name) const { return ValueOf(NameOf(name)); }

void ScriptInstance::SetLocal(const TypedValue& name, const TypedValue& value) { SetLocal(NameOf(name), value); }

int ScriptInstance::Fail(std::string text) {
  SetError(std::move(text));
  status_ = SCRIPT_ERROR;
  return status_;
}
