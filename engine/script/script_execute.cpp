// The executor: one flat statement at a time.

#include <climits>
#include <string>
#include <string_view>

#include "engine/base/text_helpers.h"
#include "engine/script/script_instance.h"
#include "engine/script/script_statements.h"
#include "engine/script/script_text.h"
#include "platform/text.h"

namespace {

// Error texts quote the code that follows; a toast shows no more than this.
constexpr size_t kQuotedCode = 1024;

std::string Formatted(const char* pattern, std::string_view a) {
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
      return TV_UNSET;
  }
}

// +1 where a body opens, -1 where one closes, 0 elsewhere (the caller skips
// quoted text). A loop's body has no '{' of its own (the compiler dropped
// it), so its marker statement opens it instead; without that, a loop nested
// in a skipped body would close the body early.
int BraceAt(std::string_view text, size_t at) {
  char c = text[at];
  if (c == '{') return 1;
  if (c == '}') return -1;
  if (c != '%') return 0;
  std::string_view rest = text.substr(at);
  return rest.starts_with("%WhileStart%") || rest.starts_with("%ForStart%") ? 1 : 0;
}

// The next body brace outside quotes at or after `from` (npos when none), with
// its sign in `brace`. `from` must lie outside quotes.
size_t NextBrace(std::string_view text, size_t from, int* brace) {
  bool quoted = false;
  for (size_t at = from; at < text.size(); ++at) {
    if (text[at] == '"') {
      quoted = !quoted;
      continue;
    }
    if (quoted) continue;
    *brace = BraceAt(text, at);
    if (*brace != 0) return at;
  }
  return std::string_view::npos;
}

}  // namespace

int ScriptInstance::ExecuteStatement() {
  std::string_view text = Text();
  if (position_ >= text.size()) {
    status_ = SCRIPT_DONE;
    return status_;
  }
  if (status_ == SCRIPT_WAITING || status_ == SCRIPT_DONE) return status_;
  status_ = SCRIPT_NEXT;
  size_t used = 0;
  TypedValue word = ReadWord(text, position_, used);
  position_ += used;
  std::string_view w = word.IsUnset() ? std::string_view() : std::string_view(word.GetText());

  switch (StatementKindOf(w)) {
    case StatementKind::kVariable:
      return ReadVariable(false);
    case StatementKind::kGlobalVariable:
      return ReadVariable(true);
    case StatementKind::kReceive:
      return Receive();
    case StatementKind::kPush:
      return Push();
    case StatementKind::kCall:
      return CallStatement();
    case StatementKind::kJump:
      return Jump();
    case StatementKind::kMark:
      return Mark();
    case StatementKind::kOperate:
      return Operate();
    case StatementKind::kHeader:
      return Header();
    case StatementKind::kEnd:
      status_ = 0;
      position_ = 0;
      return SCRIPT_DONE;
    case StatementKind::kVersion:
      return Version();
    case StatementKind::kMatch:
      return Match();
    case StatementKind::kBranch:
      return Branch();
    case StatementKind::kElse:
      return Else();
    case StatementKind::kWhileStart:
      return OpenBlock(static_cast<int>(position_));
    case StatementKind::kWhileTest:
      return LoopTest(true);
    case StatementKind::kBreak:
      return Break();
    case StatementKind::kForStart: {
      if (OpenBlock(static_cast<int>(position_)) == SCRIPT_ERROR) return status_;
      // The step is skipped the first time round.
      size_t begin = text.find("%ForBeGin%", position_);
      position_ = begin == std::string_view::npos ? text.size() : begin + std::string_view("%ForBeGin%").size();
      return status_;
    }
    case StatementKind::kForBegin:
      return status_;
    case StatementKind::kForTest:
      return LoopTest(false);
    case StatementKind::kBlockOpen: {
      if (OpenBlock(0) == SCRIPT_ERROR) return status_;
      size_t semicolon = FindOutsideQuotes(text, ';', position_);
      position_ = semicolon == std::string_view::npos ? text.size() : semicolon + 1;
      return status_;
    }
    case StatementKind::kBlockClose:
      return BlockEnd();
    case StatementKind::kParallel:
      ++parallel_;
      return status_;
    case StatementKind::kDeclareDefault:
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
      break;
  }
  if (w.empty()) {
    // A stray ';' or a word too long to be a statement: move on.
    if (used == 0) ++position_;
    return status_;
  }
  return Fail(Formatted("脚本调用了一个无法识别的符号:%.*s!", w));
}

