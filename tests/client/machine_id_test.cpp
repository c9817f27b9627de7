/*
 * Checks where the machine id comes from: a network adapter first, then the lobby's ini, then a
 * random value that is stored in that ini. The adapter list is passed in as a function, so each
 * source can be forced. The fixture points the system directory into a scratch folder, which also
 * serves the tests of the lobby's paths.
 */
#include "client/machine_id.h"

#include <cstring>
#include <fstream>

#include <gtest/gtest.h>

#include "client/lobby_paths.h"
#include "platform/ini_file.h"
#include "tests/platform/scratch_dir.h"

namespace {

class SystemDirTest : public testing::Test {
 protected:
  SystemDirTest() { OverrideSystemDir(scratch.path() + "sys"); }
  // The override is process-wide and would otherwise outlive the scratch folder.
  ~SystemDirTest() override { OverrideSystemDir(std::nullopt); }
  // Replaces the whole file, so a test can call it again with new content.
  void WriteIni(const std::string& text) {
    std::filesystem::create_directories(scratch.path() + "sys");
    std::ofstream(scratch.path() + "sys/kbnr.ini") << text;
  }
  std::string IniValue(const char* key) {
    return platform::GetPrivateProfileString("SYSTEM", key, "", 260, GetLobbyIniPath());
  }
  platform_test::ScratchDir scratch;
};

int OneAdapter(uint8_t (&out)[kEthernetMacBytes]) {
  const uint8_t mac[] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
  std::memcpy(out, mac, 6);
  return 1;
}
int NoAdapter(uint8_t (&)[kEthernetMacBytes]) { return 0; }
int BrokenList(uint8_t (&)[kEthernetMacBytes]) { return -1; }

TEST_F(SystemDirTest, AnAdapterGivesItsAddressThenZeros) {
  WriteIni("[SYSTEM]\r\nUniqueID=fromlobby\r\n");
  // Six address bytes give 12 hex digits, and 19 zeros fill the id up to 31 characters.
  EXPECT_EQ(GetMachineUniqueId(OneAdapter), "001a2b3c4d5e" + std::string(19, '0'));
  EXPECT_EQ(IniValue("UniqueID"), "fromlobby");  // not written back
}

TEST_F(SystemDirTest, WithoutAdaptersTheLobbysIdIsUsedTrimmed) {
  WriteIni("[system]\r\nuniqueid=\" 0123456789abcdef0123456789abcdefXYZ\"\r\n");
  // The first 31 characters are taken before trimming. One of them is the leading space, so 30
  // remain. Section and key are found regardless of case.
  EXPECT_EQ(GetMachineUniqueId(NoAdapter), "0123456789abcdef0123456789abcd");
}

TEST_F(SystemDirTest, WithNoIdAtAllARandomOneIsKept) {
  // Neither the ini nor its folder exist yet.
  const std::string made = GetMachineUniqueId(BrokenList);
  ASSERT_EQ(made.size(), 31u);
  EXPECT_EQ(made.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(IniValue("UniqueID"), made);
  // The second call returns the stored id instead of making another. A failed adapter list (-1)
  // and an empty one (0) both lead to the ini.
  EXPECT_EQ(GetMachineUniqueId(NoAdapter), made);
}

TEST_F(SystemDirTest, LobbyPaths) {
  EXPECT_EQ(GetLobbyExePath(), "");
  // Without a known lobby folder the path stays relative.
  EXPECT_EQ(GetAdvertDomainFile(), "Share\\advert\\domain.dat");
  WriteIni("[SYSTEM]\r\nExePath=C:\\游戏\\Lobby\\lobby.exe\r\n");
  EXPECT_EQ(GetLobbyExePath(), "C:\\游戏\\Lobby\\lobby.exe");
  EXPECT_EQ(GetLobbyDir(), "C:\\游戏\\Lobby\\");
  EXPECT_EQ(GetAdvertDomainFile(), "C:\\游戏\\Lobby\\Share\\advert\\domain.dat");
  WriteIni("[SYSTEM]\r\nExePath=" + std::string(300, 'p') + "\r\n");
  // The path is cut to 259 characters, which with the terminator fill 260.
  EXPECT_EQ(GetLobbyExePath().size(), 259u);
}

TEST(MachineId, TheSystemsAdapterListFitsTheBuffer) {
  uint8_t out[kEthernetMacBytes] = {};
  const int count = GetEthernetMacs(out);
  ASSERT_GE(count, 0);
  ASSERT_LE(count, kMaxEthernetMacs);
  // Every address takes six bytes; those after the last one must stay zero.
  for (size_t i = 6 * static_cast<size_t>(count); i < sizeof(out); ++i) EXPECT_EQ(out[i], 0) << i;
}

}  // namespace
