/*
 * Checks the reader of the INI file that says who sits at a table. Each test writes text to a
 * scratch file, parses it and compares either the resulting fields or the error text. One test
 * reads a complete valid file, the other goes through files that break a rule and a path where no
 * file exists.
 */
#include "tools/table-file/table_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/platform/scratch_dir.h"

namespace {

class TableFileTest : public testing::Test {
 protected:
  platform::NativePath Write(const std::string& text) {
    const std::string path = scratch.path() + "table.ini";
    // Binary mode keeps the \r\n as written, and trunc lets one test write several files under the
    // same name. The temporary stream closes at the end of the statement, so the text is on disk
    // before the path is returned.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return platform::NativePath(path);
  }
  platform_test::ScratchDir scratch;
};

TEST_F(TableFileTest, ReadsTheTableItsPlayersAndItsLookersOn) {
  TableFile table;
  std::string error;
  ASSERT_TRUE(ReadTableFile(Write("; local play\r\n[Table]\r\nRoom=9\r\nTable=4\r\n"
                                  "[Chair0]\r\nUserId=5001\r\nName=矿工甲\r\n"
                                  "[Chair2]\r\nUserId=5003\r\nName=\"b\"\r\nGender=1\r\n"
                                  "[Looker0]\r\nUserId=5004\r\nName=c\r\nChair=2\r\n"),
                            table, error))
      << error;
  EXPECT_EQ(table.roomId, 9);
  EXPECT_EQ(table.tableNo, 4);
  ASSERT_EQ(table.players.size(), 2u);
  EXPECT_EQ(table.PlayerAt(0)->name, "矿工甲");  // GBK, as the records hold it
  // Chair 1 has no section, so it gives null and not an empty player. Lookup goes by chair and not
  // by position: chair 2 is found although the list holds two players.
  EXPECT_EQ(table.PlayerAt(1), nullptr);
  EXPECT_EQ(table.PlayerAt(2)->gender, 1);
  ASSERT_EQ(table.lookers.size(), 1u);
  EXPECT_TRUE(table.FindUser(5004)->lookerOn);
  // A looker-on may name a chair that a player holds; user 5003 sits at chair 2 as well.
  EXPECT_EQ(table.FindUser(5004)->chair, 2);
  EXPECT_EQ(table.FindUser(1), nullptr);
}

TEST_F(TableFileTest, RefusesWhatWouldSeatNobodyOrSomebodyTwice) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The texts after the first have a valid [Table], so the fault in the chair or looker section is
  // what gets reported. The long name has 32 digits, one past the limit of 31.
  const Case cases[] = {
      {"[Chair0]\r\nUserId=1\r\n", "[Table] needs Room and Table"},
      {"[Table]\r\nRoom=1\r\nTable=1\r\n[Chair0]\r\nUserId=0\r\n", "Chair0: UserId missing or 0"},
      {"[Table]\r\nRoom=1\r\nTable=1\r\n[Chair0]\r\nUserId=7\r\n[Chair1]\r\nUserId=7\r\n",
       "Chair1: user 7 named twice"},
      {"[Table]\r\nRoom=1\r\nTable=1\r\n[Looker0]\r\nUserId=7\r\nChair=3\r\n", "Looker0: Chair must be 0-2"},
      {"[Table]\r\nRoom=1\r\nTable=1\r\n[Chair0]\r\nUserId=7\r\nName=12345678901234567890123456789012\r\n",
       "Chair0: Name longer than 31 bytes"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so an error text left by the case before cannot pass for this one's.
    TableFile table;
    std::string error;
    EXPECT_FALSE(ReadTableFile(Write(c.text), table, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
  TableFile table;
  std::string error;
  EXPECT_FALSE(ReadTableFile(platform::NativePath(scratch.path() + "none.ini"), table, error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
}

}  // namespace
