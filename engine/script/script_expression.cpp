// The expression compiler: operator precedence with an operator stack into a
// postfix output array, then the output as "传出", "运算", "函数" and "传入"
// statements on temporaries. The work areas are fixed; an expression that
// does not fit is refused.

#include <string>
#include <string_view>

#include "engine/script/script_flat.h"
#include "engine/script/script_interpreter.h"
#include "engine/script/script_text.h"

namespace {

enum class TokenKind { kNone, kOperator, kPunctuation, kStandalone, kFunction, kOperand };

struct Token {
  TokenKind kind = TokenKind::kNone;
  std::string_view text;
  int count = 0;
  size_t start = 0;  // where the token begins in the expression
};

bool IsWordEnd(char c) { return IsBlank(c) || std::string_view("!%&()*+,-/;<=>|").find(c) != std::string_view::npos; }

// The text up to the ')' that matches an already consumed '(' at `at`, or the rest.
std::string_view ArgumentList(std::string_view text, size_t at) {
  // The '(' in front of `at` is the first level. For g(b),c) the inner pair takes the depth to 2
  // and back to 1 and the last ')' takes it to 0, so g(b),c is returned.
  long long depth = 1;
  bool quoted = false;
  for (size_t i = at; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && c == '(') {
      ++depth;
    } else if (!quoted && c == ')' && --depth == 0) {
      return text.substr(at, i - at);
    }
  }
  return text.substr(at);
}

// The next token at or after `at`; `consumed` counts the bytes used from `at`.
Token NextToken(std::string_view text, size_t at, size_t& consumed) {
  size_t begin = at;
  while (at < text.size() && IsBlank(text[at])) ++at;
  Token token;
  token.start = at;
  consumed = at - begin;
  if (at >= text.size()) return token;
  std::string_view rest = text.substr(at);
  // Two-character operators are tried first; otherwise ">=" would be read as ">" with a stray "="
  // behind it, and "&&" as two "&".
  for (std::string_view op : {"==", "&&", "||", ">=", "<=", "!="}) {
    if (rest.substr(0, 2) == op) {
      token = {TokenKind::kOperator, rest.substr(0, 2), 2, at};
      consumed += 2;
      return token;
    }
  }
  char c = rest[0];
  if (std::string_view("%&*+-/<>|").find(c) != std::string_view::npos) {
    token = {TokenKind::kOperator, rest.substr(0, 1), 2, at};
    consumed += 1;
    return token;
  }
  if (c == '(' || c == ')' || c == ',' || c == ';') {
    token = {TokenKind::kPunctuation, rest.substr(0, 1), 0, at};
    consumed += 1;
    return token;
  }
  // A word; terminators inside double quotes do not end it.
  size_t end = at;
  bool quoted = false;
  for (; end < text.size(); ++end) {
    if (text[end] == '"') {
      quoted = !quoted;
    } else if (!quoted && IsWordEnd(text[end])) {
      break;
    }
  }
  if (end == at) return token;  // a lone '=' or '!': nothing consumed
  token.text = text.substr(at, end - at);
  consumed += end - at;
  if (IsTypeWordOrBrace(token.text)) {
    token.kind = TokenKind::kStandalone;
    return token;
  }
  size_t next = end;
  while (next < text.size() && IsBlank(text[next])) ++next;
  if (next < text.size() && text[next] == '(') {
    token.kind = TokenKind::kFunction;
    token.count = CountArguments(ArgumentList(text, next + 1));
    // The '(' is used up with the name, which is why CompileExpression pushes one itself. For "
    // foo (x" read from 0 this gives 7: two blanks, three letters, a blank and the '('.
    consumed = next + 1 - begin;
    return token;
  }
  token.kind = TokenKind::kOperand;
  token.count = -1;
  return token;
}

// A higher rank binds tighter. Function names and stand-alone words get the 15 at the end, so they
// come out ahead of an operator that follows them. A ',' ranks just above ';' and '(', so it
// brings out the operators of the argument before it.
int Rank(std::string_view token) {
  if (token.empty() || token == ";" || token == "(") return 0;
  if (token == ",") return 1;
  if (token == "&&" || token == "||") return 2;
  if (token == "&" || token == "|") return 3;
  if (token == ">" || token == "<" || token == "==" || token == ">=" || token == "<=" || token == "!=") return 4;
  if (token == "+" || token == "-") return 5;
  if (token == "*" || token == "/" || token == "%") return 10;
  return 15;
}

// A '-' with no operand before it negates: the operand "0" goes first.
bool IsUnaryMinus(std::string_view text, const Token& token) {
  if (token.text != "-") return false;
  size_t at = token.start;
  while (at > 0 && IsBlank(text[at - 1])) --at;
  if (at == 0) return true;
  char before = text[at - 1];
  return IsOperatorChar(before) || before == '(' || before == ',';
}

// A negation ranks above "*", "/" and "%", so that 2 * -3 and a - -b come
// out right; a negation coming in lets an earlier one wait (right to left).
constexpr int kNegationRank = 11;

int Rank(const ExprToken& entry) { return entry.negation ? kNegationRank : Rank(entry.token.GetText()); }

// Equal ranks let the earlier operator out first, so a-b-c is output as a b - c -. In 2 * -3 the
// negation meets "*" with 10 against its own 11 and is stacked on top, which gives 2 0 3 - *. An
// open '(' holds back what lies below it until its ')' comes.
bool OperatorBindsFirst(const ExprToken& top, const ExprToken& incoming) {
  if (top.token == "(") return false;
  return incoming.negation ? Rank(top) > Rank(incoming) : Rank(top) >= Rank(incoming);
}

}  // namespace

