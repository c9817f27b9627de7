/*
 * Checks the domain list kept in a file of enciphered, fixed-size records, and the key read from a
 * hex setting. Names are enciphered, written to a scratch folder and loaded back. A missing key or
 * file gives an empty list, not an error.
 */
#include "client/domain_list.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/platform/scratch_dir.h"

namespace {

constexpr SharedKey kTestKey = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

class DomainListTest : public testing::Test {
 protected:
  // The stream closes within its statement, so the bytes are on disk before the path is returned.
  // A second call with the same name replaces the file.
  std::string Write(const std::string& bytes, const char* name = "domain.dat") {
    const std::string path = scratch.path() + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  platform_test::ScratchDir scratch;
};

TEST_F(DomainListTest, WholeRecordsDecipheredAndLowerCased) {
  const std::string file = EncipherDomainList({"Good.COM", "b.c.d", "127.0.0.1"}, kTestKey);
  ASSERT_EQ(file.size(), 3 * kDomainRecordBytes);
  const std::vector<std::string> expected = {"good.com", "b.c.d", "127.0.0.1"};
  EXPECT_EQ(LoadDomainList(Write(file), kTestKey), expected);
  // A tail shorter than a record is not read.
  EXPECT_EQ(LoadDomainList(Write(file + std::string(63, 'x')), kTestKey), expected);
  EXPECT_EQ(LoadDomainList(Write(file.substr(0, 2 * kDomainRecordBytes + 10)), kTestKey),
            std::vector<std::string>(expected.begin(), expected.begin() + 2));
}

TEST_F(DomainListTest, NoKeyNoFileOrAnotherKeyAllowNothing) {
  const std::string path = Write(EncipherDomainList({"good.com"}, kTestKey));
  EXPECT_TRUE(LoadDomainList(path, std::nullopt).empty());
  EXPECT_TRUE(LoadDomainList(scratch.path() + "missing.dat", kTestKey).empty());
  EXPECT_TRUE(LoadDomainList(Write("", "empty.dat"), kTestKey).empty());
  SharedKey other = kTestKey;
  // A key wrong by one bit goes unnoticed: the record still comes back as one entry, only under
  // another name.
  other[0] ^= 1;
  const std::vector<std::string> garbled = LoadDomainList(path, other);
  ASSERT_EQ(garbled.size(), 1u);
  EXPECT_NE(garbled[0], "good.com");
}

TEST(DomainListKey, ASettingWithoutDefault) {
  // 32 hex digits make the 16 key bytes; shorter or non-hex text gives no key at all.
  EXPECT_EQ(DomainListKeyFromSetting("0102030405060708090a0b0c0d0e0f10"), kTestKey);
  EXPECT_EQ(DomainListKeyFromSetting(""), std::nullopt);
  EXPECT_EQ(DomainListKeyFromSetting("0102"), std::nullopt);
  EXPECT_EQ(DomainListKeyFromSetting("zz02030405060708090a0b0c0d0e0f10"), std::nullopt);
}

}  // namespace
