/*
 * Turns a script's text into a list of decoded statements and answers the position lookups a run
 * makes on them. The constructor decodes from position 0, where each statement's `next` is the
 * start of the following one, and gives names their slots on first sight. Two further passes link
 * the statements by index and mark the push, operation and receive groups that can run in one
 * step. Body ends, loop starts and closing braces are searched in the text on first request and
 * cached in mutable fields, so const calls write to the statement they are given.
 */
#include "engine/script/script_program.h"

#include <algorithm>
#include <array>
#include <climits>
#include <utility>

#include "engine/base/text_helpers.h"
#include "engine/script/script_text.h"
#include "platform/text.h"

namespace {

constexpr std::string_view kForBegin = "%ForBeGin%";

// The whole text must match, so the order of the table does not matter and ">=" is not taken for
// ">".
ScriptOperator OperatorOf(std::string_view o) {
  static constexpr std::array<std::pair<std::string_view, ScriptOperator>, 15> kOperators{{
      {"+", ScriptOperator::kAdd},
      {"-", ScriptOperator::kSubtract},
      {"*", ScriptOperator::kMultiply},
      {"/", ScriptOperator::kDivide},
      {"%", ScriptOperator::kRemainder},
      {">", ScriptOperator::kGreater},
      {">=", ScriptOperator::kGreaterEqual},
      {"<", ScriptOperator::kLess},
      {"==", ScriptOperator::kEqual},
      {"!=", ScriptOperator::kNotEqual},
      {"<=", ScriptOperator::kLessEqual},
      {"&&", ScriptOperator::kAnd},
      {"||", ScriptOperator::kOr},
      {"&", ScriptOperator::kBitAnd},
      {"|", ScriptOperator::kBitOr},
  }};
  for (const auto& [text, op] : kOperators) {
    if (o == text) return op;
  }
  return ScriptOperator::kUnknown;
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
  // A '%' can also be the remainder operator, so the whole marker must follow. "%ForBeGin%" and
  // "%ForIF%" open no body and give 0.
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

// Without a ';' the rest of the text belongs to the statement, and the text's size is returned.
size_t PastSemicolon(std::string_view text, size_t from) {
  size_t semicolon = FindOutsideQuotes(text, ';', from);
  return semicolon == std::string_view::npos ? text.size() : semicolon + 1;
}

// Reads statements of one program. Names take the program's slots; new
// names get new slots only while the program is being loaded.
class Decoder {
 public:
  // While loading, `adding` points to the same map as `slots`; later it is null and Name leaves
  // new names at kNoSlot. The text and the map are only referred to, so both must outlive the
  // decoder.
  Decoder(std::string_view text, const ScriptProgram::Slots& slots, ScriptProgram::Slots* adding)
      : text_(text), slots_(slots), adding_(adding) {}

  ScriptStatement Decode(size_t position);

 private:
  ScriptName Name(std::string_view name);
  // A "传入" list or a header's parameters from `at`.
  void ReadList(ScriptStatement& s, size_t at);
  void ReadItems(ScriptStatement& s);
  // The error is stored, not raised, so that loading goes on at `at` with the statements behind
  // the bad one.
  static ScriptStatement& Failed(ScriptStatement& s, size_t at, std::string error) {
    s.failed = true;
    s.error = std::move(error);
    s.next = static_cast<uint32_t>(at);
    return s;
  }

  std::string_view text_;
  const ScriptProgram::Slots& slots_;
  ScriptProgram::Slots* adding_;
};

ScriptName Decoder::Name(std::string_view name) {
  ScriptName out{TypedValue::FromText(name), kNoSlot};
  out.key.LearnForm();  // a name that is no variable stands for its own text
  auto it = slots_.find(out.key.GetText());
  if (it != slots_.end()) {
    out.slot = it->second;
  } else if (adding_ != nullptr) {
    // Slots count up from 0 in order of first appearance. A number in a push list takes one too,
    // since ReadItems passes its unquoted items through here.
    out.slot = static_cast<uint32_t>(adding_->size());
    adding_->emplace(out.key.GetText(), out.slot);
  }
  return out;
}

// "(a,,b);" gives the name a and sets `emptyName` at the second comma; b is passed over but not
// kept. "(a,)" is no error, because only a later comma would notice the missing name.
void Decoder::ReadList(ScriptStatement& s, size_t at) {
  s.listAt = static_cast<uint32_t>(at);
  bool named = false;  // a name since the last comma
  while (at < text_.size() && text_[at] != ')' && text_[at] != ';') {
    char c = text_[at];
    if (c == ',') {
      if (!named) s.emptyName = true;
      named = false;
      ++at;
      continue;
    }
    // '(', '=', blanks and '\0' are passed over here, so "a b" gives two names just as "a,b" does.
    if (IsSeparatorChar(c)) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < text_.size() && !IsSeparatorChar(text_[end])) ++end;
    if (!s.emptyName) s.names.push_back(Name(text_.substr(at, end - at)));
    named = true;
    at = end;
  }
  s.next = static_cast<uint32_t>(PastSemicolon(text_, at));
}

void Decoder::ReadItems(ScriptStatement& s) {
  size_t end = FindOutsideQuotes(text_, ';', s.after);
  if (end == std::string_view::npos) end = text_.size();
  std::string_view list = text_.substr(s.after, end - s.after);
  // Set before the early return, so an empty list still moves past its ';'.
  s.next = static_cast<uint32_t>(end < text_.size() ? end + 1 : end);
  while (!list.empty() && IsBlank(list.back())) list.remove_suffix(1);
  if (list.empty()) return;
  size_t start = 0;
  for (;;) {
    // `start` is 0 or just past a comma outside quotes, as FindOutsideQuotes needs. The list
    // a,"x,y", gives three items: the name a, the quoted x,y and an empty one after the last
    // comma.
    size_t comma = FindOutsideQuotes(list, ',', start);
    bool last = comma == std::string_view::npos;
    std::string_view item = list.substr(start, last ? std::string_view::npos : comma - start);
    while (!item.empty() && IsBlank(item.front())) item.remove_prefix(1);
    while (!item.empty() && IsBlank(item.back())) item.remove_suffix(1);
    PushItem pushed;
    if (item.empty()) {
      pushed.kind = PushItem::kEmpty;
    } else if (item.front() == '"') {
      pushed.kind = PushItem::kQuoted;
      // Quoted text takes no slot, so it is not mixed up with a variable of the same name.
      pushed.name.key = TypedValue::FromText(StripQuotes(item));
      pushed.name.key.LearnForm();
    } else {
      pushed.kind = PushItem::kName;
      pushed.name = Name(item);
    }
    s.items.push_back(std::move(pushed));
    if (last) break;
    start = comma + 1;
  }
}

// The first word picks the kind, and the kind picks the readers. Each reader reports the bytes it
// took in `used`, counted from `at`. Kinds without operands keep `next` right after the word.
ScriptStatement Decoder::Decode(size_t position) {
  ScriptStatement s;
  s.start = static_cast<uint32_t>(position);
  size_t used = 0;
  TypedValue word = ReadWord(text_, position, used);
  s.after = static_cast<uint32_t>(position + used);
  s.next = s.after;
  std::string_view w = word.IsUnset() ? std::string_view() : std::string_view(word.GetText());
  s.kind = StatementKindOf(w);
  std::string error;
  size_t at = s.after;
  switch (s.kind) {
    case StatementKind::kVariable:
    case StatementKind::kGlobalVariable: {
      // The name ends at the '=', the value at a ';' outside quotes. In x="a;b"; the name is x and
      // the value is read as "a;b" with its quotes.
      TypedValue name = ReadPrefix(text_, at, used, error);
      at += used;
      if (name.IsUnset()) return Failed(s, at, error);
      TypedValue value = ReadSuffix(text_, at, used, error);
      at += used;
      if (value.IsUnset()) return Failed(s, at, error);
      s.name = Name(name.GetText());
      s.value = value;
      s.value.LearnForm();
      s.next = static_cast<uint32_t>(at);
      break;
    }
    case StatementKind::kReceive:
      ReadList(s, at);
      break;
    case StatementKind::kPush:
      ReadItems(s);
      break;
    case StatementKind::kCall: {
      TypedValue name = ReadPrefix(text_, at, used, error);
      at += used;
      if (name.IsUnset()) return Failed(s, at, error);
      // "@f" is kept as the name f with a slot; a plain function name goes into `value` and takes
      // none.
      if (name.Length() > 0 && name.CharAt(0) == '@') {
        s.indirect = true;
        s.name = Name(std::string_view(name.GetText()).substr(1));
      } else {
        s.value = TypedValue::FromText(name.GetText());
      }
      s.next = static_cast<uint32_t>(at);
      break;
    }
    case StatementKind::kJump: {
      TypedValue label = ReadPrefix(text_, at, used, error);
      s.next = static_cast<uint32_t>(at + used);
      if (label.IsUnset()) {
        s.noLabel = true;
      } else {
        s.name = Name(label.GetText());
      }
      break;
    }
    case StatementKind::kMark: {
      TypedValue label = ReadPrefix(text_, at, used, error);
      at += used;
      if (label.IsUnset()) return Failed(s, at, error);
      s.name = Name(label.GetText());
      // This position lies past the mark, the same as `next`, so a jump to it goes on with the
      // statement after the mark.
      s.value = TypedValue::FromUnsigned(static_cast<uint32_t>(at));
      s.next = static_cast<uint32_t>(at);
      break;
    }
    case StatementKind::kOperate: {
      // Up to the ';': the operator may hold '=' ("==", "<=").
      TypedValue op = ReadSuffix(text_, at, used, error);
      s.value = TypedValue::FromText(op.GetText());
      // An unlisted operator is no decoding failure: it stays kUnknown, which keeps the
      // constructor from joining it to a push.
      s.op = OperatorOf(op.GetText());
      s.next = static_cast<uint32_t>(at + used);
      break;
    }
    case StatementKind::kHeader: {
      TypedValue name = ReadFunctionName(text_, at, used, error);
      at += used;
      if (name.IsUnset()) {
        s.headerNameTooLong = true;
        return Failed(s, at, "");
      }
      if (name.Length() == 0) return Failed(s, at, "脚本名为空!");
      s.value = name;
      ReadList(s, at);
      break;
    }
    case StatementKind::kVersion: {
      TypedValue version = ReadPrefix(text_, at, used, error);
      s.version = version.ToReal();
      s.next = static_cast<uint32_t>(at + used);
      break;
    }
    case StatementKind::kMatch: {
      TypedValue name = ReadPrefix(text_, at, used, error);
      at += used;
      if (name.IsUnset()) return Failed(s, at, "匹配语句不能匹配空.");
      s.name = Name(name.GetText());
      s.next = static_cast<uint32_t>(at);
      break;
    }
    case StatementKind::kBranch:
    case StatementKind::kWhileTest:
    case StatementKind::kForTest: {
      // An unreadable name reads as the empty one.
      TypedValue name = ReadPrefix(text_, at, used, error);
      s.name = Name(name.GetText());
      // SkipTarget looks for the body's braces from here on.
      s.next = static_cast<uint32_t>(at + used);
      break;
    }
    case StatementKind::kBlockOpen:
      // ReadWord stops right behind the '{', so the ';' after it is still to be passed.
      s.next = static_cast<uint32_t>(PastSemicolon(text_, at));
      break;
    case StatementKind::kUnknown:
      // With `used` at 0 the statement would end where it starts and the loading loop would not
      // move, hence the step of one byte. A 20-byte word is passed this way for 5 bytes, until its
      // last 15 read as a word.
      if (w.empty()) {
        // A stray ';' or a word too long to be a statement: move on.
        if (used == 0) s.next = s.start + 1;
        break;
      }
      return Failed(s, at, platform::Format("脚本调用了一个无法识别的符号:%.*s!", static_cast<int>(w.size()), w.data()));
    default:
      break;
  }
  return s;
}

}  // namespace

