// The executor: one decoded statement at a time.

#include <climits>
#include <string>
#include <string_view>

#include "engine/script/script_instance.h"
#include "engine/script/script_statements.h"
#include "engine/script/script_text.h"
#include "platform/text.h"

namespace {

// Error texts quote the code that follows; a toast shows no more than this.
constexpr size_t kQuotedCode = 1024;
// No sane script builds a text this long; one that doubles a text in a loop
// would take the process's memory long before its statement budget ends it.
constexpr size_t kMaxOperatorText = size_t{1} << 20;

// Lives as long as the program, so that ItemValue can return a reference to it for an empty item.
const TypedValue kEmptyItem;

std::string Formatted(const char* pattern, std::string_view a) {
  // "%.*s" takes an int length before the pointer, which is needed because a string_view need not
  // end in a zero byte. The pattern must hold exactly one of them here, and two in the overload
  // below.
  return platform::Format(pattern, static_cast<int>(a.size()), a.data());
}

std::string Formatted(const char* pattern, std::string_view a, std::string_view b) {
  return platform::Format(pattern, static_cast<int>(a.size()), a.data(), static_cast<int>(b.size()), b.data());
}

uint8_t TypeOfDeclared(int declared) {
  switch (declared) {
    case kDeclaredInt:
      return TV_INT;
    case kDeclaredHandle:
      return TV_UNSIGNED;
    case kDeclaredReal:
      return TV_REAL;
    case kDeclaredString:
      return TV_STRING;
    default:
      // No declared type: Typed then goes by the form of each operand's text.
      return TV_UNSET;
  }
}

// Operation's answer into `out` when both texts are integers and the left
// operand is integer-like, from the integers alone.
inline void IntegerOperation(ScriptOperator op, int l, int r, uint8_t flag, TypedValue& out) {
  // Must give the same answers as Operation for integer operands, since Compute picks between the
  // two. The operands arrive as copies, so `out` may be the very value that one of them came from.
  switch (op) {
    case ScriptOperator::kAdd:
      // The arithmetic goes through helpers because plain int overflow, division by zero and
      // INT_MIN / -1 are undefined in C++.
      return out.SetInt(WrapAdd(l, r), flag);
    case ScriptOperator::kSubtract:
      return out.SetInt(WrapSubtract(l, r), flag);
    case ScriptOperator::kMultiply:
      return out.SetInt(WrapMultiply(l, r), flag);
    case ScriptOperator::kDivide:
      return out.SetInt(SafeDivide(l, r), flag);
    case ScriptOperator::kRemainder:
      return out.SetInt(SafeRemainder(l, r));
    case ScriptOperator::kGreater:
      return out.SetBool(l > r);
    case ScriptOperator::kGreaterEqual:
      return out.SetBool(l >= r);
    case ScriptOperator::kLess:
      return out.SetBool(l < r);
    case ScriptOperator::kEqual:
      return out.SetBool(l == r);
    case ScriptOperator::kNotEqual:
      return out.SetBool(l != r);
    case ScriptOperator::kLessEqual:
      return out.SetBool(l <= r);
    case ScriptOperator::kAnd:
      return out.SetBool(l != 0 && r != 0);
    case ScriptOperator::kOr:
      return out.SetBool(l != 0 || r != 0);
    case ScriptOperator::kBitAnd:
      return out.SetUnsigned(static_cast<uint32_t>(l) & static_cast<uint32_t>(r));
    case ScriptOperator::kBitOr:
      return out.SetUnsigned(static_cast<uint32_t>(l) | static_cast<uint32_t>(r));
    case ScriptOperator::kUnknown:
      break;
  }
}

// The value as the declared type (TV_UNSET: its text's) makes it: itself when
// it has that type already, else `copy` retyped.
const TypedValue& Typed(const TypedValue& value, uint8_t declared, TypedValue& copy) {
  // Avoids a copy when the type fits. Otherwise the returned reference is to `copy`, so the caller
  // must keep `copy` alive as long as it uses the result.
  uint8_t type = declared == TV_UNSET ? value.SniffedType() : declared;
  if (value.Type() == type) return value;
  copy = value;
  copy.SetType(type, value.Flag());
  return copy;
}

TypedValue Operation(ScriptOperator op, const TypedValue& l, const TypedValue& r) {
  switch (op) {
    case ScriptOperator::kAdd:
      return l + r;
    case ScriptOperator::kSubtract:
      return l - r;
    case ScriptOperator::kMultiply:
      return l * r;
    case ScriptOperator::kDivide:
      return l / r;
    case ScriptOperator::kRemainder:
      return TypedValue::FromInt(SafeRemainder(l.ToInt(), r.ToInt()));
    case ScriptOperator::kGreater:
      return TypedValue::FromBool(l.ToInt() > r.ToInt());
    case ScriptOperator::kGreaterEqual:
      return TypedValue::FromBool(l >= r);
    case ScriptOperator::kLess:
      return TypedValue::FromBool(l < r);
    case ScriptOperator::kEqual:
      return TypedValue::FromBool(l == r);
    case ScriptOperator::kNotEqual:
      return TypedValue::FromBool(l != r);
    case ScriptOperator::kLessEqual:
      return TypedValue::FromBool(l < r || l == r);
    case ScriptOperator::kAnd:
      return TypedValue::FromBool(l.ToBool() != 0 && r.ToBool() != 0);
    case ScriptOperator::kOr:
      return TypedValue::FromBool(l.ToBool() != 0 || r.ToBool() != 0);
    case ScriptOperator::kBitAnd:
      return TypedValue::FromUnsigned(static_cast<uint32_t>(l.ToInt()) & static_cast<uint32_t>(r.ToInt()));
    case ScriptOperator::kBitOr:
      return TypedValue::FromUnsigned(static_cast<uint32_t>(l.ToInt()) | static_cast<uint32_t>(r.ToInt()));
    case ScriptOperator::kUnknown:
      break;
  }
  // An unknown operator gives an unset value; Operate refuses such an operator before it gets this
  // far.
  return TypedValue();
}

}  // namespace

