#include "engine/script/script_statements.h"

#include <string_view>
#include <unordered_map>

StatementKind StatementKindOf(std::string_view word) {
  // Built from the table once, by the first statement any script runs.
  static const std::unordered_map<std::string_view, StatementKind> kinds = [] {
    std::unordered_map<std::string_view, StatementKind> map;
    for (const StatementWord& entry : kStatementWords) map.emplace(entry.word, entry.kind);
    return map;
  }();
  auto it = kinds.find(word);
  return it != kinds.end() ? it->second : StatementKind::kUnknown;
}
