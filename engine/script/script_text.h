#pragma once
// Text readers that the script compiler and the executor share. Each reads
// from `text` at `start`, returns what it read (TV_UNSET on failure) and sets
// `consumed` to the bytes it used from `start`; a failure still consumes what
// it scanned, so a caller always moves on. Blanks are space, CR and LF.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/script/typed_value.h"

bool IsBlank(char c);
// NUL, blank, '(', ')', ',', ';' or '='.
bool IsSeparatorChar(char c);
// One of ! % & * + - / < = > |.
bool IsOperatorChar(char c);
bool IsOperator(std::string_view word);
// The words that stand alone as statements: type words, braces, "跳出".
bool IsTypeWordOrBrace(std::string_view word);

// The statement word: '{' or '}' alone, or the bytes up to a blank, '(', ';'
// or '{', with one following blank or ';'. Words of 16 bytes or more give
// TV_UNSET with nothing consumed.
TypedValue ReadWord(std::string_view text, size_t start, size_t& consumed);
// The text inside the first '(' and its matching ')', which is consumed.
TypedValue ReadCondition(std::string_view text, size_t start, size_t& consumed, std::string& error);
// The text up to the first ';' or '=' (consumed), trailing blanks cut.
TypedValue ReadPrefix(std::string_view text, size_t start, size_t& consumed, std::string& error);
// The text up to the first ';' outside double quotes (consumed), trailing blanks cut.
TypedValue ReadSuffix(std::string_view text, size_t start, size_t& consumed, std::string& error);
// The bytes up to a separator (IsSeparatorChar).
TypedValue ReadFunctionName(std::string_view text, size_t start, size_t& consumed, std::string& error);

// Commas outside quotes and parentheses, plus one when a non-blank item
// follows the last of them: an empty list counts 0.
int CountArguments(std::string_view list);
// A lone '=' outside quotes before the first ';' outside quotes.
bool HasAssignment(std::string_view text);
// The first `c` at or after `start` outside double quotes, or npos.
size_t FindOutsideQuotes(std::string_view text, char c, size_t start);