inline const ScriptStatement& ScriptInstance::StatementHere() {
  const ScriptProgram& program = *program_;
  // index_ is only a hint, so it counts only when the statement it names starts exactly at
  // position_. That saves the search in straight runs and prepared jumps.
  if (index_ < program.Size() && program.At(index_).start == position_) return program.At(index_);
  return FindStatement();
}

const ScriptStatement& ScriptInstance::FindStatement() {
  const ScriptProgram& program = *program_;
  index_ = program.IndexAt(position_);
  if (index_ != kNoIndex) return program.At(index_);
  // Only a jump to a position a script computed, or a body end between
  // the statements, lands here.
  decodedHere_ = program.DecodeAt(position_);
  // The reference is to the one decodedHere_ member, so it holds only until the next statement
  // that has to be decoded this way.
  return decodedHere_;
}

// Sets position and hint together. Callers that work out a position from the text pass kNoIndex,
// and StatementHere then searches for the statement.
void ScriptInstance::GoTo(size_t position, uint32_t indexHint) {
  position_ = position;
  index_ = indexHint;
}

// Runs until the budget is used up or a statement gives something other than SCRIPT_NEXT.
// `allowed` must be at least 1, since it is decremented before it is compared with zero. `ran` is
// added to, not reset.
int ScriptInstance::ExecuteStatements(uint64_t allowed, uint64_t& ran) {
  for (;;) {
    // Jumps may land past the end, so this is >=, and a position beyond the text simply finishes
    // the script.
    if (position_ >= program_->TextSize()) {
      ++ran;
      status_ = SCRIPT_DONE;
      return status_;
    }
    if (status_ == SCRIPT_WAITING || status_ == SCRIPT_DONE) {
      // A waiting or finished script runs nothing, but the visit still counts as one statement.
      ++ran;
      return status_;
    }
    status_ = SCRIPT_NEXT;
    const ScriptStatement& s = StatementHere();
    // A push, operation and receive in a row are run as one step but cost three. With a smaller
    // budget left they run one by one, so the count comes out the same either way.
    if (s.startsOperation && allowed >= 3) {
      // The stack it leaves is dropped at once when a push follows and may run.
      RunOperation(s, !(s.operationFeedsPush && allowed > 3));
      // With 5 allowed, one such step leaves 2, and the next three statements then start singly.
      ran += 3;
      allowed -= 3;
      if (status_ != SCRIPT_NEXT || allowed == 0) return status_;
      continue;
    }
    // Moves on before the statement runs, so that jumps, loops and branches can simply overwrite
    // the position. Error texts that quote from position_ therefore start after the statement.
    GoTo(s.next, s.nextIndex);
    int status = s.failed ? FailReading(s) : ExecuteStatement(s);
    ++ran;
    if (status != SCRIPT_NEXT || --allowed == 0) return status;
  }
}

