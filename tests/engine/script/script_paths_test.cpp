/*
 * Runs IsPathBelowFolder over a table of paths, each paired with whether it must be accepted.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/script/script_paths.h"

namespace {

TEST(ScriptPathsTest, OnlyPlainRelativePathsStayBelowTheirFolder) {
  // Dots are refused when they make up a whole part, so "..a" passes and ".." does not. A lead
  // byte with no trail byte after it fails, as do empty parts, colons and control characters. The
  // longest path accepted has 259 bytes.
  const struct {
    std::string path;
    bool below;
  } cases[] = {
      {"a.wav", true},
      {"snd\\a.wav", true},
      {"snd/a.wav", true},
      {"击中\\hit.wav", true},
      {"..a\\b..", true},
      // A trail byte 0x5C belongs to its character; the '\' after it separates.
      {"\x95\x5C.wav", true},
      {"\x95\x5C\\..\\x", false},
      {"a\x95", false},
      {"", false},
      {".", false},
      {"..", false},
      {"..\\a", false},
      {"a\\..\\b", false},
      {"a/./b", false},
      {"\\a", false},
      {"/etc/passwd", false},
      {"a\\", false},
      {"a\\\\b", false},
      {"c:a.wav", false},
      {"a\tb", false},
      {"a\x7F", false},
      {std::string(259, 'a'), true},
      {std::string(260, 'a'), false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsPathBelowFolder(c.path), c.below) << c.path;
}

}  // namespace
