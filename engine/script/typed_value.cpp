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
  size_t at = l.GetText().find(r.GetText());
  if (at == std::string::npos) return l;
  return TypedValue::FromText(std::string_view(l.GetText()).substr(at, r.Length()));
}

TypedValue Concatenate(const TypedValue& l, const TypedValue& r) {
  TypedValue out = l;
  out.AssignString(l.GetText() + r.GetText());
  return out;
}

}  // namespace

std::string IntText(int value) { return std::to_string(value); }

std::string UnsignedText(uint32_t value) { return std::to_string(value); }

std::string RealText(double value) {
  // Six decimals, as "%f" writes them in the C locale, whatever locale the
  // process runs in.
  char buffer[400];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  if (ec != std::errc()) return "0.000000";
  return std::string(buffer, end);
}

int WrapAdd(int l, int r) { return static_cast<int>(static_cast<uint32_t>(l) + static_cast<uint32_t>(r)); }
int WrapSubtract(int l, int r) { return static_cast<int>(static_cast<uint32_t>(l) - static_cast<uint32_t>(r)); }
int WrapMultiply(int l, int r) { return static_cast<int>(static_cast<uint32_t>(l) * static_cast<uint32_t>(r)); }
int SafeDivide(int l, int r) {
  if (r == 0) return 0;
  if (l == INT_MIN && r == -1) return INT_MIN;
  return l / r;
}
int SafeRemainder(int l, int r) {
  if (r == 0 || r == -1) return 0;
  return l % r;
}

TypedValue TypedValue::FromInt(int value, uint8_t flag) { return TypedValue(IntText(value), TV_INT, flag); }
TypedValue TypedValue::FromBool(bool value, uint8_t flag) {
  return TypedValue(value ? "TRUE" : "FALSE", TV_BOOL, flag);
}
TypedValue TypedValue::FromReal(double value, uint8_t flag) { return TypedValue(RealText(value), TV_REAL, flag); }
TypedValue TypedValue::FromUnsigned(uint32_t value, uint8_t flag) {
  return TypedValue(UnsignedText(value), TV_UNSIGNED, flag);
}
TypedValue TypedValue::FromText(std::string_view text) { return TypedValue(std::string(text), TV_STRING, 0); }

void TypedValue::AssignText(std::string_view text) {
  text_.assign(text);
  type_ = TV_STRING;
  flag_ = 0;
}

void TypedValue::AssignString(std::string_view text) {
  text_.assign(text);
  type_ = TV_STRING;
}

uint8_t TypedValue::SetType(uint8_t type, uint8_t flag) {
  type_ = type;
  flag_ = flag;
  return type_;
}

int TypedValue::ToInt() const { return platform::ParseInt(text_); }

double TypedValue::ToReal() const { return platform::ParseDouble(text_); }

int TypedValue::ToBool() const {
  if (text_ == "TRUE") return 1;
  if (text_ == "FALSE") return 0;
  return ToInt();
}

void TypedValue::SniffType() {
  bool point = false;
  for (size_t i = 0; i < text_.size(); ++i) {
    char c = text_[i];
    if (c >= '0' && c <= '9') continue;
    if (c == '.') {
      point = true;
    } else if ((c == '+' || c == '-') && i == 0) {
      continue;
    } else {
      type_ = TV_STRING;
      return;
    }
  }
  type_ = point ? TV_REAL : TV_INT;
}

size_t TypedValue::FindUnquoted(char c, size_t start) const {
  bool quoted = false;
  for (size_t i = 0; i < text_.size(); ++i) {
    if (text_[i] == '"') {
      quoted = !quoted;
    } else if (!quoted && i >= start && text_[i] == c) {
      return i;
    }
  }
  return text_.size();
}

TypedValue& TypedValue::Append(const TypedValue& other) {
  text_ += other.text_;
  type_ = other.type_;
  flag_ = other.flag_;
  return *this;
}

TypedValue& TypedValue::Append(std::string_view text) {
  text_ += text;
  type_ = TV_STRING;
  return *this;
}

TypedValue& TypedValue::AppendInt(int value) {
  text_ += IntText(value);
  type_ = TV_INT;
  return *this;
}

TypedValue& TypedValue::AppendReal(double value) {
  text_ += RealText(value);
  type_ = TV_REAL;
  return *this;
}

TypedValue& TypedValue::AppendUnsigned(uint32_t value) {
  text_ += UnsignedText(value);
  type_ = TV_UNSIGNED;
  return *this;
}

TypedValue operator+(const TypedValue& l, const TypedValue& r) {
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

bool operator==(const TypedValue& l, const TypedValue& r) {
  if (IsIntegerLike(l.Type())) return l.ToInt() == r.ToInt();
  if (l.Type() == TV_REAL) return l.ToReal() == r.ToReal();
  return l.GetText() == r.GetText();
}

bool operator!=(const TypedValue& l, const TypedValue& r) { return !(l == r); }

bool operator<(const TypedValue& l, const TypedValue& r) {
  if (IsIntegerLike(l.Type())) return l.ToInt() < r.ToInt();
  if (l.Type() == TV_REAL) return l.ToReal() < r.ToReal();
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