int ScriptInstance::ExecuteStatement(const ScriptStatement& s) {
  switch (s.kind) {
    case StatementKind::kVariable:
      return ReadVariable(s, false);
    case StatementKind::kGlobalVariable:
      return ReadVariable(s, true);
    case StatementKind::kReceive:
      return ReceiveList(s);
    case StatementKind::kPush:
      return Push(s);
    case StatementKind::kCall:
      return CallStatement(s);
    case StatementKind::kJump:
      return Jump(s);
    case StatementKind::kMark:
      // A mark is kept as a local variable; Jump finds it by name and reads its value as a text
      // position.
      SetLocal(s.name, s.value);
      return status_;
    case StatementKind::kOperate:
      return Operate(s);
    case StatementKind::kHeader:
      return Header(s);
    case StatementKind::kEnd:
      status_ = 0;
      // The position goes back to the start of the text. The caller learns of the end from the
      // value returned below, not from status_.
      GoTo(0, 0);
      return SCRIPT_DONE;
    case StatementKind::kVersion:
      return Version(s);
    case StatementKind::kMatch:
      return Match(s);
    case StatementKind::kBranch:
      return Branch(s);
    case StatementKind::kElse:
      return Else(s);
    case StatementKind::kWhileStart:
      // The block's entry is the statement after this one, where the code of the condition begins;
      // BlockEnd returns there for each round.
      return OpenBlock(static_cast<int>(s.next), s.nextIndex);
    case StatementKind::kWhileTest:
      return LoopTest(s, true);
    case StatementKind::kBreak:
      return Break(s);
    case StatementKind::kForStart: {
      // The entry is the step code right after this statement, but the first round must not run
      // the step, so control goes on to the matching %ForBeGin%.
      if (OpenBlock(static_cast<int>(s.next), s.nextIndex) == SCRIPT_ERROR) return status_;
      GoTo(static_cast<size_t>(program_->ForBeginTarget(s)), program_->TargetIndex(s.target));
      return status_;
    }
    case StatementKind::kForBegin:
      // Only a landing place for the jump above; rounds that come from the step code pass through
      // it.
      return status_;
    case StatementKind::kForTest:
      return LoopTest(s, false);
    case StatementKind::kBlockOpen:
      // A failure stays right after the '{'.
      if (OpenBlock(0, kNoIndex) == SCRIPT_ERROR) GoTo(s.after, kNoIndex);
      return status_;
    case StatementKind::kBlockClose:
      return BlockEnd();
    case StatementKind::kParallel:
      ++parallel_;
      return status_;
    case StatementKind::kDeclareDefault:
      // The type stays set for the operations that follow, where Compute reads it, and not just
      // for the next statement.
      declaredType_ = kDeclaredDefault;
      return status_;
    case StatementKind::kDeclareInt:
      declaredType_ = kDeclaredInt;
      return status_;
    case StatementKind::kDeclareReal:
      declaredType_ = kDeclaredReal;
      return status_;
    case StatementKind::kDeclareString:
      declaredType_ = kDeclaredString;
      return status_;
    case StatementKind::kDeclareHandle:
      declaredType_ = kDeclaredHandle;
      return status_;
    case StatementKind::kUnknown:
      break;  // a stray ';' or an overlong word: the unknown words failed reading
  }
  return status_;
}

int ScriptInstance::FailReading(const ScriptStatement& s) {
  if (!s.headerNameTooLong) return Fail(s.error);
  // Read again: the error quotes the text up to the next ';'.
  std::string error;
  size_t used = 0;
  // Called for its error text alone; the name it returns is not used.
  ReadFunctionName(Text(), s.after, used, error);
  return Fail(error);
}

