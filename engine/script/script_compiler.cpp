// Rewrites a script block into flat statements: branches and loops become
// condition code and a branch statement on a temporary, the remaining
// statements are copied or compiled as expressions.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "engine/script/script_flat.h"
#include "engine/script/script_interpreter.h"
#include "engine/script/script_text.h"

namespace {

// Statements the executor runs as they are written.
bool IsCopiedStatement(std::string_view word) {
  // A word listed here is copied up to its ';' without being compiled, so its operands must
  // already be in the form the executor reads.
  static constexpr std::array<std::string_view, 11> kWords = {
      "解释器", "传入", "传出", "变量", "全局变量", "函数", "跳转", "标记", "运算", "返回", "匹配"};
  for (std::string_view w : kWords) {
    if (word == w) return true;
  }
  return false;
}

// Gives text.size() when only blanks are left, which is how CompileScript sees that the block is
// done.
size_t SkipBlanksFrom(std::string_view text, size_t at) {
  while (at < text.size() && IsBlank(text[at])) ++at;
  return at;
}

// The end of the statement starting at `at`: past its ';', or the end of the text.
size_t StatementEnd(std::string_view text, size_t at) {
  size_t semicolon = FindOutsideQuotes(text, ';', at);
  // A last statement without a ';' still counts, up to the end of the text.
  return semicolon == std::string_view::npos ? text.size() : semicolon + 1;
}

// Past the '{' that opens a loop body, when it follows.
size_t SkipOpeningBrace(std::string_view text, size_t at) {
  size_t next = SkipBlanksFrom(text, at);
  // Without a brace the position comes back unchanged, with the blanks not skipped.
  return next < text.size() && text[next] == '{' ? next + 1 : at;
}

}  // namespace

// Turns one assignment into the code of its right side followed by a "传入" that stores the result
// in the target. Unset means that the target could not be read; the error is reported by then.
TypedValue ScriptInterpreter::CompileAssignment(std::string_view text) {
  std::string error;
  size_t used = 0;
  TypedValue target = ReadPrefix(text, 0, used, error);
  if (target.IsUnset()) {
    ReportError(error);
    return TypedValue();
  }
  size_t suffixUsed = 0;
  TypedValue expression = ReadSuffix(text, used, suffixUsed, error);
  std::string out;
  TypedValue code = CompileExpression(expression.GetText() + ";");
  out += code.GetText();
  AppendFlat(out, "传入 " + target.GetText());
  return TypedValue::FromText(out);
}

