#pragma once
// AES as FIPS-197 with 16-byte blocks, and the library's ECB mode over it.
// The CPU's AES instructions are used where present; the portable tables give
// the same bytes elsewhere.

#include <cstddef>
#include <cstdint>

class AesCipher {
 public:
  static constexpr size_t kBlock = 16;

  // Key bits 97..128 give AES-128, 161..192 AES-192, 225..256 AES-256;
  // any other count is refused. The key is read as (bits + 31) / 32 whole
  // 32-bit words: 16, 24 or 32 bytes.
  bool SetKey(const uint8_t* key, int bits);

  void EncryptBlock(const uint8_t in[16], uint8_t out[16]) const;
  void DecryptBlock(const uint8_t in[16], uint8_t out[16]) const;

  // Output length of EncryptEcb: n - n % 16 + 16, so there is always padding.
  static size_t EncryptedLength(size_t n) { return n - n % kBlock + kBlock; }
  // Enciphers every whole block, then the rest zero-padded to a block; a
  // length that is a multiple of 16 gains the encipherment of 16 zero bytes.
  void EncryptEcb(const uint8_t* in, size_t n, uint8_t* out) const;
  // Deciphers the whole blocks of `in`: writes n - n % 16 bytes.
  void DecryptEcb(const uint8_t* in, size_t n, uint8_t* out) const;
  // Enciphers `blocks` whole blocks, without padding.
  void EncryptBlocks(const uint8_t* in, size_t blocks, uint8_t* out) const;

 private:
  // Round keys in FIPS-197 byte order; the decryption keys are those of the
  // equivalent inverse cipher (reversed, InvMixColumns on the inner ones).
  alignas(16) uint8_t enc_[16 * 15] = {};
  alignas(16) uint8_t dec_[16 * 15] = {};
  int rounds_ = 0;
};