int ScriptInstance::ReadVariable(const ScriptStatement& s, bool global) {
  if (!global) {
    // A local may be declared again and takes the new value, unlike a global.
    SetLocal(s.name, s.value);
    return status_;
  }
  std::string_view name = s.name.key.GetText();
  if (interpreter_ == nullptr) return Fail(Formatted("脚本%.*s全局变量%.*s重复定义!", name_.GetText(), name));
  ScriptVariables& globals = interpreter_->GetGlobals();
  // emplace leaves an existing entry alone, so a second declaration fails and the first value
  // stays.
  if (!globals.emplace(s.name.key, s.value).second) {
    return Fail(Formatted("脚本%.*s全局变量%.*s重复定义!", name_.GetText(), name));
  }
  return status_;
}

// Copies stack values to names by place and leaves the stack as it is, which Else relies on to
// find the last condition. Extra values are ignored. With three names and two values, the first
// two names are set before the call fails.
int ScriptInstance::ReceiveList(const ScriptStatement& s) {
  // A failure stays where the list begins.
  for (size_t index = 0; index < s.names.size(); ++index) {
    if (index >= stack_.size()) {
      // The position had already moved to the next statement, so it is put back by hand.
      GoTo(s.listAt, kNoIndex);
      return Fail(Formatted("%.*s:GetParamValue错误,传入参数不足!", name_.GetText()));
    }
    SetLocal(s.names[index], stack_[index]);
  }
  if (s.emptyName) {
    GoTo(s.listAt, kNoIndex);
    return Fail("传入：接受参数名不能为空!");
  }
  return status_;
}

// Replaces the whole stack. The items come from the statement and the locals, not from the stack,
// so clearing it first loses nothing they need.
int ScriptInstance::Push(const ScriptStatement& s) {
  stack_.clear();
  for (const PushItem& item : s.items) stack_.push_back(ItemValue(item));
  return status_;
}

int ScriptInstance::CallStatement(const ScriptStatement& s) {
  if (s.indirect) {
    // The name of the function is itself held in a variable here; otherwise it was read with the
    // statement.
    function_.AssignText(ValueOf(s.name).GetText());
  } else {
    function_ = s.value;
  }
  // Nothing is called here: function_ and this status tell the caller what to run, and the stack
  // holds the arguments.
  status_ = SCRIPT_CALL;
  return status_;
}

int ScriptInstance::Jump(const ScriptStatement& s) {
  if (s.noLabel) return status_;
  const TypedValue* target = FindLocal(s.name);
  // An unknown label is no error; the script goes on with the next statement.
  if (target == nullptr) return status_;
  // The target may lie in other braces, so all open blocks are forgotten. Jumping out of a loop
  // thus leaves no entry that a later '}' could return to.
  depth_ = 0;
  int to = target->ToInt();
  // A negative target becomes the end of the text, which finishes the script on the next round.
  GoTo(to < 0 ? Text().size() : static_cast<size_t>(to), kNoIndex);
  return status_;
}

int ScriptInstance::Operate(const ScriptStatement& s) {
  if (stack_.size() < 2) return Fail(Formatted("运算传入参数不能小于2,%.*s", Rest(s.after)));
  if (s.op == ScriptOperator::kUnknown) return Fail(Formatted("无法匹配的运算操作符%.*s!", s.value.GetText()));
  // The result is written over the left operand. Both ways through Compute allow this: one works
  // on copied integers, the other builds a separate value before assigning it.
  Compute(s.op, stack_[0], stack_[1], stack_[0]);
  // Only the result stays on the stack, whatever was pushed beyond the two operands.
  stack_.resize(1);
  return CheckResultLength(stack_[0]);
}

int ScriptInstance::CheckResultLength(const TypedValue& result) {
  // The text is already built when it is measured, so this stops growth from one operation to the
  // next. 1 << 20 is 1048576 bytes: a one-byte text doubled in a loop gets there after 20 rounds.
  if (result.TextFitsIn(kMaxOperatorText)) return status_;
  return Fail(platform::Format("An operation made a text of more than %zu bytes", kMaxOperatorText));
}