int ScriptInstance::ReadVariable(bool global) {
  std::string error;
  size_t used = 0;
  TypedValue name = ReadPrefix(Text(), position_, used, error);
  position_ += used;
  if (name.IsUnset()) return Fail(error);
  TypedValue value = ReadSuffix(Text(), position_, used, error);
  position_ += used;
  if (value.IsUnset()) return Fail(error);
  if (!global) {
    SetLocal(name, value);
    return status_;
  }
  if (interpreter_ == nullptr) return Fail(Formatted("脚本%.*s全局变量%.*s重复定义!", name_.GetText(), name.GetText()));
  ScriptVariables& globals = interpreter_->GetGlobals();
  if (!globals.emplace(TypedValue::FromText(name.GetText()), value).second) {
    return Fail(Formatted("脚本%.*s全局变量%.*s重复定义!", name_.GetText(), name.GetText()));
  }
  return status_;
}

int ScriptInstance::Receive() { return ReceiveList(position_); }

int ScriptInstance::ReceiveList(size_t listStart) {
  std::string_view text = Text();
  size_t at = listStart;
  size_t index = 0;
  bool named = false;  // a name since the last comma
  while (at < text.size() && text[at] != ')' && text[at] != ';') {
    char c = text[at];
    if (c == ',') {
      if (!named) return Fail("传入：接受参数名不能为空!");
      named = false;
      ++at;
      continue;
    }
    if (IsSeparatorChar(c)) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < text.size() && !IsSeparatorChar(text[end])) ++end;
    if (index >= stack_.size()) return Fail(Formatted("%.*s:GetParamValue错误,传入参数不足!", name_.GetText()));
    SetLocal(TypedValue::FromText(text.substr(at, end - at)), stack_[index++]);
    named = true;
    at = end;
  }
  size_t semicolon = FindOutsideQuotes(text, ';', at);
  position_ = semicolon == std::string_view::npos ? text.size() : semicolon + 1;
  return status_;
}

int ScriptInstance::Push() {
  std::string_view text = Text();
  size_t end = FindOutsideQuotes(text, ';', position_);
  if (end == std::string_view::npos) end = text.size();
  std::string_view list = text.substr(position_, end - position_);
  position_ = end < text.size() ? end + 1 : end;
  stack_.clear();
  while (!list.empty() && IsBlank(list.back())) list.remove_suffix(1);
  if (list.empty()) return status_;
  size_t start = 0;
  for (;;) {
    size_t comma = FindOutsideQuotes(list, ',', start);
    bool last = comma == std::string_view::npos;
    std::string_view item = list.substr(start, last ? std::string_view::npos : comma - start);
    while (!item.empty() && IsBlank(item.front())) item.remove_prefix(1);
    while (!item.empty() && IsBlank(item.back())) item.remove_suffix(1);
    if (item.empty()) {
      stack_.emplace_back();
    } else if (item.front() == '"') {
      stack_.push_back(TypedValue::FromText(StripQuotes(item)));
    } else {
      auto local = locals_.find(TypedValue::FromText(item));
      stack_.push_back(local != locals_.end() ? local->second : TypedValue::FromText(item));
    }
    if (last) break;
    start = comma + 1;
  }
  return status_;
}

int ScriptInstance::CallStatement() {
  std::string error;
  size_t used = 0;
  TypedValue name = ReadPrefix(Text(), position_, used, error);
  position_ += used;
  if (name.IsUnset()) return Fail(error);
  if (name.Length() > 0 && name.CharAt(0) == '@') {
    name = GetValue(TypedValue::FromText(std::string_view(name.GetText()).substr(1)));
  }
  function_ = TypedValue::FromText(name.GetText());
  status_ = SCRIPT_CALL;
  return status_;
}

