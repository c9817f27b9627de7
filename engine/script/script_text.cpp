/*
 * Cuts flat script text into words, operands, conditions and names, and holds the quote-aware
 * searches that go with them. Each Read function takes a start position and sets `consumed`
 * relative to it, so the caller adds the two to go on reading. A piece over its limit comes back
 * unset, with a message in `error` where the reader has that parameter. Nothing is remembered
 * between calls.
 */
#include "engine/script/script_text.h"

#include <array>

#include "platform/text.h"

namespace {

// Limits in bytes, the limit itself still allowed: a word of 15 is read, one of 16 fails. A
// statement's first word must fit kMaxWord to be recognised; "%WhileStart%" takes 12.
constexpr size_t kMaxWord = 15;
constexpr size_t kMaxCondition = 1024;
constexpr size_t kMaxPrefix = 255;
constexpr size_t kMaxSuffix = 1023;
constexpr size_t kMaxFunctionName = 32;

size_t SkipBlanks(std::string_view text, size_t at) {
  while (at < text.size() && IsBlank(text[at])) ++at;
  return at;
}

std::string_view TrimTrailingBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

// A tab is no blank, so it stays part of the word or name it touches.
bool IsBlank(char c) { return c == ' ' || c == '\r' || c == '\n'; }

bool IsSeparatorChar(char c) {
  return c == '\0' || IsBlank(c) || c == '(' || c == ')' || c == ',' || c == ';' || c == '=';
}

bool IsOperatorChar(char c) {
  return std::string_view("!%&*+-/<=>|").find(c) != std::string_view::npos && c != '\0';
}

bool IsOperator(std::string_view word) {
  static constexpr std::array<std::string_view, 15> kOperators = {
      "+", "*", "-", "/", "%", ">", "<", "==", ">=", "<=", "&&", "||", "&", "|", "!="};
  for (std::string_view op : kOperators) {
    if (word == op) return true;
  }
  return false;
}

bool IsTypeWordOrBrace(std::string_view word) {
  static constexpr std::array<std::string_view, 10> kWords = {"并行",     "整数",     "小数", "句柄", "字符",
                                                              "默认类型", "匹配完毕", "{",    "}",    "跳出"};
  for (std::string_view w : kWords) {
    if (word == w) return true;
  }
  return false;
}

TypedValue ReadWord(std::string_view text, size_t start, size_t& consumed) {
  size_t at = SkipBlanks(text, start);
  consumed = at - start;
  if (at >= text.size()) return TypedValue();
  // A brace is a word of its own even when text follows directly; a ';' behind it is left unread.
  if (text[at] == '{' || text[at] == '}') {
    consumed = at + 1 - start;
    return TypedValue::FromText(text.substr(at, 1));
  }
  size_t end = at;
  // Past kMaxWord bytes the word fails however long it is: no need to read on.
  while (end < text.size() && end - at <= kMaxWord && !IsBlank(text[end]) && text[end] != '(' && text[end] != ';' &&
         text[end] != '{') {
    ++end;
  }
  if (end - at > kMaxWord) {
    // 0 tells the caller that nothing was taken, not even the leading blanks.
    consumed = 0;
    return TypedValue();
  }
  // One blank or ';' after the word is taken with it, while '(' and '{' stay for the next read. "
  // ab (x)" gives ab with `consumed` 5.
  size_t next = end;
  if (next < text.size() && (IsBlank(text[next]) || text[next] == ';')) ++next;
  consumed = next - start;
  return TypedValue::FromText(text.substr(at, end - at));
}

TypedValue ReadCondition(std::string_view text, size_t start, size_t& consumed, std::string& error) {
  size_t open = text.find('(', start);
  // Without a '(' the rest of the text is used up and `error` stays untouched, unlike for an
  // overlong condition.
  if (open == std::string_view::npos) {
    consumed = text.size() - start;
    return TypedValue();
  }
  // Parentheses inside string literals do not count.
  long long depth = 1;
  bool quoted = false;
  size_t at = open + 1;
  for (; at < text.size(); ++at) {
    char c = text[at];
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && c == '(') {
      ++depth;
    } else if (!quoted && c == ')' && --depth == 0) {
      break;
    }
  }
  // If the ')' is missing, `at` is the text's size and the condition is everything after the '('.
  std::string_view condition = text.substr(open + 1, at - open - 1);
  consumed = (at < text.size() ? at + 1 : at) - start;
  if (condition.size() > kMaxCondition) {
    error = platform::Format("条件超长:%.*s", static_cast<int>(condition.size()), condition.data());
    return TypedValue();
  }
  return TypedValue::FromText(condition);
}