// Each pass reads the word at `at`, writes its flat form and moves `at` past what it used. The
// answer is unset when a target cannot be read; the output made so far is then dropped.
TypedValue ScriptInterpreter::CompileScript(std::string_view block) {
  std::string out;
  std::string error;  // reader failures other than a target's only leave empty pieces
  size_t at = 0;
  while (SkipBlanksFrom(block, at) < block.size()) {
    size_t wordStart = SkipBlanksFrom(block, at);
    size_t used = 0;
    TypedValue word = ReadWord(block, at, used);
    std::string_view w = word.GetText();
    // An unreadable word matches none of the keywords and so falls to the last branch, which reads
    // the text as an assignment or expression.
    if (word.IsUnset()) w = {};

    if (w == "脚本开始" || w == "脚本结束") {
      size_t end = StatementEnd(block, wordStart);
      out.append(block.substr(wordStart, end - wordStart));
      out += "\r\n";
      at = end;
    } else if (IsCopiedStatement(w)) {
      size_t end = StatementEnd(block, wordStart);
      out += kFlatIndent;
      out.append(block.substr(wordStart, end - wordStart));
      // StatementEnd may have stopped at the end of the block, so a missing ';' is added to keep
      // the next statement apart.
      if (block.substr(wordStart, end - wordStart).back() != ';') out += ';';
      out += "\r\n";
      at = end;
    } else if (IsTypeWordOrBrace(w)) {
      AppendFlat(out, w);
      at += used;
    } else if (w == "如果" || w == "或者") {
      size_t conditionUsed = 0;
      TypedValue condition = ReadCondition(block, at + used, conditionUsed, error);
      at += used + conditionUsed;
      // The condition's code goes first, its result is received into 缓存0, and the branch statement
      // then tests only that name. The body's '{' is left for a later pass.
      out += CompileExpression(condition.GetText() + ";").GetText();
      AppendFlat(out, "传入 缓存0");
      AppendFlat(out, std::string(w) + " 缓存0");
    } else if (w == "否则") {
      AppendFlat(out, w);
      at += used;
    } else if (w == "从") {
      size_t partsUsed = 0;
      std::string parts = ReadCondition(block, at + used, partsUsed, error).GetText();
      // The loop's start statement already opens a block at run time. A copied '{' would open a
      // second one, and the single '}' would close only that.
      at = SkipOpeningBrace(block, at + used + partsUsed);
      // Splits the head at its semicolons outside quotes. In "i=0;i<3;i=i+1" they are at 3 and 7,
      // giving "i=0;", "i<3" and "i=i+1". A missing semicolon leaves the later parts empty.
      size_t first = FindOutsideQuotes(parts, ';', 0);
      if (first == std::string::npos) first = parts.size();
      size_t second = first < parts.size() ? FindOutsideQuotes(parts, ';', first + 1) : std::string::npos;
      if (second == std::string::npos) second = parts.size();
      std::string_view all = parts;
      std::string_view initial = all.substr(0, std::min(first + 1, all.size()));
      std::string_view test = first < all.size() ? all.substr(first + 1, second - first - 1) : std::string_view();
      std::string_view step = second < all.size() ? all.substr(second + 1) : std::string_view();
      TypedValue initialCode = CompileAssignment(initial);
      if (initialCode.IsUnset()) return TypedValue();
      out += initialCode.GetText();
      // The step is written before the test. On entry the executor jumps from here to %ForBeGin%
      // and so skips the step once; each '}' returns to just after this statement and runs step,
      // then test.
      AppendFlat(out, "%ForStart%");
      TypedValue stepCode = CompileAssignment(step);
      if (stepCode.IsUnset()) return TypedValue();
      out += stepCode.GetText();
      AppendFlat(out, "%ForBeGin%");
      out += CompileExpression(std::string(test) + ";").GetText();
      AppendFlat(out, "传入 缓存0");
      AppendFlat(out, "%ForIF% 缓存0");
    } else if (w == "当") {
      size_t conditionUsed = 0;
      TypedValue condition = ReadCondition(block, at + used, conditionUsed, error);
      at = SkipOpeningBrace(block, at + used + conditionUsed);
      // The condition's code comes after the start statement, because '}' returns to that point
      // and the condition must be computed again on each round.
      AppendFlat(out, "%WhileStart%");
      out += CompileExpression(condition.GetText() + ";").GetText();
      AppendFlat(out, "传入 缓存0");
      AppendFlat(out, "当 缓存0");
    } else {
      // An assignment or an expression, read again from its start.
      TypedValue target;
      if (HasAssignment(block.substr(at))) {
        size_t targetUsed = 0;
        // The target is read first, as it stands first in the text, but is written last, once the
        // code has left a value to receive.
        target = ReadPrefix(block, at, targetUsed, error);
        if (target.IsUnset()) {
          ReportError(error);
          return TypedValue();
        }
        at += targetUsed;
      }
      size_t suffixUsed = 0;
      TypedValue expression = ReadSuffix(block, at, suffixUsed, error);
      at += suffixUsed;
      out += CompileExpression(expression.GetText() + ";").GetText();
      // A bare expression has no target, so no "传入" follows its code.
      if (!target.IsUnset()) AppendFlat(out, "传入 " + target.GetText());
    }
  }
  return TypedValue::FromText(out);
}
