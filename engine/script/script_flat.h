#pragma once
// How the compiler writes one flat statement: seven blanks, the statement,
// ';' and a line end.

#include <string>
#include <string_view>

inline constexpr std::string_view kFlatIndent = "       ";

inline void AppendFlat(std::string& out, std::string_view statement) {
  out += kFlatIndent;
  out += statement;
  out += ";\r\n";
}