inline void ScriptInstance::Compute(ScriptOperator op, const TypedValue& a, const TypedValue& b,
                                    TypedValue& out) const {
  // A declared real or string type keeps the operands off the integer path, even if both texts
  // look like integers: "1" and "2" declared as strings must be added as strings.
  uint8_t type = TypeOfDeclared(declaredType_);
  int l = 0;
  int r = 0;
  // Integers typed as integers, by the declaration or by their texts.
  if ((type == TV_UNSET || type == TV_INT || type == TV_UNSIGNED) && a.KnownInt(l) && b.KnownInt(r)) {
    IntegerOperation(op, l, r, a.Flag(), out);
    return;
  }
  out = ComputeTyped(op, a, b, type);
}

TypedValue ScriptInstance::ComputeTyped(ScriptOperator op, const TypedValue& a, const TypedValue& b,
                                        uint8_t type) const {
  // Typed may return references to these, so they have to outlive the call to Operation.
  TypedValue copyL;
  TypedValue copyR;
  return Operation(op, Typed(a, type, copyL), Typed(b, type, copyR));
}

// Returns a reference to avoid copying long texts. It may point into the locals, so callers use or
// copy it at once.
inline const TypedValue& ScriptInstance::ItemValue(const PushItem& item) {
  switch (item.kind) {
    case PushItem::kEmpty:
      return kEmptyItem;
    case PushItem::kQuoted:
      return item.name.key;
    case PushItem::kName:
      break;
  }
  // Locals only: a global's name goes as its text.
  TypedValue* local = FindLocal(item.name);
  // A name that is no local stands for its own text, so unquoted words and numbers can be pushed
  // as they are.
  if (local == nullptr) return item.name.key;
  local->LearnForm();  // once for the value, not for every copy that is pushed
  return *local;
}

// Does the work of Push, Operate and ReceiveList without passing the operands through the stack.
// It reads items 0 and 1, so it may only be used on a push whose startsOperation is set.
void ScriptInstance::RunOperation(const ScriptStatement& push, bool keepStack) {
  const TypedValue& l = ItemValue(push.items[0]);
  const TypedValue& r = ItemValue(push.items[1]);
  // As the three leave it: the result in the receiving name and on the stack.
  TypedValue& result = LocalFor(push.name);
  Compute(push.op, l, r, result);
  // On failure the position is not moved, so it stays at the push that began the operation.
  if (CheckResultLength(result) == SCRIPT_ERROR) return;
  if (keepStack) {
    // The one-by-one way leaves just the result on the stack, and a later Else or receive may read
    // it.
    stack_.resize(1);
    stack_[0] = result;
  }
  // Goes past all three statements at once.
  GoTo(push.operationNext, push.operationNextIndex);
}

int ScriptInstance::Header(const ScriptStatement& s) {
  // The name is set first, because a failure in receiving the parameters quotes it.
  name_ = s.value;
  return ReceiveList(s);
}

int ScriptInstance::Version(const ScriptStatement& s) {
  // Version 1.0 itself is accepted; only a higher one is refused.
  if (s.version > 1.0) return Fail("脚本版本号过高,请换用更高级的脚本解释器!");
  version_ = s.version;
  return status_;
}

int ScriptInstance::Match(const ScriptStatement& s) {
  const TypedValue& value = ValueOf(s.name);
  if (value.IsUnset()) return Fail("匹配语句不能匹配空.");
  std::string_view text = Text();
  constexpr std::string_view kEnd = "匹配完毕";
  // The first end phrase after this statement bounds the search, so a match nested in another
  // would end the outer search early.
  size_t end = text.find(kEnd, position_);
  if (end == std::string_view::npos) return Fail("匹配错误，没有正确的结束语.");
  size_t endOfEnd = end + kEnd.size();
  // The label statement itself: "标记 <value>" followed by its ';' or a
  // blank, so that label 1 does not match label 10.
  std::string label = "标记 " + value.GetText();
  // Tries each place where the label text occurs before the end phrase, moving on by one byte
  // after a rejected one. With the value 1, "标记 10" is rejected by its '0'.
  for (size_t at = text.find(label, position_); at != std::string_view::npos && at < endOfEnd;
       at = text.find(label, at + 1)) {
    size_t after = at + label.size();
    if (after < text.size() && text[after] != ';' && !IsBlank(text[after])) continue;
    size_t semicolon = FindOutsideQuotes(text, ';', after);
    // Continues after the label statement, with no index because the position was found by text
    // search.
    GoTo(semicolon == std::string_view::npos ? text.size() : semicolon + 1, kNoIndex);
    return status_;
  }
  // No label matched: go on behind the end phrase and the one character after it. If that is past
  // the text, the script finishes.
  GoTo(endOfEnd + 1, kNoIndex);
  return status_;
}