TypedValue ReadPrefix(std::string_view text, size_t start, size_t& consumed, std::string& error) {
  size_t at = SkipBlanks(text, start);
  size_t end = text.find_first_of(";=", at);
  if (end == std::string_view::npos) end = text.size();
  // The ';' or '=' is counted too: "  name = 5;" gives name with `consumed` 8.
  consumed = (end < text.size() ? end + 1 : end) - start;
  // Trimmed before the length test, so blanks around the prefix do not count towards the limit.
  std::string_view prefix = TrimTrailingBlanks(text.substr(at, end - at));
  if (prefix.size() > kMaxPrefix) {
    error = platform::Format("前缀超长:%.*s", static_cast<int>(prefix.size()), prefix.data());
    return TypedValue();
  }
  return TypedValue::FromText(prefix);
}

TypedValue ReadSuffix(std::string_view text, size_t start, size_t& consumed, std::string& error) {
  size_t at = SkipBlanks(text, start);
  size_t end = FindOutsideQuotes(text, ';', at);
  if (end == std::string_view::npos) end = text.size();
  consumed = (end < text.size() ? end + 1 : end) - start;
  std::string_view suffix = TrimTrailingBlanks(text.substr(at, end - at));
  if (suffix.size() > kMaxSuffix) {
    error = platform::Format("后缀超长:%.*s", static_cast<int>(suffix.size()), suffix.data());
    return TypedValue();
  }
  return TypedValue::FromText(suffix);
}

TypedValue ReadFunctionName(std::string_view text, size_t start, size_t& consumed, std::string& error) {
  size_t at = SkipBlanks(text, start);
  size_t end = at;
  while (end < text.size() && !IsSeparatorChar(text[end])) ++end;
  // The separator is not counted, so a '(' after the name is still there for the reader of the
  // parameter list.
  consumed = end - start;
  std::string_view name = text.substr(at, end - at);
  if (name.size() > kMaxFunctionName) {
    // The text from the name on, up to the end of its statement.
    size_t stop = text.find(';', at);
    // With npos as its count, substr takes all the rest.
    std::string_view shown = text.substr(at, stop == std::string_view::npos ? stop : stop - at);
    error = platform::Format("函数名超长:%.*s", static_cast<int>(shown.size()), shown.data());
    return TypedValue();
  }
  return TypedValue::FromText(name);
}

// Counts the commas outside quotes and parentheses, plus one if anything but blanks follows the
// last. "a,f(b,c)" gives 1 + 1 = 2, "a," gives 1 and a blank list 0.
int CountArguments(std::string_view list) {
  int commas = 0;
  long long depth = 0;
  bool quoted = false;
  bool itemAfterLast = false;
  for (char c : list) {
    if (c == '"') quoted = !quoted;
    if (!quoted && c == '(') ++depth;
    // A stray ')' must not take the depth below 0, or the commas after it would no longer count.
    if (!quoted && c == ')' && depth > 0) --depth;
    if (!quoted && depth == 0 && c == ',') {
      ++commas;
      itemAfterLast = false;
    } else if (!IsBlank(c)) {
      itemAfterLast = true;
    }
  }
  return commas + (itemAfterLast ? 1 : 0);
}

// Only the text up to the first ';' outside quotes is looked at.
bool HasAssignment(std::string_view text) {
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (quoted) continue;
    if (c == ';') return false;
    if (c != '=') continue;
    // An '=' next to another operator character is part of a comparison. In "a==b" the first is
    // joined by what follows and the second by what precedes, so neither counts; "a=b" does.
    bool joined = (i > 0 && std::string_view("=<>!").find(text[i - 1]) != std::string_view::npos) ||
                  (i + 1 < text.size() && text[i + 1] == '=');
    if (!joined) return true;
  }
  return false;
}

size_t FindOutsideQuotes(std::string_view text, char c, size_t start) {
  // Statements begin outside quotes, so counting from `start` is enough.
  bool quoted = false;
  // The quote test comes first, so '"' itself cannot be searched for. A quote left open hides the
  // rest of the text and gives npos.
  for (size_t i = start; i < text.size(); ++i) {
    if (text[i] == '"') {
      quoted = !quoted;
    } else if (!quoted && text[i] == c) {
      return i;
    }
  }
  return std::string_view::npos;
}