// A text of more than INT_MAX bytes leaves the program without statements, though Text still
// returns it.
ScriptProgram::ScriptProgram(const TypedValue& code) : code_(code), textSize_(code.Length()) {
  std::string_view text = Text();
  // Positions are kept as ints by the instances.
  if (text.size() > static_cast<size_t>(INT_MAX)) return;
  Decoder decoder(text, slots_, &slots_);
  // The loop ends only because every Decode case puts `next` beyond `start`; a new kind must do
  // the same.
  for (size_t at = 0; at < text.size();) {
    statements_.push_back(decoder.Decode(at));
    at = statements_.back().next;
  }
  // Each statement starts where the one before goes on.
  for (size_t i = 0; i + 1 < statements_.size(); ++i) statements_[i].nextIndex = static_cast<uint32_t>(i + 1);
  // For 传出 a,b; 运算 +; 传入 c; the push gets the operator kAdd, the name c and the place after the
  // receive. All three stay in the list, so a jump to the second or third still finds it.
  // Comparing i + 2 with the size avoids the unsigned wrap that size() - 2 would give on a short
  // list.
  for (size_t i = 0; i + 2 < statements_.size(); ++i) {
    ScriptStatement& push = statements_[i];
    const ScriptStatement& operate = statements_[i + 1];
    const ScriptStatement& receive = statements_[i + 2];
    // Neither the operation nor the receive can fail after a push of two values.
    if (push.kind != StatementKind::kPush || push.items.size() != 2 || operate.kind != StatementKind::kOperate ||
        operate.op == ScriptOperator::kUnknown || receive.kind != StatementKind::kReceive ||
        receive.names.size() != 1 || receive.emptyName) {
      continue;
    }
    push.startsOperation = true;
    push.op = operate.op;
    push.name = receive.names[0];
    push.operationNext = receive.next;
    // Relies on the pass above having set `nextIndex`; it is kNoIndex when the receive is the last
    // statement.
    push.operationNextIndex = receive.nextIndex;
    push.operationFeedsPush = i + 3 < statements_.size() && statements_[i + 3].kind == StatementKind::kPush;
  }
}