int ScriptInstance::Jump() {
  std::string error;
  size_t used = 0;
  TypedValue label = ReadPrefix(Text(), position_, used, error);
  position_ += used;
  auto target = locals_.find(TypedValue::FromText(label.GetText()));
  if (label.IsUnset() || target == locals_.end()) return status_;
  depth_ = 0;
  int to = target->second.ToInt();
  position_ = to < 0 ? Text().size() : static_cast<size_t>(to);
  return status_;
}

int ScriptInstance::Mark() {
  std::string error;
  size_t used = 0;
  TypedValue label = ReadPrefix(Text(), position_, used, error);
  position_ += used;
  if (label.IsUnset()) return Fail(error);
  SetLocal(label, TypedValue::FromUnsigned(static_cast<uint32_t>(position_)));
  return status_;
}

int ScriptInstance::Operate() {
  std::string error;
  size_t used = 0;
  std::string_view rest = Rest();
  // Up to the ';': the operator may hold '=' ("==", "<=").
  TypedValue op = ReadSuffix(Text(), position_, used, error);
  position_ += used;
  if (stack_.size() < 2) return Fail(Formatted("运算传入参数不能小于2,%.*s", rest));
  TypedValue l = stack_[0];
  TypedValue r = stack_[1];
  uint8_t type = TypeOfDeclared(declaredType_);
  if (type == TV_UNSET) {
    l.SniffType();
    r.SniffType();
  } else {
    l.SetType(type, l.Flag());
    r.SetType(type, r.Flag());
  }
  std::string_view o = op.GetText();
  TypedValue result;
  if (o == "+") {
    result = l + r;
  } else if (o == "-") {
    result = l - r;
  } else if (o == "*") {
    result = l * r;
  } else if (o == "/") {
    result = l / r;
  } else if (o == "%") {
    result = TypedValue::FromInt(SafeRemainder(l.ToInt(), r.ToInt()));
  } else if (o == ">") {
    result = TypedValue::FromBool(l.ToInt() > r.ToInt());
  } else if (o == ">=") {
    result = TypedValue::FromBool(l >= r);
  } else if (o == "<") {
    result = TypedValue::FromBool(l < r);
  } else if (o == "==") {
    result = TypedValue::FromBool(l == r);
  } else if (o == "!=") {
    result = TypedValue::FromBool(l != r);
  } else if (o == "<=") {
    result = TypedValue::FromBool(l < r || l == r);
  } else if (o == "&&") {
    result = TypedValue::FromBool(l.ToBool() != 0 && r.ToBool() != 0);
  } else if (o == "||") {
    result = TypedValue::FromBool(l.ToBool() != 0 || r.ToBool() != 0);
  } else if (o == "&") {
    result = TypedValue::FromUnsigned(static_cast<uint32_t>(l.ToInt()) & static_cast<uint32_t>(r.ToInt()));
  } else if (o == "|") {
    result = TypedValue::FromUnsigned(static_cast<uint32_t>(l.ToInt()) | static_cast<uint32_t>(r.ToInt()));
  } else {
    return Fail(Formatted("无法匹配的运算操作符%.*s!", o));
  }
  stack_.clear();
  stack_.push_back(result);
  return status_;
}

int ScriptInstance::Header() {
  std::string error;
  size_t used = 0;
  TypedValue name = ReadFunctionName(Text(), position_, used, error);
  position_ += used;
  if (name.IsUnset()) return Fail(error);
  if (name.Length() == 0) return Fail("脚本名为空!");
  name_ = name;
  return ReceiveList(position_);
}

int ScriptInstance::Version() {
  std::string error;
  size_t used = 0;
  TypedValue version = ReadPrefix(Text(), position_, used, error);
  position_ += used;
  if (version > 1.0) return Fail("脚本版本号过高,请换用更高级的脚本解释器!");
  version_ = version.ToReal();
  return status_;
}

