/*
 * Fixes the results of small helpers for numbers, strings, paths, hex text and ids, and of turning
 * a host name into an IPv4 address, largely at the edges of their input. The address test installs
 * its own name resolver to count lookups and choose their results, and reads the reason for a
 * failure from the last socket error.
 */
#include "net/net_helpers.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>

#include "net/resolve_address.h"
#include "net/socket_error.h"

namespace {

TEST(NetHelpers, FloorLog2AndPowerOfTwo) {
  // Zero and negative input give 0; the rest rounds down, so 1023, just short of 2^10, gives 9.
  const std::pair<int64_t, int> logs[] = {{-5, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {1023, 9}, {1024, 10}};
  for (auto [n, expect] : logs) EXPECT_EQ(FloorLog2(n), expect) << n;
  // Exponents below 0 count as 0, and from 31 on the result stays at INT32_MAX because 2^31 does
  // not fit.
  const std::pair<int, int32_t> powers[] = {{-1, 1}, {0, 1}, {1, 2}, {10, 1024}, {30, 1 << 30}, {31, INT32_MAX}, {64, INT32_MAX}};
  for (auto [n, expect] : powers) EXPECT_EQ(PowerOfTwo(n), expect) << n;
}

TEST(NetHelpers, CopyStringNHasStrncpySemantics) {
  char out[8];
  std::memset(out, 'x', sizeof out);
  CopyStringN(out, "ab", 5);
  // The two characters are padded with zeros up to the count of 5, and the sixth byte keeps its
  // fill.
  EXPECT_EQ(std::string(out, 6), std::string("ab\0\0\0x", 6));
  CopyStringN(out, "abcdef", 3);
  // A count of 3 writes no terminator: the zero in the fourth byte is left from the padding of the
  // copy before.
  EXPECT_EQ(std::string(out, 4), std::string("abc\0", 4));
  // A negative count copies the whole string with its terminator, which here replaces an 'x' left
  // in the sixth byte.
  CopyStringN(out, "whole", -1);
  EXPECT_STREQ(out, "whole");
  CopyStringN(nullptr, "x", 1);
  CopyStringN(out, nullptr, 1);
  EXPECT_STREQ(out, "whole");
}

TEST(NetHelpers, SplitPathParts) {
  const std::string path = "C:\\Games\\skins\\skin.ini";
  EXPECT_EQ(SplitPathParts(path, kPathName | kPathExtension), "skin.ini");
  EXPECT_EQ(SplitPathParts(path, kPathDrive | kPathFolder), "C:\\Games\\skins\\");
  EXPECT_EQ(SplitPathParts(path, kPathName), "skin");
  EXPECT_EQ(SplitPathParts(path, kPathExtension), ".ini");
  // The only dot belongs to the folder name, so the file has no extension.
  EXPECT_EQ(SplitPathParts("skins.d\\readme", kPathExtension), "");
  EXPECT_EQ(SplitPathParts("readme.txt", kPathFolder | kPathName), "readme");
}

TEST(NetHelpers, PathExistsTellsFilesFromFolders) {
  std::string dir = testing::TempDir();
  EXPECT_TRUE(PathExists(dir, true));
  EXPECT_FALSE(PathExists(dir, false));
  EXPECT_FALSE(PathExists(dir + "/no such file", false));
}

TEST(NetHelpers, BytesToHexAppends) {
  std::string text = "id:";
  const uint8_t bytes[] = {0x00, 0x0f, 0xa0, 0xff};
  BytesToHex(bytes, sizeof bytes, text);
  EXPECT_EQ(text, "id:000fa0ff");
}

TEST(NetHelpers, VersionFlagsAreTheFixedDesktopAnswer) {
  uint32_t flags = 0;
  ASSERT_TRUE(GetWindowsVersionFlags(&flags));
  EXPECT_EQ(flags, kVersionNtAbove6 | kVersionWorkstation);
}

TEST(NetHelpers, UniqueIdsAre31LowerCaseHexDigits) {
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    std::string id;
    ASSERT_TRUE(MakeUniqueId(id));
    ASSERT_EQ(id.size(), 31u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 20u);
  // A string that already holds something is refused and left as it was.
  std::string kept = "already";
  EXPECT_FALSE(MakeUniqueId(kept));
  EXPECT_EQ(kept, "already");
}

TEST(ResolveAddress, EmptyDottedNamedAndTooLong) {
  sockaddr_in a;
  ASSERT_TRUE(ResolveAddress("", 4000, a));
  EXPECT_EQ(a.sin_addr.s_addr, htonl(INADDR_ANY));
  EXPECT_EQ(a.sin_port, htons(4000));
  int lookups = 0;
  // The resolver hands back addresses in network byte order, hence the htonl.
  SetNameResolverForTesting([&](const std::string& name) -> std::optional<uint32_t> {
    ++lookups;
    if (name == "table.test") return htonl(0x7F000002);
    return std::nullopt;
  });
  ASSERT_TRUE(ResolveAddress("127.0.0.9", 1, a));
  EXPECT_EQ(a.sin_addr.s_addr, htonl(0x7F000009));
  EXPECT_EQ(lookups, 0);  // a dotted address is never looked up
  ASSERT_TRUE(ResolveAddress("table.test", 1, a));
  EXPECT_EQ(a.sin_addr.s_addr, htonl(0x7F000002));
  // Clearing the error first shows that the value read afterwards was set by this call.
  SetLastSocketError(0);
  EXPECT_FALSE(ResolveAddress("elsewhere.test", 1, a));
  EXPECT_EQ(GetLastSocketError(), kSocketErrorInvalid);
  SetLastSocketError(0);
  // A name of 128 characters fails before the resolver is asked, so the count stays at the two
  // earlier lookups.
  EXPECT_FALSE(ResolveAddress(std::string(128, 'a'), 1, a));
  EXPECT_EQ(GetLastSocketError(), kSocketErrorInvalid);
  EXPECT_EQ(lookups, 2);
  // The resolver is global and refers to this test's local counter, so it must not outlive the
  // test.
  SetNameResolverForTesting(nullptr);
}

}  // namespace
