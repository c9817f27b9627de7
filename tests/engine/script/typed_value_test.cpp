/*
 * Pins down a value that carries a text, a type tag and a flag, and that can be read as a number
 * whatever its tag says. The tests build values with the From functions or the Typed helper, run
 * one operation and then check text, type and flag separately, because each operation has its own
 * rule for which of the three it changes. Between two values, the tag of the left one decides
 * whether an operator works on numbers or on text. Several tests are tables of cases that stream
 * the text into a failure, so the row at fault can be told.
 */
#include "engine/script/typed_value.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

namespace {

// Sets the tag after the text, so the two need not agree: "TRUE" can be tagged TV_BOOL and "x"
// TV_INT. The operator tests rely on this to show that the tag picks the rule and the text
// supplies the number.
TypedValue Typed(const char* text, uint8_t type, uint8_t flag = 0) {
  TypedValue v = TypedValue::FromText(text);
  v.SetType(type, flag);
  return v;
}

// Reals are written with six decimals, as printf's %f does, so 1.5 becomes "1.500000". A default
// value has an empty text and the tag TV_UNSET, and the flag is 0 unless one is passed.
TEST(TypedValueTest, ConstructorsWriteTheirTextForms) {
  struct Case {
    TypedValue value;
    const char* text;
    uint8_t type;
  } cases[] = {
      {TypedValue(), "", TV_UNSET},
      {TypedValue::FromInt(-42), "-42", TV_INT},
      {TypedValue::FromBool(true), "TRUE", TV_BOOL},
      {TypedValue::FromBool(false), "FALSE", TV_BOOL},
      {TypedValue::FromReal(1.5), "1.500000", TV_REAL},
      {TypedValue::FromReal(-0.25), "-0.250000", TV_REAL},
      {TypedValue::FromUnsigned(4294967295u), "4294967295", TV_UNSIGNED},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.GetText(), c.text);
    EXPECT_EQ(c.value.Type(), c.type) << c.text;
    EXPECT_EQ(c.value.Flag(), 0) << c.text;
  }
  EXPECT_EQ(TypedValue::FromInt(1, 7).Flag(), 7);
}

// The two assignments differ in the flag alone that is checked here: AssignString leaves the 9 in
// place, AssignText resets it to 0. ClearType takes back the tag but not the flag 4 or the text.
TEST(TypedValueTest, AssigningKeepsOrClearsTheFlag) {
  TypedValue v = TypedValue::FromInt(3, 9);
  v.AssignString("abc");
  EXPECT_EQ(v.Type(), TV_STRING);
  EXPECT_EQ(v.Flag(), 9);
  v.AssignText("x");
  EXPECT_EQ(v.Flag(), 0);
  EXPECT_EQ(v.SetType(TV_REAL, 4), TV_REAL);
  v.ClearType();
  EXPECT_EQ(v.Type(), TV_UNSET);
  EXPECT_EQ(v.Flag(), 4);
  EXPECT_EQ(v.GetText(), "x");
}

// Integers read like atoi: leading blanks, one sign, then digits up to the first other character,
// so "  -17xyz" is -17 and "+-1" is 0. Out of range texts stop at INT_MAX or INT_MIN instead of
// wrapping. "1e3" is 1 as an integer but 1000 as a real. ToBool gives back the integer, so "2"
// stays 2, and just the word "TRUE" turns into 1 although ToInt reads it as 0.
TEST(TypedValueTest, ConversionsReadLikeTheCLibrary) {
  struct Case {
    const char* text;
    int asInt;
    double asReal;
    int asBool;
  } cases[] = {
      {"TRUE", 0, 0, 1},       {"FALSE", 0, 0, 0},         {"2", 2, 2, 2},
      {"word", 0, 0, 0},       {"  -17xyz", -17, -17, -17}, {"+8", 8, 8, 8},
      {"3.75", 3, 3.75, 3},    {"", 0, 0, 0},               {"99999999999", INT_MAX, 99999999999.0, INT_MAX},
      {"-99999999999", INT_MIN, -99999999999.0, INT_MIN},   {"4294967295", INT_MAX, 4294967295.0, INT_MAX},
      {"1e3", 1, 1000, 1},     {"+-1", 0, 0, 0},
  };
  for (const Case& c : cases) {
    TypedValue v = TypedValue::FromText(c.text);
    EXPECT_EQ(v.ToInt(), c.asInt) << c.text;
    EXPECT_DOUBLE_EQ(v.ToReal(), c.asReal) << c.text;
    EXPECT_EQ(v.ToBool(), c.asBool) << c.text;
  }
}