int ScriptInstance::Match() {
  std::string error;
  size_t used = 0;
  TypedValue name = ReadPrefix(Text(), position_, used, error);
  position_ += used;
  TypedValue value = GetValue(name);
  if (name.IsUnset() || value.IsUnset()) return Fail("匹配语句不能匹配空.");
  std::string_view text = Text();
  constexpr std::string_view kEnd = "匹配完毕";
  size_t end = text.find(kEnd, position_);
  if (end == std::string_view::npos) return Fail("匹配错误，没有正确的结束语.");
  size_t endOfEnd = end + kEnd.size();
  // The label statement itself: "标记 <value>" followed by its ';' or a
  // blank, so that label 1 does not match label 10.
  std::string label = "标记 " + value.GetText();
  for (size_t at = text.find(label, position_); at != std::string_view::npos && at < endOfEnd;
       at = text.find(label, at + 1)) {
    size_t after = at + label.size();
    if (after < text.size() && text[after] != ';' && !IsBlank(text[after])) continue;
    size_t semicolon = FindOutsideQuotes(text, ';', after);
    position_ = semicolon == std::string_view::npos ? text.size() : semicolon + 1;
    return status_;
  }
  position_ = endOfEnd + 1;
  return status_;
}

bool ScriptInstance::SkipBody(bool opened) {
  std::string_view text = Text();
  long long depth = opened ? 1 : 0;
  bool seenOpen = opened;
  int brace = 0;
  for (size_t at = NextBrace(text, position_, &brace); at != std::string_view::npos;
       at = NextBrace(text, at + 1, &brace)) {
    if (brace > 0) {
      ++depth;
      seenOpen = true;
    } else if (brace < 0 && seenOpen && --depth == 0) {
      size_t semicolon = FindOutsideQuotes(text, ';', at + 1);
      position_ = semicolon == std::string_view::npos ? text.size() : semicolon + 1;
      return true;
    }
  }
  return false;
}

std::string_view ScriptInstance::Rest() const {
  return platform::GbkCut(Text().substr(position_ < Text().size() ? position_ : Text().size()), kQuotedCode);
}

int ScriptInstance::Branch() {
  std::string error;
  size_t used = 0;
  TypedValue name = ReadPrefix(Text(), position_, used, error);
  position_ += used;
  if (GetValue(name).ToBool() != 0) return status_;
  if (!SkipBody(false)) return Fail(Formatted("条件句括号匹配错误!%.*s", Rest()));
  return status_;
}

int ScriptInstance::Else() {
  if (stack_.empty()) return Fail(Formatted("Else语法错误，缺乏前置条件%.*s", Rest()));
  if (PopValue().ToBool() == 0) return status_;
  if (!SkipBody(false)) return Fail(Formatted("条件句Else括号匹配错误!%.*s", Rest()));
  return status_;
}

int ScriptInstance::BlockEnd() {
  if (depth_ == 0) return Fail("右括号匹配错误!少了一个左括号,大哥!");
  int top = blocks_[depth_ - 1];
  if (top != 0) {
    position_ = static_cast<size_t>(top);
    return status_;
  }
  stack_.clear();
  stack_.push_back(TypedValue::FromText("TRUE"));
  --depth_;
  return status_;
}

int ScriptInstance::LoopTest(bool isWhile) {
  std::string error;
  size_t used = 0;
  TypedValue name = ReadPrefix(Text(), position_, used, error);
  position_ += used;
  if (GetValue(name).ToBool() != 0) return status_;
  if (!SkipBody(true)) {
    return Fail(Formatted(isWhile ? "While条件句括号匹配错误!%.*s" : "条件句括号匹配错误!%.*s", Rest()));
  }
  if (depth_ > 0) --depth_;
  return status_;
}

int ScriptInstance::Break() {
  if (depth_ == 0) return status_;
  std::string_view text = Text();
  long long level = 0;
  int brace = 0;
  for (size_t at = NextBrace(text, position_, &brace); at != std::string_view::npos;
       at = NextBrace(text, at + 1, &brace)) {
    if (brace > 0) {
      ++level;
    } else if (brace < 0) {
      if (level > 0) {
        --level;
        continue;
      }
      // This brace closes the block on top of the stack.
      if (depth_ == 0) break;
      int top = blocks_[--depth_];
      if (top != 0) {
        position_ = at + 1;
        return status_;
      }
    }
  }
  return Fail(Formatted("跳出失败!%.*s", Rest()));
}

int ScriptInstance::OpenBlock(int entry) {
  if (depth_ >= kBlockDepth) return Fail("段落嵌套过多!");
  blocks_[depth_++] = entry;
  return status_;
}