// The binary search works because loading only moves forward, so the starts rise. With starts 0,
// 10 and 25, position 12 finds 25, which is not equal, and gives kNoIndex.
uint32_t ScriptProgram::IndexAt(size_t position) const {
  auto it = std::lower_bound(statements_.begin(), statements_.end(), position,
                             [](const ScriptStatement& s, size_t at) { return s.start < at; });
  if (it == statements_.end() || it->start != position) return kNoIndex;
  return static_cast<uint32_t>(it - statements_.begin());
}

ScriptStatement ScriptProgram::DecodeAt(size_t position) const {
  return Decoder(Text(), slots_, nullptr).Decode(position);
}

uint32_t ScriptProgram::SlotOf(std::string_view name) const {
  auto it = slots_.find(std::string(name));
  return it != slots_.end() ? it->second : kNoSlot;
}

int64_t ScriptProgram::SkipTarget(const ScriptStatement& statement, bool opened) const {
  const LazyTarget& target = statement.target;
  // The cached answer does not depend on `opened`, so a statement must be asked with the same
  // value each time.
  if (target.position != LazyTarget::kUnresolved) return target.position;
  // Past the '}' that closes the body and the ';' after it: a branch's body
  // opens at the next '{', a loop's is open already (the compiler dropped its '{').
  std::string_view text = Text();
  // Stored before the search, so a body that is never closed is not searched for again.
  target.position = LazyTarget::kNone;
  // A branch starts at depth 0 and ignores a '}' met before its '{'. With the body { a { b } } the
  // depth goes 1, 2, 1, 0, and the last '}' ends it.
  long long depth = opened ? 1 : 0;
  bool seenOpen = opened;
  int brace = 0;
  for (size_t at = NextBrace(text, statement.next, &brace); at != std::string_view::npos;
       at = NextBrace(text, at + 1, &brace)) {
    if (brace > 0) {
      ++depth;
      seenOpen = true;
    } else if (brace < 0 && seenOpen && --depth == 0) {
      target.position = static_cast<int64_t>(PastSemicolon(text, at + 1));
      break;
    }
  }
  return target.position;
}

