/*
 * Pins the exact bytes of the run-length code, decodes them back to the same plane, and feeds in
 * damaged code that must be refused. In a group's first byte, bit 0 marks a literal, bit 1 the
 * long form, and the upper six bits hold the unit count; a long form adds 64 times its second
 * byte. Counts are in units, not bytes, so a plane of 3-byte units has a third as many.
 */
#include "engine/resource/pps_rle.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

// Fills the output with 0xEE, so a byte the decoder skips shows up as that and not as a plausible
// zero.
Bytes Decode(const Bytes& code, size_t units, size_t unitBytes, bool* ok) {
  Bytes out(units * unitBytes, 0xEE);
  *ok = RleDecode(code.data(), code.size(), out.data(), units, unitBytes);
  return out;
}

TEST(PpsRle, HandWrittenVectors) {
  struct Case {
    const char* what;
    Bytes plane;
    size_t unitBytes;
    Bytes code;
  };
  // In the first row 0x22 >> 2 is 8, and 8 + 3 * 64 = 200 units; in the second, 0x15 >> 2 is 5
  // with the literal bit set.
  const Case cases[] = {
      {"200 equal bytes: one long run", Bytes(200, 0x5A), 1, {0x22, 0x03, 0x5A}},
      {"5 distinct bytes: one short literal", {1, 2, 3, 4, 5}, 1, {0x15, 1, 2, 3, 4, 5}},
      {"one unit: short literal of one", {9}, 1, {0x05, 9}},
      {"literal, run, literal", {1, 7, 7, 7, 2}, 1, {0x05, 1, 0x0C, 7, 0x05, 2}},
      {"two runs of different values", {4, 4, 5, 5}, 1, {0x08, 4, 0x08, 5}},
      {"3-byte units", {1, 2, 3, 1, 2, 3, 9, 9, 8}, 3, {0x08, 1, 2, 3, 0x05, 9, 9, 8}},
  };
  for (const Case& c : cases) {
    size_t units = c.plane.size() / c.unitBytes;
    EXPECT_EQ(RleEncode(c.plane.data(), units, c.unitBytes), c.code) << c.what;
    EXPECT_EQ(RleEncodedSize(c.plane.data(), units, c.unitBytes), c.code.size()) << c.what;
    bool ok = false;
    EXPECT_EQ(Decode(c.code, units, c.unitBytes, &ok), c.plane) << c.what;
    EXPECT_TRUE(ok) << c.what;
  }
}

TEST(PpsRle, LongGroupsAreCutAt16383Units) {
  Bytes run(20000, 3);
  // 16383 = 63 + 255 * 64 and 3617 = 33 + 56 * 64.
  EXPECT_EQ(RleEncode(run.data(), run.size(), 1), (Bytes{0xFE, 0xFF, 3, 0x86, 0x38, 3}));

  Bytes literal(16384 + 70);
  for (size_t i = 0; i < literal.size(); ++i) literal[i] = static_cast<uint8_t>(i % 251);  // no equal neighbours
  Bytes code = RleEncode(literal.data(), literal.size(), 1);
  EXPECT_EQ(code[0], 0xFF);  // long literal, 16383 units
  EXPECT_EQ(code[1], 0xFF);
  // The second group starts after two count bytes and 16383 data bytes.
  EXPECT_EQ(code[2 + 16383], 0x1F);  // then a long literal of the other 71 = 7 + 1 * 64
  EXPECT_EQ(code[3 + 16383], 0x01);
  bool ok = false;
  EXPECT_EQ(Decode(code, literal.size(), 1, &ok), literal);
  EXPECT_TRUE(ok);
}

TEST(PpsRle, CorruptStreamsFailWithoutOverrunning) {
  struct Case {
    const char* what;
    Bytes code;
    size_t units;
  };
  // The first row codes 200 units for a plane of 100. The last fills 2 units of 3 and must fail
  // too: a stream has to fill its plane exactly.
  const Case cases[] = {
      {"run past the plane", {0x22, 0x03, 7}, 100},
      {"literal past the plane", {0x15, 1, 2, 3, 4, 5}, 4},
      {"literal cut short", {0x15, 1, 2}, 5},
      {"long form without its count byte", {0x22}, 200},
      {"run without its unit", {0x08}, 2},
      {"plane left unfilled", {0x08, 1}, 3},
  };
  for (const Case& c : cases) {
    bool ok = true;
    Decode(c.code, c.units, 1, &ok);
    EXPECT_FALSE(ok) << c.what;
  }
}

}  // namespace