// Numbers write their texts late and values remember what their texts read
// as: either way a value must read exactly as one made from its text.
TEST(TypedValueTest, RememberedNumbersReadAsTheirTexts) {
  TypedValue learned = TypedValue::FromText("12");
  learned.LearnForm();
  TypedValue changed = learned;
  // "12a" still reads as the integer 12, so the conversions alone would not notice a form kept
  // from "12". SniffType does: it must see the letter.
  changed.Append("a");  // what "12" read as no longer holds
  TypedValue assigned = TypedValue::FromInt(5);
  assigned.AssignString("-3");
  // The unsigned values above INT_MAX matter most: ToInt must give INT_MAX for them, as it does
  // for their texts, and not the negative number a plain cast would give.
  const TypedValue made[] = {TypedValue::FromInt(-42),        TypedValue::FromInt(INT_MIN), TypedValue::FromBool(true),
                             TypedValue::FromBool(false),     TypedValue::FromUnsigned(7),  TypedValue::FromUnsigned(4294967295u),
                             TypedValue::FromUnsigned(2147483648u), learned,            changed,
                             assigned};
  for (const TypedValue& value : made) {
    // The text is taken from a copy, so that value itself has not been asked for its text when the
    // checks below use it.
    const std::string text = TypedValue(value).GetText();
    const TypedValue plain = TypedValue::FromText(text);
    EXPECT_EQ(value.ToInt(), plain.ToInt()) << text;
    EXPECT_DOUBLE_EQ(value.ToReal(), plain.ToReal()) << text;
    EXPECT_EQ(value.ToBool(), plain.ToBool()) << text;
    // Sniffing changes the tag, so it runs on copies and the loop's values keep theirs.
    TypedValue sniffed = value, sniffedPlain = plain;
    sniffed.SniffType();
    sniffedPlain.SniffType();
    EXPECT_EQ(sniffed.Type(), sniffedPlain.Type()) << text;
    // Appending to a value whose text is not written yet starts from that text.
    TypedValue appended = value;
    // Both sides start from the same value, so -42 has to end as "-42-42".
    appended.Append(value);
    EXPECT_EQ(appended.GetText(), text + text);
    // Length counts the characters of the text even when no one has read it yet: 3 for -42.
    EXPECT_EQ(value.Length(), text.size());
    EXPECT_EQ(TypedValue(value).FindUnquoted('2', 0), plain.FindUnquoted('2', 0)) << text;
  }
  TypedValue typed = TypedValue::FromInt(8);
  // SetType changes the tag and leaves the text alone: the 8 stays "8" and does not become
  // "8.000000".
  typed.SetType(TV_REAL, 1);
  EXPECT_EQ(typed.GetText(), "8");
  EXPECT_DOUBLE_EQ(typed.ToReal(), 8.0);
}

// One optional sign in front and digits make an integer, and so do an empty text and a lone sign.
// A dot makes it a real, however many there are, so "1.2.3" is one. Anything else is a string,
// including "1e5", though ToReal understands exponents, and " 1" with its blank.
TEST(TypedValueTest, SniffTypeReadsTheBytes) {
  struct Case {
    const char* text;
    uint8_t type;
  } cases[] = {
      {"", TV_INT},        {"+", TV_INT},       {"-", TV_INT},      {"007", TV_INT},     {"-12", TV_INT},
      {".", TV_REAL},      {"1.2.3", TV_REAL},  {"-3.5", TV_REAL},  {"1e5", TV_STRING},  {" 1", TV_STRING},
      {"TRUE", TV_STRING}, {"1-2", TV_STRING},  {"金块", TV_STRING},
  };
  for (const Case& c : cases) {
    TypedValue v = TypedValue::FromText(c.text);
    v.SniffType();
    EXPECT_EQ(v.Type(), c.type) << c.text;
  }
}

TEST(TypedValueTest, FindUnquotedSkipsQuotedParts) {
  TypedValue v = TypedValue::FromText("a\"=\"bcd");
  ASSERT_EQ(v.Length(), 7u);
  // The one '=' sits between quotes, so the search fails, and failure is reported as the length of
  // the text, 7, rather than as a negative number.
  EXPECT_EQ(v.FindUnquoted('=', 0), 7u);
  TypedValue w = TypedValue::FromText("x=\"=\"=y");
  EXPECT_EQ(w.FindUnquoted('=', 0), 1u);
  // Index 2 is the opening quote. The search passes over the quoted '=' at 3 and the closing quote
  // at 4, and stops at 5. A start beyond the end, such as 99, also gives the length.
  EXPECT_EQ(w.FindUnquoted('=', 2), 5u);
  EXPECT_EQ(w.FindUnquoted('=', 99), 7u);
}

