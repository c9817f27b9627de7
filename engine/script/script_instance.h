#pragma once
// One run of a script: a copy of a compiled script with its own position,
// parameter stack, local variables and block stack. Compiled scripts are
// instances too, loaded once and copied for every run. It is a data block
// so that the interpreter's messages can lend it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/data_block.h"
#include "engine/script/script_interpreter.h"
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
  static constexpr size_t kBlockDepth = 12;

  ScriptInstance() = default;
  // A copy for a new run: code, name, parameter count and the globals'
  // owner; the run's own state starts fresh.
  ScriptInstance(const ScriptInstance& compiled);
  ScriptInstance& operator=(const ScriptInstance&) = delete;

  // Stores the code and parses its header; false with the error text set.
  bool Load(const TypedValue& code);
  int ExecuteStatement();

  // --- parameter stack ---
  size_t PushValue(const TypedValue& value);
  // Commas outside quotes split; leading blanks of each piece are cut, and
  // trailing blanks of all but the last; quotes are kept.
  size_t PushValues(std::string_view text);
  TypedValue PopValue();
  TypedValue JoinStack() const;
  TypedValue GetStackValue(size_t index) const;
  void ClearStack() { stack_.clear(); }
  size_t GetStackSize() const { return stack_.size(); }

  // --- variables ---
  // The local, else the global, else the name itself as TV_STRING.
  TypedValue GetValue(const TypedValue& name) const;
  void SetLocal(const TypedValue& name, const TypedValue& value);

  TypedValue GetScriptName() const { return name_; }
  TypedValue GetErrorText() const { return error_; }
  TypedValue GetFunctionName() const { return function_; }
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
  std::string_view Text() const { return code_.GetText(); }
  // Statement handlers; each returns the status.
  int ReadVariable(bool global);
  int Receive();
  int ReceiveList(size_t listStart);
  int Push();
  int CallStatement();
  int Jump();
  int Mark();
  int Operate();
  int Header();
  int Version();
  int Match();
  int Branch();
  int Else();
  int BlockEnd();
  int LoopTest(bool isWhile);
  int Break();
  int OpenBlock(int entry);
  // Skips past the '}' that closes the body and the ';' after it: a branch's
  // body opens at the next '{', a loop's is `opened` already (the compiler
  // dropped its '{'). False when the text ends first.
  bool SkipBody(bool opened);
  // The code from the position on, as much as an error text quotes.
  std::string_view Rest() const;
  int Fail(std::string text);

  int parallel_ = 0;
  uint8_t parameterCount_ = 0;
  TypedValue code_;
  ScriptInstance* caller_ = nullptr;
  TypedValue name_;
  TypedValue error_;
  double version_ = 1.0;
  size_t position_ = 0;
  int status_ = 0;
  uint32_t id_ = 0;
  uint32_t awaitedId_ = 0;
  int declaredType_ = kDeclaredDefault;
  std::array<int, kBlockDepth> blocks_{};
  uint8_t depth_ = 0;
  TypedValue function_;
  std::vector<TypedValue> stack_;
  ScriptVariables locals_;
  ScriptInterpreter* interpreter_ = nullptr;  // owner of the globals
};
