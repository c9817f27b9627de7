/*
 * Checks the base64 coder in both directions, through its two output forms: bytes in one unbroken
 * run, and text with a line break after every 72 characters. Small wrappers turn the results into
 * strings so that one table can drive both forms. Decoding is likewise run through the text and
 * the byte entry points, which must agree on result and output for each input.
 */
#include "net/base64_coder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Bytes(const std::string& s) {
  auto out = Base64Coder::EncodeBytes(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  return std::string(out.begin(), out.end());
}

std::string Text(const std::string& s) {
  return Base64Coder::EncodeText(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

TEST(Base64Coder, PadsTheLastGroupAsTheStandardSays) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {":", "Og=="},
      {"user:pass", "dXNlcjpwYXNz"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Bytes(c.in), c.out) << c.in;
    EXPECT_EQ(Text(c.in), c.out) << c.in;
  }
}

TEST(Base64Coder, UsesTheWholeAlphabetIncludingPlusAndSlash) {
  // Each 6-bit value once, in order, spells the alphabet.
  std::string packed;
  for (int i = 0; i < 64; i += 4) {
    // Four 6-bit values fill 24 bits, which leave as three bytes. For i = 0 the values 0, 1, 2, 3
    // make 0x001083, and the bytes 00 10 83 encode as "ABCD".
    uint32_t v = (uint32_t(i) << 18) | (uint32_t(i + 1) << 12) | (uint32_t(i + 2) << 6) | (i + 3);
    packed.push_back(static_cast<char>(v >> 16));
    packed.push_back(static_cast<char>(v >> 8));
    packed.push_back(static_cast<char>(v));
  }
  EXPECT_EQ(Bytes(packed), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
  EXPECT_EQ(Bytes("\xff\xff\xff"), "////");
  // The bits of fb ef be fall into four groups of 111110, which is 62 or "+"; three ff bytes give
  // four times 63, or "/".
  EXPECT_EQ(Bytes("\xfb\xef\xbe"), "++++");
}

TEST(Base64Coder, TextBreaksAfterEvery72CharactersBytesNever) {
  // 54 bytes make exactly one line of 72 characters.
  std::string line(54, 'a');
  std::string encodedLine = Bytes(line);
  ASSERT_EQ(encodedLine.size(), 72u);
  // A full line gets its break even when no text follows it, so a caller cannot take the break as
  // a sign of more.
  EXPECT_EQ(Text(line), encodedLine + "\r\n");
  EXPECT_EQ(Text(line + line + "a"), encodedLine + "\r\n" + encodedLine + "\r\n" + "YQ==");
  std::string padded(53, 'a');  // 72 characters, the last group padded
  EXPECT_EQ(Text(padded), Bytes(padded) + "\r\n");
  // 50 bytes make 17 groups or 68 characters, short of a full line, so no break is added.
  EXPECT_EQ(Text(std::string(50, 'a')).find('\r'), std::string::npos);
  std::string longBytes = Bytes(std::string(1000, 'z'));
  EXPECT_EQ(longBytes.find_first_of("\r\n"), std::string::npos);
  // 1000 bytes make 334 groups, the last one padded, and 334 * 4 = 1336.
  EXPECT_EQ(longBytes.size(), 1336u);
}

std::string Decoded(const std::string& text, bool* ok) {
  // The two outputs start with different leftovers, so they can only compare equal if the decoder
  // drops what was there, on failure too.
  std::vector<uint8_t> out = {'x'};
  *ok = Base64Coder::DecodeText(text, out);
  std::vector<uint8_t> viaBytes = {'y'};
  bool okBytes = Base64Coder::DecodeBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size(), viaBytes);
  EXPECT_EQ(okBytes, *ok) << text;
  EXPECT_EQ(viaBytes, out) << text;
  return std::string(out.begin(), out.end());
}

TEST(Base64Coder, DecodesWhatItEncodesAndRefusesStrangers) {
  struct Case {
    std::string in;
    bool ok;
    std::string out;
  } cases[] = {
      {"", true, ""},
      {"Zm9vYmFy", true, "foobar"},
      {"Zm9vYg==", true, "foob"},
      {"Zm8=", true, "fo"},
      {"Zm9 v\r\nYm\tE=", true, "fooba"},  // blanks and line breaks skipped
      {"Zg==garbage!", true, "f"},             // nothing after the first "=" is read
      {"Zm8", true, "fo"},                     // a short last group without padding
      {"Zm9vY", false, ""},                    // one character holds no whole byte
      {"Zm9v!mFy", false, ""},
      {"Zm9v-w==", false, ""},
  };
  for (const Case& c : cases) {
    bool ok = false;
    EXPECT_EQ(Decoded(c.in, &ok), c.out) << c.in;
    EXPECT_EQ(ok, c.ok) << c.in;
  }
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  bool ok = false;
  // The 512 bytes encode to 684 characters with nine breaks among them. The second copy starts one
  // byte into a group, so each byte value is met at two different places within a group.
  EXPECT_EQ(Decoded(Text(all + all), &ok), all + all);  // across the text form's line breaks
  EXPECT_TRUE(ok);
}

}  // namespace
