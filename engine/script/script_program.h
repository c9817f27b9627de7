#pragma once
// A flat script decoded once, when it is loaded: each statement's kind and
// operands (names as local slots, literals as values, the operator as a code),
// so that running it reads no text again. The text stays for error messages
// and for positions, which scripts see: a mark holds its position, a jump goes
// to the position a value holds. Statements are found by position; one at a
// position the load-time decoding did not reach is decoded when it runs.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/script/script_statements.h"
#include "engine/script/typed_value.h"

inline constexpr uint32_t kNoSlot = UINT32_MAX;
inline constexpr uint32_t kNoIndex = UINT32_MAX;
// How deep bodies nest in a run.
inline constexpr size_t kScriptBlockDepth = 12;

// A variable name as a statement reads it: its text as the key the language
// looks names up by, and its local slot (kNoSlot: looked up by name).
struct ScriptName {
  TypedValue key;
  uint32_t slot = kNoSlot;
};

// One value of a "传出" list: left empty, a quoted text, or a name whose
// local's value goes, else its own text.
struct PushItem {
  enum Kind : uint8_t { kEmpty, kQuoted, kName };
  Kind kind = kEmpty;
  ScriptName name;  // kQuoted: the text inside the quotes as key
};

enum class ScriptOperator : uint8_t {
  kAdd, kSubtract, kMultiply, kDivide, kRemainder, kGreater, kGreaterEqual, kLess, kEqual, kNotEqual,
  kLessEqual, kAnd, kOr, kBitAnd, kBitOr, kUnknown,
};

// A position found in the text the first time a statement needs it (the end
// of a skipped body, a loop's first test), kept from then on: looking for it
// when the script is loaded could read the text again for every statement.
struct LazyTarget {
  static constexpr int64_t kUnresolved = -2;
  static constexpr int64_t kNone = -1;  // the text ends first
  mutable int64_t position = kUnresolved;
  mutable uint32_t index = kNoIndex;
};

struct ScriptStatement {
  StatementKind kind = StatementKind::kUnknown;
  uint32_t start = 0;  // where reading the statement begins
  uint32_t after = 0;  // past its first word
  // Where the run goes on when the statement does not jump: past what it
  // reads, or where reading failed.
  uint32_t next = 0;
  uint32_t nextIndex = kNoIndex;
  // A push of two values followed by an operation and the receive of its
  // result into one name: the three can run as one step.
  // Such a push holds the operator in `op`, the receiving name in `name` and
  // where the three go on.
  bool startsOperation = false;
  bool operationFeedsPush = false;  // and a push, which drops the stack, follows them
  uint32_t operationNext = 0;
  uint32_t operationNextIndex = kNoIndex;
  // Reading the operands failed: the statement fails with this text. A
  // header's overlong name reads its text again when it runs (the error
  // quotes up to the next ';', which may lie far beyond the statement).
  bool failed = false;
  bool headerNameTooLong = false;
  std::string error;
  ScriptName name;    // the name or label read; "@name" of an indirect call without the '@'
  TypedValue value;   // a variable's value, a mark's position, a call's function, an operator's text
  double version = 0;
  bool indirect = false;  // a call through the value of `name`
  bool noLabel = false;   // a jump whose label could not be read: nothing happens
  // "传入" and header lists: the names in order; `emptyName` when a ','
  // without a name before it ends the list, which fails after the names.
  std::vector<ScriptName> names;
  bool emptyName = false;
  uint32_t listAt = 0;  // where the list begins: the position a failed receive stays at
  std::vector<PushItem> items;
  ScriptOperator op = ScriptOperator::kUnknown;
  LazyTarget target;
  // "跳出": the positions of the braces closing the blocks around it,
  // innermost first, at most as many as blocks can nest.
  mutable std::vector<uint32_t> closes;
  mutable bool closesFound = false;
};

class ScriptProgram {
 public:
  ScriptProgram() = default;
  // Decodes the statements read one after the other from the start.
  explicit ScriptProgram(const TypedValue& code);

  const TypedValue& Code() const { return code_; }
  std::string_view Text() const { return code_.GetText(); }
  size_t TextSize() const { return textSize_; }
  // The statement decoded at load that starts at `position`, else kNoIndex.
  uint32_t IndexAt(size_t position) const;
  const ScriptStatement& At(uint32_t index) const { return statements_[index]; }
  size_t Size() const { return statements_.size(); }
  // The statement at a position the load did not reach; its names take the
  // slots they have, the others are looked up by name.
  ScriptStatement DecodeAt(size_t position) const;

  uint32_t SlotOf(std::string_view name) const;
  size_t SlotCount() const { return slots_.size(); }

  // Body ends and loop starts, found once for a decoded statement.
  int64_t SkipTarget(const ScriptStatement& statement, bool opened) const;
  int64_t ForBeginTarget(const ScriptStatement& statement) const;
  const std::vector<uint32_t>& ClosingBraces(const ScriptStatement& statement) const;
  // The index of a target's position, found once.
  uint32_t TargetIndex(const LazyTarget& target) const;

  using Slots = std::unordered_map<std::string, uint32_t>;

 private:
  TypedValue code_;
  size_t textSize_ = 0;
  std::vector<ScriptStatement> statements_;
  Slots slots_;
};
