/*
 * Implements a script value that is a text plus a type code, with conversions between text and
 * numbers and the operators on them. Integers and booleans start as a number with the text left
 * pending, and GetText writes it on first demand; reals are written at once. The pending mark, the
 * remembered form and the stored integer must agree, so whatever changes the text resets the first
 * two. The operators pick integer, real or text handling by the left operand and read the right
 * one through the same conversion, whatever its type.
 */
#include "engine/script/typed_value.h"

#include <charconv>
#include <climits>
#include <system_error>

#include "engine/base/text_helpers.h"
#include "platform/text.h"

namespace {

bool IsIntegerLike(uint8_t type) { return type == TV_INT || type == TV_BOOL || type == TV_UNSIGNED; }

// The part of l at the first occurrence of r's text, or l unchanged.
TypedValue FindPart(const TypedValue& l, const TypedValue& r) {
  // The part found equals r's text, so "abcd" with "bc" gives "bc" as a plain string with flag 0,
  // while a miss returns l with its own type and flag.
  size_t at = l.GetText().find(r.GetText());
  if (at == std::string::npos) return l;
  return TypedValue::FromText(std::string_view(l.GetText()).substr(at, r.Length()));
}

TypedValue Concatenate(const TypedValue& l, const TypedValue& r) {
  TypedValue out = l;
  out.Append(r.GetText());  // TV_STRING with l's flag
  return out;
}

}  // namespace

std::string IntText(int value) { return std::to_string(value); }

std::string UnsignedText(uint32_t value) { return std::to_string(value); }

std::string RealText(double value) {
  // Six decimals, as "%f" writes them in the C locale, whatever locale the
  // process runs in.
  char buffer[400];
  // The longest finite double needs a sign, 309 digits, a point and six decimals, 317 bytes, so
  // the buffer holds every one.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  if (ec != std::errc()) return "0.000000";
  return std::string(buffer, end);
}

// Call only while a text is pending: anything but kIntText is written as a boolean, which would
// overwrite a finished text.
void TypedValue::WriteText() const {
  if (pending_ == kIntText) {
    text_ = IntText(int_);
  } else {
    text_ = int_ != 0 ? "TRUE" : "FALSE";
  }
  pending_ = kWritten;
}

std::string& TypedValue::EditText() {
  // A pending number must be written first, or the appended text would land on an empty string and
  // the digits would be lost.
  GetText();
  form_ = kFormUnknown;
  return text_;
}

TypedValue TypedValue::FromInt(int value, uint8_t flag) {
  TypedValue out;
  out.SetInt(value, flag);
  return out;
}
TypedValue TypedValue::FromBool(bool value, uint8_t flag) {
  TypedValue out;
  out.SetBool(value, flag);
  return out;
}
// Digits beyond the sixth decimal are lost here: 1 / 3 is kept as "0.333333", and multiplying that
// by 3 gives "0.999999".
TypedValue TypedValue::FromReal(double value, uint8_t flag) { return TypedValue(RealText(value), TV_REAL, flag); }
TypedValue TypedValue::FromUnsigned(uint32_t value, uint8_t flag) {
  TypedValue out;
  out.SetUnsigned(value, flag);
  return out;
}

void TypedValue::SetLargeUnsigned(uint32_t value, uint8_t flag) {
  // This must come first, because it resets the type and the form that are set below. 3000000000
  // keeps its full digits as text, with 2147483647 as its integer.
  AssignString(UnsignedText(value));
  type_ = TV_UNSIGNED;
  flag_ = flag;
  // Digits only: it sniffs as an integer, and ToInt clamps it to the int range.
  int_ = INT_MAX;
  form_ = kFormInt;
}

TypedValue TypedValue::FromText(std::string_view text) { return TypedValue(std::string(text), TV_STRING, 0); }

void TypedValue::AssignText(std::string_view text) {
  text_.assign(text);
  pending_ = kWritten;
  form_ = kFormUnknown;
  type_ = TV_STRING;
  flag_ = 0;
}

void TypedValue::AssignString(std::string_view text) {
  text_.assign(text);
  pending_ = kWritten;
  form_ = kFormUnknown;
  type_ = TV_STRING;
}

uint8_t TypedValue::SetType(uint8_t type, uint8_t flag) {
  type_ = type;
  flag_ = flag;
  return type_;
}

// Being const, this does not remember what it parses; LearnForm does that for repeated reads.
int TypedValue::ToInt() const { return form_ == kFormInt ? int_ : platform::ParseInt(GetText()); }

double TypedValue::ToReal() const {
  // Only a pending integer may take the shortcut. A known integer form is not enough, since int_
  // may be clamped: the text "3000000000" must give 3000000000, not 2147483647.
  return pending_ == kIntText ? static_cast<double>(int_) : platform::ParseDouble(GetText());
}

int TypedValue::TextToBool() const {
  // Reading text_ directly works because ToBool has already answered for both kinds of pending
  // value, so the text is written by now.
  if (text_ == "TRUE") return 1;
  if (text_ == "FALSE") return 0;
  return ToInt();
}

// A sign counts only as the first byte and points are not counted: "-5" is an integer, "5-" a
// string and "1.2.3" a real. Empty text and a lone sign pass as integers. A blank anywhere makes a
// string.
TypedValue::Form TypedValue::FormOf(std::string_view text) {
  bool point = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') continue;
    if (c == '.') {
      point = true;
    } else if ((c == '+' || c == '-') && i == 0) {
      continue;
    } else {
      return kFormString;
    }
  }
  return point ? kFormReal : kFormInt;
}