// The value takes the type of what was appended last. Appended numbers and characters leave its
// flag 3 alone, while another TypedValue brings its own flag, here 6.
TEST(TypedValueTest, AppendingLeavesTheAppendedType) {
  TypedValue v = TypedValue::FromText("n");
  v.SetType(TV_STRING, 3);
  v.AppendInt(-5);
  EXPECT_EQ(v.GetText(), "n-5");
  EXPECT_EQ(v.Type(), TV_INT);
  v.AppendReal(0.5);
  EXPECT_EQ(v.Type(), TV_REAL);
  v.AppendUnsigned(7);
  EXPECT_EQ(v.Type(), TV_UNSIGNED);
  v.Append("!");
  EXPECT_EQ(v.Type(), TV_STRING);
  EXPECT_EQ(v.Flag(), 3);
  v.Append(TypedValue::FromBool(true, 6));
  // The pieces in order are "n", "-5", "0.500000", "7", "!" and "TRUE".
  EXPECT_EQ(v.GetText(), "n-50.5000007!TRUE");
  EXPECT_EQ(v.Type(), TV_BOOL);
  EXPECT_EQ(v.Flag(), 6);
}

// An integer, bool or unsigned on the left gives an integer result: "TRUE" counts as 0 and
// 4294967295 is first cut to 2147483647. Integer overflow wraps, division rounds toward zero, and
// dividing by 0 gives 0, where a real gives inf. For strings, + and * join the texts, while - and
// / return the part that was found, so "abcabc" - "ca" is "ca".
TEST(TypedValueTest, ArithmeticFollowsTheLeftType) {
  struct Case {
    TypedValue l;
    char op;
    TypedValue r;
    const char* text;
    uint8_t type;
  } cases[] = {
      {Typed("5", TV_STRING), '+', Typed("6", TV_STRING), "56", TV_STRING},
      {Typed("5", TV_INT), '+', Typed("6", TV_STRING), "11", TV_INT},
      {Typed("1.5", TV_REAL), '+', Typed("2", TV_STRING), "3.500000", TV_REAL},
      {Typed("TRUE", TV_BOOL), '+', Typed("4", TV_INT), "4", TV_INT},
      {Typed("4294967295", TV_UNSIGNED), '+', Typed("0", TV_INT), "2147483647", TV_INT},
      {Typed("2147483647", TV_INT), '+', Typed("1", TV_INT), "-2147483648", TV_INT},
      {Typed("9", TV_INT), '-', Typed("12", TV_INT), "-3", TV_INT},
      {Typed("abcabc", TV_STRING), '-', Typed("ca", TV_STRING), "ca", TV_STRING},
      {Typed("6", TV_INT), '*', Typed("7", TV_INT), "42", TV_INT},
      {Typed("ab", TV_STRING), '*', Typed("cd", TV_STRING), "abcd", TV_STRING},
      {Typed("-7", TV_INT), '/', Typed("2", TV_INT), "-3", TV_INT},
      {Typed("7", TV_INT), '/', Typed("0", TV_INT), "0", TV_INT},
      {Typed("-2147483648", TV_INT), '/', Typed("-1", TV_INT), "-2147483648", TV_INT},
      {Typed("1", TV_REAL), '/', Typed("0", TV_INT), "inf", TV_REAL},
      {Typed("1", TV_REAL), '/', Typed("4", TV_INT), "0.250000", TV_REAL},
      {Typed("hello", TV_STRING), '/', Typed("ll", TV_STRING), "ll", TV_STRING},
  };
  for (const Case& c : cases) {
    // Whatever is not '+', '-' or '*' is divided, so a new operator in the table needs its own
    // branch here.
    TypedValue out = c.op == '+' ? c.l + c.r : c.op == '-' ? c.l - c.r : c.op == '*' ? c.l * c.r : c.l / c.r;
    EXPECT_EQ(out.GetText(), c.text) << c.l.GetText() << c.op << c.r.GetText();
    EXPECT_EQ(out.Type(), c.type) << c.l.GetText() << c.op << c.r.GetText();
  }
}

