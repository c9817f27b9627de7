#pragma once
// The one value type of the script interpreter, also used by the controls and
// the chat: a text with a type code that says how to read it. Every value is
// a text; the arithmetic and comparison operators take their kind from the
// left operand's type. What the text reads as (SniffType's answer and an
// integer's value) is remembered once known, so a number made by FromInt or
// read once is not read from its text again, and an integer's text is only
// written when something asks for it. Like the interpreter, a value belongs
// to one thread: even reading the text of a new number may write it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum TypedValueType : uint8_t {
  TV_UNSET = 0,  // empty; also the failure result of parsers and look-ups
  TV_STRING = 5,
  TV_INT = 10,       // signed decimal
  TV_BOOL = 20,      // "TRUE" or "FALSE"
  TV_REAL = 30,      // six decimals
  TV_UNSIGNED = 40,  // unsigned decimal
};

class TypedValue {
 public:
  TypedValue() = default;

  static TypedValue FromInt(int value, uint8_t flag = 0);
  static TypedValue FromBool(bool value, uint8_t flag = 0);
  static TypedValue FromReal(double value, uint8_t flag = 0);
  static TypedValue FromUnsigned(uint32_t value, uint8_t flag = 0);
  // A TV_STRING value with flag 0.
  static TypedValue FromText(std::string_view text);

  // As FromInt, FromBool and FromUnsigned, into this value.
  void SetInt(int value, uint8_t flag = 0) { SetNumber(value, TV_INT, flag, kIntText); }
  void SetBool(bool value, uint8_t flag = 0) { SetNumber(value ? 1 : 0, TV_BOOL, flag, kBoolText); }
  void SetUnsigned(uint32_t value, uint8_t flag = 0) {
    if (value > static_cast<uint32_t>(INT32_MAX)) return SetLargeUnsigned(value, flag);
    SetNumber(static_cast<int>(value), TV_UNSIGNED, flag, kIntText);
  }

  // Both make the value TV_STRING; AssignText clears the flag, AssignString keeps it.
  void AssignText(std::string_view text);
  void AssignString(std::string_view text);
  uint8_t SetType(uint8_t type, uint8_t flag);
  void ClearType() { type_ = TV_UNSET; }

  const std::string& GetText() const {
    if (pending_ != kWritten) WriteText();
    return text_;
  }
  size_t Length() const { return GetText().size(); }
  // Length() <= n, without writing a number's text: one still to be written
  // is never longer than 11 bytes, so n must be at least that.
  bool TextFitsIn(size_t n) const { return pending_ != kWritten || text_.size() <= n; }
  uint8_t Type() const { return type_; }
  uint8_t Flag() const { return flag_; }
  bool IsUnset() const { return type_ == TV_UNSET; }
  // The caller keeps the position within the text.
  char CharAt(size_t position) const { return GetText()[position]; }

  // atoi and atof of the text, independent of the process's locale. An
  // integer beyond the int range is clamped to it.
  int ToInt() const;
  double ToReal() const;
  // 1 for exactly "TRUE", 0 for exactly "FALSE", otherwise ToInt.
  int ToBool() const {
    if (form_ == kFormInt || pending_ == kBoolText) return int_;
    return TextToBool();
  }
  // TV_INT, TV_REAL or TV_STRING by the text's bytes.
  void SniffType();
  // The type SniffType would give, the value unchanged.
  uint8_t SniffedType() const;
  // Reads the text once, as SniffType does, without changing the type, so
  // that later SniffType and ToInt calls need not read it.
  void LearnForm() {
    if (form_ == kFormUnknown) ReadForm();
  }
  // True when the text is known to sniff as TV_INT, with ToInt's answer.
  bool KnownInt(int& value) const {
    value = int_;
    return form_ == kFormInt;
  }
  // The first `c` at or after `start` outside double quotes; the length when none.
  size_t FindUnquoted(char c, size_t start) const;

  // Appending leaves the type of what was appended.
  TypedValue& Append(const TypedValue& other);
  TypedValue& Append(std::string_view text);
  TypedValue& AppendInt(int value);
  TypedValue& AppendReal(double value);
  TypedValue& AppendUnsigned(uint32_t value);

 private:
  // What the text sniffs as; kFormInt also means int_ is ToInt's answer.
  enum Form : uint8_t { kFormUnknown, kFormInt, kFormReal, kFormString };

  TypedValue(std::string text, uint8_t type, uint8_t flag) : text_(std::move(text)), type_(type), flag_(flag) {}
  // Texts still to be written from int_: IntText, or "TRUE" or "FALSE".
  enum Pending : uint8_t { kWritten, kIntText, kBoolText };

  // Makes the value one whose text is written from `value` when first read.
  void SetNumber(int value, uint8_t type, uint8_t flag, Pending pending) {
    text_.clear();
    type_ = type;
    flag_ = flag;
    int_ = value;
    form_ = pending == kIntText ? kFormInt : kFormString;
    pending_ = pending;
  }
  void SetLargeUnsigned(uint32_t value, uint8_t flag);
  void WriteText() const;
  void ReadForm();
  int TextToBool() const;
  static Form FormOf(std::string_view text);
  // The text to change: written first, and what it read as forgotten.
  std::string& EditText();

  mutable std::string text_;
  int32_t int_ = 0;
  uint8_t type_ = TV_UNSET;
  uint8_t flag_ = 0;  // carried along by copies, never decided on
  uint8_t form_ = kFormUnknown;
  mutable uint8_t pending_ = kWritten;
};

// Text forms of the numeric types.
std::string IntText(int value);
std::string RealText(double value);
std::string UnsignedText(uint32_t value);

// Integer arithmetic wraps around as 32-bit machine arithmetic does; a
// division or remainder by 0 gives 0.
inline int WrapAdd(int l, int r) { return static_cast<int>(static_cast<uint32_t>(l) + static_cast<uint32_t>(r)); }
inline int WrapSubtract(int l, int r) { return static_cast<int>(static_cast<uint32_t>(l) - static_cast<uint32_t>(r)); }
inline int WrapMultiply(int l, int r) { return static_cast<int>(static_cast<uint32_t>(l) * static_cast<uint32_t>(r)); }
inline int SafeDivide(int l, int r) {
  if (r == 0) return 0;
  if (l == INT32_MIN && r == -1) return INT32_MIN;
  return l / r;
}
inline int SafeRemainder(int l, int r) {
  if (r == 0 || r == -1) return 0;
  return l % r;
}

TypedValue operator+(const TypedValue& l, const TypedValue& r);
TypedValue operator-(const TypedValue& l, const TypedValue& r);
TypedValue operator*(const TypedValue& l, const TypedValue& r);
TypedValue operator/(const TypedValue& l, const TypedValue& r);
bool operator==(const TypedValue& l, const TypedValue& r);
bool operator!=(const TypedValue& l, const TypedValue& r);
bool operator<(const TypedValue& l, const TypedValue& r);
bool operator>=(const TypedValue& l, const TypedValue& r);

// A plain string followed by the value's text: TV_STRING, flag 0.
TypedValue operator+(std::string_view l, const TypedValue& r);
// Byte-wise text comparison with a plain string (the interpreter's keyword tests).
bool operator==(const TypedValue& l, std::string_view r);
bool operator!=(const TypedValue& l, std::string_view r);
// ToReal against a number (the interpreter's version check).
bool operator>(const TypedValue& l, double r);

// Appends one TV_STRING value per comma-separated piece (no quoting, no
// trimming, no empty last piece after a trailing comma) and returns out's size.
size_t SplitTypedValues(std::string_view text, std::vector<TypedValue>& out);