void ScriptInterpreter::EmitToken(const ExprToken& entry) {
  // A full array drops the entry and raises the flag; CompileExpression tests it after each token
  // and gives up.
  if (outputCount_ == kOutputSlots) {
    overflow_ = true;
    return;
  }
  output_[outputCount_++] = entry;
}

void ScriptInterpreter::PushToStack(const ExprToken& entry) {
  if (operatorCount_ == kOperatorSlots) {
    overflow_ = true;
    return;
  }
  operators_[operatorCount_++] = entry;
}

void ScriptInterpreter::PushOperator(const TypedValue& token, int count, bool negation) {
  ExprToken entry{token, count, negation};
  if (token == "(") {
    PushToStack(entry);
    return;
  }
  // The operators inside the parentheses go out and the '(' is dropped. A function name below it
  // stays on the stack until the next operator, ',', ')' or ';' brings it out.
  if (token == ")") {
    while (operatorCount_ > 0) {
      ExprToken top = operators_[--operatorCount_];
      if (top.token == "(") return;
      EmitToken(top);
    }
    ReportError("运算格式括号不匹配!");
    return;
  }
  while (operatorCount_ > 0 && OperatorBindsFirst(operators_[operatorCount_ - 1], entry)) {
    EmitToken(operators_[--operatorCount_]);
  }
  // A ',' has done its work once the stack is emptied down to the '('. In f(a+b,c); it sends out
  // "+" before c is read, so the output is a b + c f.
  if (token != ",") PushToStack(entry);
}

bool ScriptInterpreter::PushPending(const TypedValue& value) {
  if (pendingCount_ == kPendingSlots) return false;
  pending_[pendingCount_++] = value;
  return true;
}

// A name is free again once an operation has taken it off the pending list. a*b+c*d; receives the
// first product into 缓存0 and the second into 缓存1, because the first is still pending.
TypedValue ScriptInterpreter::NewTemp() const {
  for (char digit = '0'; digit <= '4'; ++digit) {
    std::string name = std::string("缓存") + digit;
    bool taken = false;
    for (size_t i = 0; i < pendingCount_ && !taken; ++i) taken = pending_[i] == name;
    if (!taken) return TypedValue::FromText(name);
  }
  return TypedValue();
}

// Tokens are first sorted into output_, which is then worked through with pending_ as the operand
// stack. The text must end with ';': its rank of 0 brings out the operators still on the stack.
// The work areas are members, so one compilation must not start inside another.
TypedValue ScriptInterpreter::CompileExpression(std::string_view text) {
  operatorCount_ = outputCount_ = pendingCount_ = 0;
  overflow_ = false;
  size_t at = 0;
  while (at < text.size()) {
    size_t used = 0;
    Token token = NextToken(text, at, used);
    if (token.kind == TokenKind::kNone) {
      if (at + used < text.size()) return TypedValue::FromText("");  // a stray '=' or '!'
      break;  // only blanks were left
    }
    at += used;
    TypedValue value = TypedValue::FromText(token.text);
    switch (token.kind) {
      case TokenKind::kOperator:
      case TokenKind::kStandalone:
        if (IsUnaryMinus(text, token)) {
          EmitToken(ExprToken{TypedValue::FromText("0"), -1});
          PushOperator(value, token.count, true);
        } else {
          PushOperator(value, token.count);
        }
        break;
      case TokenKind::kPunctuation:
        PushOperator(value, 0);
        break;
      case TokenKind::kOperand:
        EmitToken(ExprToken{value, -1});
        break;
      case TokenKind::kFunction:
        PushToStack(ExprToken{value, token.count});
        PushToStack(ExprToken{TypedValue::FromText("("), 0});
        break;
      case TokenKind::kNone:
        break;
    }
    if (overflow_) return TypedValue();
  }

  std::string out;
  for (size_t i = 0; i < outputCount_; ++i) {
    const ExprToken& entry = output_[i];
    const std::string& word = entry.token.GetText();
    if (entry.count < 0) {
      if (!PushPending(entry.token)) return TypedValue();
      continue;
    }
    // A call without arguments or a stand-alone word takes no pending values and adds none.
    if (entry.count == 0) {
      AppendFlat(out, IsTypeWordOrBrace(word) ? word : "函数 " + word);
      continue;
    }
    // The last n pending values are the operands, in written order. For a+b*c; the product sends
    // b,c and is received into 缓存0, then the sum sends a,缓存0.
    size_t n = static_cast<size_t>(entry.count);
    if (pendingCount_ < n) return TypedValue();
    std::string values;
    for (size_t k = pendingCount_ - n; k < pendingCount_; ++k) {
      if (k > pendingCount_ - n) values += ',';
      values += pending_[k].GetText();
    }
    pendingCount_ -= n;
    AppendFlat(out, "传出 " + values);
    AppendFlat(out, (IsOperator(word) ? "运算 " : "函数 ") + word);
    // The last operation needs no receive when nothing else is pending: its result stays on the
    // parameter stack.
    if (i + 1 == outputCount_ && pendingCount_ == 0) continue;
    TypedValue temp = NewTemp();
    if (temp.IsUnset()) return TypedValue();  // more than five temporaries at once
    AppendFlat(out, "传入 " + temp.GetText());
    // There is room for it, since at least one value was just taken off.
    PushPending(temp);
  }
  // Values that no operation took are sent together: x,a+b; ends by sending x,缓存0, and a lone
  // operand compiles to this statement only.
  if (pendingCount_ > 0) {
    std::string values;
    for (size_t k = 0; k < pendingCount_; ++k) {
      if (k > 0) values += ',';
      values += pending_[k].GetText();
    }
    AppendFlat(out, "传出 " + values);
  }
  return TypedValue::FromText(out);
}
