#pragma once
// One run of a script: a compiled script's decoded statements, shared, with
// its own position, parameter stack, local variables and block stack.
// Compiled scripts are instances too, loaded once and copied for every run. It is a data block
// so that the interpreter's messages can lend it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/data_block.h"
#include "engine/script/script_interpreter.h"
#include "engine/script/script_program.h"
#include "engine/script/typed_value.h"

enum ScriptStatus : int {
  SCRIPT_DONE = 10000,
  SCRIPT_NEXT = 10500,
  SCRIPT_SUSPENDED = 11000,
  SCRIPT_CALL = 12000,
  SCRIPT_ERROR = 13000,
  SCRIPT_WAITING = 14000,
  SCRIPT_NOT_HANDLED = 15000,
};

// The type later operations compute in ("默认类型", "整数", "句柄", "小数", "字符").
enum ScriptDeclaredType : int {
  kDeclaredDefault = 0,
  kDeclaredInt = 1,
  kDeclaredHandle = 2,
  kDeclaredReal = 3,
  kDeclaredString = 4,
};

class ScriptInstance : public DataBlock {
 public:
  static constexpr size_t kBlockDepth = kScriptBlockDepth;

  ScriptInstance();
  // A copy for a new run: code, name, parameter count and the globals'
  // owner; the run's own state starts fresh.
  ScriptInstance(const ScriptInstance& compiled);
  ScriptInstance& operator=(const ScriptInstance&) = delete;

  // Stores and decodes the code and parses its header; false with the error
  // text set.
  bool Load(const TypedValue& code);
  // Runs statements until one ends with a status other than SCRIPT_NEXT, or
  // `allowed` of them ran (SCRIPT_NEXT then); adds how many ran to `ran`. A
  // push of two values, an operation on them and the receive of its result
  // run as one step when all three are allowed.
  int ExecuteStatements(uint64_t allowed, uint64_t& ran);

  // --- parameter stack ---
  size_t PushValue(const TypedValue& value);
  // Commas outside quotes split; leading blanks of each piece are cut, and
  // trailing blanks of all but the last; quotes are kept.
  size_t PushValues(std::string_view text);
  TypedValue PopValue();
  TypedValue JoinStack() const;
  TypedValue GetStackValue(size_t index) const;
  const std::vector<TypedValue>& GetStack() const { return stack_; }
  void ClearStack() { stack_.clear(); }
  size_t GetStackSize() const { return stack_.size(); }

  // --- variables ---
  // The local, else the global, else the name itself as TV_STRING.
  TypedValue GetValue(const TypedValue& name) const;
  void SetLocal(const TypedValue& name, const TypedValue& value);

  TypedValue GetScriptName() const { return name_; }
  TypedValue GetErrorText() const { return error_; }
  const TypedValue& GetFunctionName() const { return function_; }
  uint8_t GetParameterCount() const { return parameterCount_; }
  void SetStatus(int status) { status_ = status; }

  void SetInterpreter(ScriptInterpreter* interpreter) { interpreter_ = interpreter; }
  uint32_t GetId() const { return id_; }
  void SetId(uint32_t id) { id_ = id; }
  uint32_t GetAwaitedId() const { return awaitedId_; }
  void SetAwaitedId(uint32_t id) { awaitedId_ = id; }
  ScriptInstance* GetCaller() const { return caller_; }
  void SetCaller(ScriptInstance* caller) { caller_ = caller; }
  int GetParallelCount() const { return parallel_; }
  void SetParallelCount(int count) { parallel_ = count; }
  void SetError(std::string text) { error_.AssignText(text); }

 private:
  // A local variable: set once a statement or SetLocal gave it a value.
  struct Local {
    TypedValue value;
    bool set = false;
  };

