/*
 * Enciphers and deciphers byte vectors with the lobby's block cipher and checks lengths, padding
 * and fixed known output. It also covers how a key is read from a setting and which message kinds
 * are enciphered at all.
 */
#include "client/lobby_cipher.h"

#include <gtest/gtest.h>

#include "client/lobby_messages.h"

namespace {

TEST(LobbyCipher, KindsFromTheLobbyRoundTrip) {
  std::vector<uint8_t> record(188);
  for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>(i * 7);
  const std::vector<uint8_t> sealed = EncryptLobbyData(record, kDefaultLobbyKey);
  // 188 bytes are padded to the next multiple of 16. Deciphering keeps the padding, so a reader
  // has to know the record's own length.
  EXPECT_EQ(sealed.size(), 192u);
  EXPECT_NE(std::vector<uint8_t>(sealed.begin(), sealed.begin() + 188), record);
  const std::vector<uint8_t> opened = DecryptLobbyData(sealed, kDefaultLobbyKey);
  ASSERT_EQ(opened.size(), 192u);
  EXPECT_EQ(std::vector<uint8_t>(opened.begin(), opened.begin() + 188), record);
  EXPECT_EQ(opened[191], 0);  // the padding

  LobbyKey other = kDefaultLobbyKey;
  other[0] ^= 1;
  // A single changed key bit is enough to give different plaintext.
  EXPECT_NE(DecryptLobbyData(sealed, other), opened);
}

TEST(LobbyCipher, KnownBlocksUnderTheDefaultKey) {
  // Standard AES-128, each block on its own (ECB): what the lobby computes.
  const std::vector<uint8_t> plain = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                      0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
  const std::vector<uint8_t> expected = {0xb3, 0x9e, 0x09, 0x4d, 0x07, 0xb6, 0xdc, 0x11,
                                         0x23, 0xdf, 0x14, 0x50, 0x98, 0x85, 0x9b, 0xc7};
  std::vector<uint8_t> twice = plain;
  twice.insert(twice.end(), plain.begin(), plain.end());
  std::vector<uint8_t> sealed = EncryptLobbyData(twice, kDefaultLobbyKey);
  // Input that already fills its blocks gains a whole extra one: 32 bytes become 48.
  ASSERT_EQ(sealed.size(), 48u);
  EXPECT_EQ(std::vector<uint8_t>(sealed.begin(), sealed.begin() + 16), expected);
  // Equal plaintext blocks give equal ciphertext blocks, since no block depends on the one before.
  EXPECT_EQ(std::vector<uint8_t>(sealed.begin() + 16, sealed.begin() + 32), expected);
  sealed.resize(16);
  EXPECT_EQ(DecryptLobbyData(sealed, kDefaultLobbyKey), plain);
}

TEST(LobbyCipher, PartialTailDeciphersToZeros) {
  std::vector<uint8_t> sealed = EncryptLobbyData(std::vector<uint8_t>(16, 9), kDefaultLobbyKey);
  // The sealed data is 32 bytes, so this cuts it to one whole block and five bytes of the next.
  // Only the whole block can be deciphered; the result still keeps the length of 21.
  sealed.resize(21, 0xFF);
  const auto opened = DecryptLobbyData(sealed, kDefaultLobbyKey);
  ASSERT_EQ(opened.size(), 21u);
  EXPECT_EQ(opened[0], 9);
  EXPECT_EQ(opened[20], 0);
}

TEST(LobbyCipher, KeySetting) {
  EXPECT_EQ(LobbyKeyFromSetting(""), kDefaultLobbyKey);
  EXPECT_EQ(LobbyKeyFromSetting("C7E94FA3D6B85C20E7F1A49C3BD268E5"), kDefaultLobbyKey);
  const LobbyKey mine = LobbyKeyFromSetting("000102030405060708090a0b0c0d0e0f");
  EXPECT_EQ(mine[1], 1);
  EXPECT_EQ(mine[15], 15);
  // A setting that is too short, or has a character that is not a hex digit, falls back to the
  // default key as a whole; no part of it is used.
  EXPECT_EQ(LobbyKeyFromSetting("0001"), kDefaultLobbyKey);
  EXPECT_EQ(LobbyKeyFromSetting("zz0102030405060708090a0b0c0d0e0f"), kDefaultLobbyKey);
}

TEST(LobbyCipher, OnlyTheLobbysKindsAreEnciphered) {
  for (uint32_t kind : {1u, 4u, 6u, 7u, 13u, 14u}) EXPECT_TRUE(IsEncipheredLobbyKind(kind)) << kind;
  for (uint32_t kind : {0u, 2u, 3u, 5u, 8u, 15u}) EXPECT_FALSE(IsEncipheredLobbyKind(kind)) << kind;
}

}  // namespace
