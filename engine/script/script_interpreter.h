#pragma once
// The script engine of one game scene: it loads ".script" resources, compiles
// each script block into flat statements, keeps the compiled scripts by name
// and runs instances of them. It lives in the scene's world as an engine
// node, so suspended and parallel runs come back through its OnMessage.
// UI thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/engine_object.h"
#include "engine/script/typed_value.h"

class ScriptInstance;

enum ScriptMessageCode : uint32_t {
  MSG_SCRIPT_RESUME = 131,  // data: a waiting ScriptInstance, lent
  MSG_SCRIPT_RUN = 132,     // data: a ScriptInstance started in parallel, lent
};

enum ScriptFunctionGroup : uint8_t {
  kScriptCreateFunctions = 1,
  kScriptEntityFunctions = 2,
  kScriptResourceFunctions = 4,
};

// An entry of the expression compiler: -1 operand, 0 parentheses, separators
// and words that stand alone, 2 a two-operand operator, n a call with n arguments.
struct ExprToken {
  TypedValue token;
  int count = 0;
  bool negation = false;  // a '-' with no left operand: binds first, to the right
};

using ScriptVariables = std::map<TypedValue, TypedValue>;

class ScriptInterpreter : public EngineNode {
 public:
  ScriptInterpreter();
  ~ScriptInterpreter() override;

  // MSG_SCRIPT_RESUME and MSG_SCRIPT_RUN run their instance and keep the data (0).
  int OnMessage(EngineMessage* msg) override;

  // Drives an instance until it ends, is suspended or fails; the final status.
  // An instance that runs more statements than the budget without a wait is
  // ended with a line in the engine log (SCRIPT_ERROR): a script that never
  // waits must not stop the program.
  virtual int RunInstance(ScriptInstance* instance);
  static constexpr uint64_t kStatementBudget = 10'000'000;
  void SetStatementBudget(uint64_t statements) { statementBudget_ = statements; }
  // The built-in groups, the game's hook, then the loaded scripts.
  virtual int CallFunction(ScriptInstance* instance);
  // The game's override point: SCRIPT_NOT_HANDLED here.
  virtual int CallGameFunction(ScriptInstance* instance);
  // Shows the text as a toast in the game pane.
  virtual void ReportError(std::string_view text);
  // Reports the failure text of `code` (1, 10, 20, 30) and returns SCRIPT_ERROR.
  virtual int ReportCallError(ScriptInstance* instance, int code);

  // --- loading ---
  // The number of blocks taken, or -1 after the first block that fails.
  int LoadScripts(const TypedValue& text);
  size_t GetLoadedScriptCount() const { return compiled_.size(); }
  size_t GetRunningScriptCount() const { return running_.size(); }

  void EnableCreateFunctions() { groupFlags_ |= kScriptCreateFunctions; }
  void EnableEntityFunctions() { groupFlags_ |= kScriptEntityFunctions; }
  void EnableResourceFunctions() { groupFlags_ |= kScriptResourceFunctions; }
  uint8_t GetGroupFlags() const { return groupFlags_; }

  // --- compiling ---
  // The block as flat statements, or TV_UNSET after a reported error.
  TypedValue CompileScript(std::string_view block);
  // Flat statements of an expression ending with ';'; TV_UNSET when an
  // operator lacks operands or the expression overflows the work areas.
  TypedValue CompileExpression(std::string_view text);
  // Target '=' expression ';': the code, then the receive into the target;
  // TV_UNSET (reported) when the target cannot be read.
  TypedValue CompileAssignment(std::string_view text);

  // --- running ---
  // Starts a compiled script at once with the comma-separated arguments; the
  // final status, or SCRIPT_ERROR (reported) when no script has that name.
  int RunScriptByName(std::string_view name, std::string_view arguments);
  const ScriptVariables& GetGlobals() const { return globals_; }
  ScriptVariables& GetGlobals() { return globals_; }
  bool IsRunning(const ScriptInstance* instance) const;

 protected:
  // The core group, then the groups switched on, in the order of their
  // flags; the first status other than SCRIPT_NOT_HANDLED.
  virtual int CallBuiltin(ScriptInstance* instance);
  int CallCoreFunction(ScriptInstance* instance);
  int CallCreateFunction(ScriptInstance* instance);
  int CallEntityFunction(ScriptInstance* instance);
  int CallResourceFunction(ScriptInstance* instance);

 private:
  static constexpr size_t kOperatorSlots = 40;
  static constexpr size_t kOutputSlots = 60;
  static constexpr size_t kPendingSlots = 60;

  void PushOperator(const TypedValue& token, int count, bool negation = false);
  void PushToStack(const ExprToken& entry);
  void EmitToken(const ExprToken& entry);
  // The first of "缓存0".."缓存4" not pending; TV_UNSET when all five are.
  TypedValue NewTemp() const;
  bool PushPending(const TypedValue& value);

  // A new running instance copied from a compiled script.
  ScriptInstance* StartInstance(const ScriptInstance& compiled);
  void FinishInstance(ScriptInstance* instance);

  uint8_t groupFlags_ = 0;
  uint32_t instanceCounter_ = 0;
  std::map<TypedValue, std::unique_ptr<ScriptInstance>> compiled_;
  std::list<std::unique_ptr<ScriptInstance>> running_;
  uint64_t statementBudget_ = kStatementBudget;
  ScriptVariables globals_;

  // The expression compiler's work areas.
  std::array<ExprToken, kOperatorSlots> operators_;
  std::array<ExprToken, kOutputSlots> output_;
  std::array<TypedValue, kPendingSlots> pending_;
  size_t operatorCount_ = 0;
  size_t outputCount_ = 0;
  size_t pendingCount_ = 0;
  bool overflow_ = false;
};