  std::string_view Text() const { return program_->Text(); }
  // The statement at the position: the decoded one, or one decoded now.
  const ScriptStatement& StatementHere();
  const ScriptStatement& FindStatement();
  void GoTo(size_t position, uint32_t indexHint);
  // Runs the statement the position has moved past.
  int ExecuteStatement(const ScriptStatement& s);
  // The push at `index`, the operation and the receive after it.
  void RunOperation(const ScriptStatement& push, bool keepStack);
  // Statement handlers; each returns the status.
  int FailReading(const ScriptStatement& s);
  int ReadVariable(const ScriptStatement& s, bool global);
  int ReceiveList(const ScriptStatement& s);
  int Push(const ScriptStatement& s);
  int CallStatement(const ScriptStatement& s);
  int Jump(const ScriptStatement& s);
  int Operate(const ScriptStatement& s);
  // Fails the instance when an operation's text result is past the limit.
  int CheckResultLength(const TypedValue& result);
  // The operator applied to both values, typed as the declared type says,
  // into `out`, which may be one of them.
  void Compute(ScriptOperator op, const TypedValue& a, const TypedValue& b, TypedValue& out) const;
  TypedValue ComputeTyped(ScriptOperator op, const TypedValue& a, const TypedValue& b, uint8_t type) const;
  const TypedValue& ItemValue(const PushItem& item);
  int Header(const ScriptStatement& s);
  int Version(const ScriptStatement& s);
  int Match(const ScriptStatement& s);
  int Branch(const ScriptStatement& s);
  int Else(const ScriptStatement& s);
  int BlockEnd();
  int LoopTest(const ScriptStatement& s, bool isWhile);
  int Break(const ScriptStatement& s);
  int OpenBlock(int entry, uint32_t entryIndex);
  // Goes to the end of the body a statement skips; false when the text ends first.
  bool SkipBody(const ScriptStatement& s, bool opened);
  // The code from `from` on, as much as an error text quotes.
  std::string_view Rest(size_t from) const;
  int Fail(std::string text);

  // --- variables ---
  ScriptName NameOf(const TypedValue& name) const;
  const TypedValue* FindLocal(const ScriptName& name) const {
    if (name.slot == kNoSlot) return FindNamedLocal(name);
    const Local& local = locals_[name.slot];
    return local.set ? &local.value : nullptr;
  }
  TypedValue* FindLocal(const ScriptName& name) {
    return const_cast<TypedValue*>(static_cast<const ScriptInstance*>(this)->FindLocal(name));
  }
  const TypedValue* FindNamedLocal(const ScriptName& name) const;
  // The local, else the global, else the name's own text.
  const TypedValue& ValueOf(const ScriptName& name) const {
    if (const TypedValue* local = FindLocal(name)) return *local;
    return GlobalOrName(name);
  }
  const TypedValue& GlobalOrName(const ScriptName& name) const;
  void SetLocal(const ScriptName& name, const TypedValue& value) { SetLocal(name, TypedValue(value)); }
  void SetLocal(const ScriptName& name, TypedValue&& value) {
    if (name.slot == kNoSlot) return SetNamedLocal(name, std::move(value));
    Local& local = locals_[name.slot];
    local.value = std::move(value);
    local.set = true;
  }
  void SetNamedLocal(const ScriptName& name, TypedValue&& value);
  // The local's value to be overwritten, set from now on.
  TypedValue& LocalFor(const ScriptName& name) {
    if (name.slot == kNoSlot) return namedLocals_[name.key.GetText()];
    Local& local = locals_[name.slot];
    local.set = true;
    return local.value;
  }

  int parallel_ = 0;
  uint8_t parameterCount_ = 0;
  std::shared_ptr<const ScriptProgram> program_;
  ScriptInstance* caller_ = nullptr;
  TypedValue name_;
  TypedValue error_;
  double version_ = 1.0;
  size_t position_ = 0;
  uint32_t index_ = 0;  // the statement at position_, when it is a decoded one
  int status_ = 0;
  uint32_t id_ = 0;
  uint32_t awaitedId_ = 0;
  int declaredType_ = kDeclaredDefault;
  std::array<int, kBlockDepth> blocks_{};
  std::array<uint32_t, kBlockDepth> blockIndexes_{};  // the statements at the loop entries in blocks_
  uint8_t depth_ = 0;
  TypedValue function_;
  std::vector<TypedValue> stack_;
  std::vector<Local> locals_;                                   // by the program's slots
  std::map<std::string, TypedValue, std::less<>> namedLocals_;  // names the program has no slot for
  ScriptStatement decodedHere_;  // a statement at a position no load-time decoding reached
  ScriptInterpreter* interpreter_ = nullptr;  // owner of the globals
};