void TypedValue::ReadForm() {
  // An unknown form implies a written text, because SetNumber sets the form whenever it leaves a
  // text pending.
  form_ = FormOf(text_);
  if (form_ == kFormInt) int_ = platform::ParseInt(text_);
}

uint8_t TypedValue::SniffedType() const {
  Form form = form_ != kFormUnknown ? static_cast<Form>(form_) : FormOf(text_);
  return form == kFormInt ? TV_INT : form == kFormReal ? TV_REAL : TV_STRING;
}

void TypedValue::SniffType() {
  // The declared type is replaced, so an unsigned value becomes TV_INT and a boolean TV_STRING.
  LearnForm();
  type_ = SniffedType();
}

size_t TypedValue::FindUnquoted(char c, size_t start) const {
  const std::string& text = GetText();
  bool quoted = false;
  // The scan begins at 0 even for a later start, since the quotes before it decide whether start
  // lies inside a quoted part. In "a,b",c with start 1, the comma at 2 is quoted and the answer is
  // 5.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') {
      quoted = !quoted;
    } else if (!quoted && i >= start && text[i] == c) {
      return i;
    }
  }
  return text.size();
}

TypedValue& TypedValue::Append(const TypedValue& other) {
  EditText() += other.GetText();
  type_ = other.type_;
  // Only this overload takes over the flag; the others keep the one the value had.
  flag_ = other.flag_;
  return *this;
}

TypedValue& TypedValue::Append(std::string_view text) {
  EditText() += text;
  type_ = TV_STRING;
  return *this;
}

// This joins digits and does not add: "12" with 3 appended becomes "123", typed TV_INT.
TypedValue& TypedValue::AppendInt(int value) {
  EditText() += IntText(value);
  type_ = TV_INT;
  return *this;
}

TypedValue& TypedValue::AppendReal(double value) {
  EditText() += RealText(value);
  type_ = TV_REAL;
  return *this;
}

TypedValue& TypedValue::AppendUnsigned(uint32_t value) {
  EditText() += UnsignedText(value);
  type_ = TV_UNSIGNED;
  return *this;
}

TypedValue operator+(const TypedValue& l, const TypedValue& r) {
  // The integer result carries the left flag, the real one the right flag. An integer 2 plus the
  // text "3.9" gives 5, as the right side is read as an integer.
  if (IsIntegerLike(l.Type())) return TypedValue::FromInt(WrapAdd(l.ToInt(), r.ToInt()), l.Flag());
  if (l.Type() == TV_REAL) return TypedValue::FromReal(l.ToReal() + r.ToReal(), r.Flag());
  return Concatenate(l, r);
}

TypedValue operator-(const TypedValue& l, const TypedValue& r) {
  if (IsIntegerLike(l.Type())) return TypedValue::FromInt(WrapSubtract(l.ToInt(), r.ToInt()), l.Flag());
  if (l.Type() == TV_REAL) return TypedValue::FromReal(l.ToReal() - r.ToReal(), r.Flag());
  return FindPart(l, r);
}

TypedValue operator*(const TypedValue& l, const TypedValue& r) {
  if (IsIntegerLike(l.Type())) return TypedValue::FromInt(WrapMultiply(l.ToInt(), r.ToInt()), l.Flag());
  if (l.Type() == TV_REAL) return TypedValue::FromReal(l.ToReal() * r.ToReal(), r.Flag());
  return Concatenate(l, r);
}

TypedValue operator/(const TypedValue& l, const TypedValue& r) {
  if (IsIntegerLike(l.Type())) return TypedValue::FromInt(SafeDivide(l.ToInt(), r.ToInt()), l.Flag());
  if (l.Type() == TV_REAL) return TypedValue::FromReal(l.ToReal() / r.ToReal(), r.Flag());
  return FindPart(l, r);
}

// The order of operands matters: integer 5 equals the text "5.9", which reads as 5, but the text
// "5.9" on the left is compared by bytes and differs.
bool operator==(const TypedValue& l, const TypedValue& r) {
  if (IsIntegerLike(l.Type())) return l.ToInt() == r.ToInt();
  if (l.Type() == TV_REAL) return l.ToReal() == r.ToReal();
  return l.GetText() == r.GetText();
}

bool operator!=(const TypedValue& l, const TypedValue& r) { return !(l == r); }

bool operator<(const TypedValue& l, const TypedValue& r) {
  if (IsIntegerLike(l.Type())) return l.ToInt() < r.ToInt();
  if (l.Type() == TV_REAL) return l.ToReal() < r.ToReal();
  // Digits held as strings compare as text, so "10" is less than "9".
  return l.GetText() < r.GetText();  // std::string compares bytes as unsigned
}

bool operator>=(const TypedValue& l, const TypedValue& r) {
  if (IsIntegerLike(l.Type())) return l.ToInt() >= r.ToInt();
  if (l.Type() == TV_REAL) return !(l.ToReal() < r.ToReal());
  return l.GetText() >= r.GetText();
}

TypedValue operator+(std::string_view l, const TypedValue& r) {
  return TypedValue::FromText(std::string(l) + r.GetText());
}

bool operator==(const TypedValue& l, std::string_view r) { return l.GetText() == r; }
bool operator!=(const TypedValue& l, std::string_view r) { return l.GetText() != r; }
bool operator>(const TypedValue& l, double r) { return l.ToReal() > r; }

size_t SplitTypedValues(std::string_view text, std::vector<TypedValue>& out) {
  std::vector<std::string> pieces;
  SplitComma(text, pieces);
  for (const std::string& piece : pieces) out.push_back(TypedValue::FromText(piece));
  return out.size();
}