// `opened` says whether the body's '{' has been passed already: true for loops, whose start
// statement stands for it, false for branches. On false the position is unchanged, so callers can
// quote the code from there.
bool ScriptInstance::SkipBody(const ScriptStatement& s, bool opened) {
  int64_t target = program_->SkipTarget(s, opened);
  if (target < 0) return false;
  GoTo(static_cast<size_t>(target), program_->TargetIndex(s.target));
  return true;
}

std::string_view ScriptInstance::Rest(size_t from) const {
  // substr throws for a start beyond the end, so `from` is limited to the text size first.
  return platform::GbkCut(Text().substr(from < Text().size() ? from : Text().size()), kQuotedCode);
}

int ScriptInstance::Branch(const ScriptStatement& s) {
  // A true condition just goes on into the body, whose '{' opens a plain block.
  if (ValueOf(s.name).ToBool() != 0) return status_;
  if (!SkipBody(s, false)) return Fail(Formatted("条件句括号匹配错误!%.*s", Rest(position_)));
  return status_;
}

int ScriptInstance::Else(const ScriptStatement& s) {
  if (stack_.empty()) return Fail(Formatted("Else语法错误，缺乏前置条件%.*s", Rest(position_)));
  // The top of the stack tells whether an earlier body ran. A body that ran left TRUE there when
  // it closed, so this one is skipped; after a false condition the condition's own value is still
  // there, and this body runs.
  if (PopValue().ToBool() == 0) return status_;
  if (!SkipBody(s, false)) return Fail(Formatted("条件句Else括号匹配错误!%.*s", Rest(position_)));
  return status_;
}

int ScriptInstance::BlockEnd() {
  if (depth_ == 0) return Fail("右括号匹配错误!少了一个左括号,大哥!");
  int top = blocks_[depth_ - 1];
  if (top != 0) {
    // A loop goes back to its entry and stays open; LoopTest takes it off the stack when the
    // condition fails.
    GoTo(static_cast<size_t>(top), blockIndexes_[depth_ - 1]);
    return status_;
  }
  stack_.clear();
  // Tells a following Else that this body was run.
  stack_.push_back(TypedValue::FromText("TRUE"));
  --depth_;
  return status_;
}

int ScriptInstance::LoopTest(const ScriptStatement& s, bool isWhile) {
  if (ValueOf(s.name).ToBool() != 0) return status_;
  if (!SkipBody(s, true)) {
    return Fail(Formatted(isWhile ? "While条件句括号匹配错误!%.*s" : "条件句括号匹配错误!%.*s", Rest(position_)));
  }
  // The skip passes the closing '}', so BlockEnd never sees it and the loop's block is removed
  // here. After a Jump into a loop there may be none to remove.
  if (depth_ > 0) --depth_;
  return status_;
}

int ScriptInstance::Break(const ScriptStatement& s) {
  // Outside any block the statement has no effect.
  if (depth_ == 0) return status_;
  // Each closing brace ends the block on top of the stack, up to a loop's.
  const std::vector<uint32_t>& closes = program_->ClosingBraces(s);
  for (size_t k = 0; k < closes.size() && depth_ > 0; ++k) {
    // A nonzero entry marks a loop. For a break in a condition inside a loop with entries 40 and
    // 0, the first brace drops the 0, the second drops the 40, and the script goes on after that
    // second brace.
    if (blocks_[--depth_] != 0) {
      GoTo(closes[k] + size_t{1}, kNoIndex);
      return status_;
    }
  }
  return Fail(Formatted("跳出失败!%.*s", Rest(position_)));
}

int ScriptInstance::OpenBlock(int entry, uint32_t entryIndex) {
  // Tested before the write, so depth_ never passes kBlockDepth; it is both the number of open
  // blocks and the next free place.
  if (depth_ >= kBlockDepth) return Fail("段落嵌套过多!");
  blockIndexes_[depth_] = entryIndex;
  // An entry of 0 means a plain block. Loops pass the position after their start statement, which
  // is above 0, so the two cannot be confused.
  blocks_[depth_++] = entry;
  return status_;
}