int64_t ScriptProgram::ForBeginTarget(const ScriptStatement& statement) const {
  const LazyTarget& target = statement.target;
  if (target.position != LazyTarget::kUnresolved) return target.position;
  // The step is skipped the first time round.
  std::string_view text = Text();
  // A marker found at 40 gives 50, just past its 10 bytes. Without one the target is the end of
  // the text, not kNone.
  size_t begin = text.find(kForBegin, statement.after);
  target.position = static_cast<int64_t>(begin == std::string_view::npos ? text.size() : begin + kForBegin.size());
  return target.position;
}

const std::vector<uint32_t>& ScriptProgram::ClosingBraces(const ScriptStatement& statement) const {
  // A flag is needed because an empty list is a valid answer: a statement outside all blocks finds
  // no brace.
  if (statement.closesFound) return statement.closes;
  statement.closesFound = true;
  std::string_view text = Text();
  // `level` counts bodies opened after the statement. In 跳出; { x } } } the first '}' only closes
  // the inner body; the other two are recorded.
  long long level = 0;
  int brace = 0;
  for (size_t at = NextBrace(text, statement.after, &brace); at != std::string_view::npos;
       at = NextBrace(text, at + 1, &brace)) {
    if (brace > 0) {
      ++level;
    } else if (level > 0) {
      --level;
    } else {
      statement.closes.push_back(static_cast<uint32_t>(at));
      if (statement.closes.size() == kScriptBlockDepth) break;
    }
  }
  return statement.closes;
}

// Unresolved and kNone positions are negative and leave the index at kNoIndex. So does a position
// that starts no loaded statement, and it is then looked up again on each call.
uint32_t ScriptProgram::TargetIndex(const LazyTarget& target) const {
  if (target.index == kNoIndex && target.position >= 0) target.index = IndexAt(static_cast<size_t>(target.position));
  return target.index;
}