TEST(TypedValueTest, ResultFlagsComeFromTheNamedOperand) {
  TypedValue i = Typed("1", TV_INT, 1), real = Typed("1", TV_REAL, 2), s = Typed("ab", TV_STRING, 3);
  TypedValue r = Typed("2", TV_STRING, 9);
  // An integer or string on the left passes on its own flag, but a real on the left takes the flag
  // of the right operand, 9 instead of 2.
  EXPECT_EQ((i + r).Flag(), 1);
  EXPECT_EQ((real + r).Flag(), 9);
  EXPECT_EQ((s + r).Flag(), 3);
  // A string minus a text it does not contain is the left value unchanged.
  TypedValue missing = s - Typed("x", TV_STRING, 5);
  EXPECT_EQ(missing.GetText(), "ab");
  EXPECT_EQ(missing.Flag(), 3);
  // When the text is found the result is a new value with flag 0, neither the 3 nor the 5 of its
  // operands.
  EXPECT_EQ((s - Typed("b", TV_STRING, 5)).Flag(), 0);
  TypedValue joined = "pre" + s;
  EXPECT_EQ(joined.GetText(), "preab");
  EXPECT_EQ(joined.Type(), TV_STRING);
  EXPECT_EQ(joined.Flag(), 0);
}

// An integer on the left compares numbers, so 10 is not below 9, while a string on the left
// compares bytes, and '1' sorts before '9'. Two bools compare by their integer reading, which is 0
// for both words, so TRUE equals FALSE.
TEST(TypedValueTest, ComparisonsFollowTheLeftType) {
  EXPECT_FALSE(Typed("10", TV_INT) < Typed("9", TV_STRING));
  EXPECT_TRUE(Typed("10", TV_STRING) < Typed("9", TV_INT));
  EXPECT_TRUE(Typed("TRUE", TV_BOOL) == Typed("FALSE", TV_BOOL));
  EXPECT_TRUE(Typed("1.0", TV_REAL) == Typed("1", TV_STRING));
  EXPECT_FALSE(Typed("1.0", TV_STRING) == Typed("1", TV_STRING));
  EXPECT_TRUE(Typed("1.0", TV_STRING) != Typed("1", TV_STRING));
  EXPECT_TRUE(Typed("2.5", TV_REAL) >= Typed("2.5", TV_STRING));
  EXPECT_FALSE(Typed("2", TV_UNSIGNED) >= Typed("3", TV_INT));
  EXPECT_TRUE(Typed("b", TV_STRING) >= Typed("abc", TV_STRING));
  // Bytes compare as unsigned: a GBK lead byte sorts after ASCII.
  EXPECT_TRUE(Typed("z", TV_STRING) < Typed("金", TV_STRING));
  // Against a plain C string the texts are compared even for an integer tag, so 1 differs from
  // "01". Against a double the value is read as a number even for a string tag.
  EXPECT_TRUE(Typed("x", TV_INT) == "x");
  EXPECT_TRUE(Typed("1", TV_INT) != "01");
  EXPECT_TRUE(Typed("1.5", TV_STRING) > 1.0);
  EXPECT_FALSE(Typed("1.0", TV_STRING) > 1.0);
}

// Both names read as 0, so an order by number would merge "a" and "b" into one key. The second
// write to "b" replaces the 2 with 3 and adds no entry.
TEST(TypedValueTest, NamesOrderAMapByteWise) {
  std::map<TypedValue, int> names;
  names[TypedValue::FromText("b")] = 2;
  names[TypedValue::FromText("a")] = 1;
  names[TypedValue::FromText("b")] = 3;
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names.begin()->first.GetText(), "a");
  EXPECT_EQ(names.rbegin()->second, 3);
}

// Parts are added behind what the vector already holds, and the result is its new size, not the
// number of parts found.
TEST(TypedValueTest, SplitTypedValuesAtEveryComma) {
  std::vector<TypedValue> out;
  // A comma ends a part, so the last one in "a,,b," does not start an empty fourth part.
  EXPECT_EQ(SplitTypedValues("a,,b,", out), 3u);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].GetText(), "a");
  EXPECT_EQ(out[1].GetText(), "");
  EXPECT_EQ(out[1].Type(), TV_STRING);
  EXPECT_EQ(out[2].GetText(), "b");
  // Quotes do not protect a comma and blanks are kept: the text gives three parts, which makes 6
  // with the earlier three.
  EXPECT_EQ(SplitTypedValues("\"x,y\", z", out), 6u);
  EXPECT_EQ(out[3].GetText(), "\"x");
  EXPECT_EQ(out[4].GetText(), "y\"");
  EXPECT_EQ(out[5].GetText(), " z");
  EXPECT_EQ(SplitTypedValues("", out), 6u);
  EXPECT_EQ(SplitTypedValues(",", out), 7u);
  EXPECT_EQ(out[6].GetText(), "");
}

}  // namespace
