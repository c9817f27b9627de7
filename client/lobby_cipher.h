#pragma once
// The cipher of the lobby's payloads: AES-128 in ECB mode under a key shared
// with the lobby. The key is a setting; its default is the lobby's own.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

using LobbyKey = std::array<uint8_t, 16>;

constexpr LobbyKey kDefaultLobbyKey = {0xc7, 0xe9, 0x4f, 0xa3, 0xd6, 0xb8, 0x5c, 0x20,
                                       0xe7, 0xf1, 0xa4, 0x9c, 0x3b, 0xd2, 0x68, 0xe5};

// The setting's text: 32 hexadecimal digits. An empty or malformed setting
// gives the default (a malformed one with a log line that does not show it).
LobbyKey LobbyKeyFromSetting(std::string_view hex);

// A block of the payload's length: its whole 16-byte blocks deciphered, the
// bytes past the last whole block zero.
std::vector<uint8_t> DecryptLobbyData(std::span<const uint8_t> payload, const LobbyKey& key);
// The lobby's side: zero-padded to whole blocks, always at least one byte of
// padding, as the lobby writes it.
std::vector<uint8_t> EncryptLobbyData(std::span<const uint8_t> payload, const LobbyKey& key);
