/*
 * Runs AES over buffers with one pair of kernels, the CPU's AES instructions or the portable code.
 * SetKey must succeed first: it fills both key schedules and the round count that the other
 * methods hand to the kernel.
 */
#include "net/aes_cipher.h"

#include <cstring>

#include "net/aes_kernels.h"

namespace {

using Kernel = void (*)(const uint8_t*, int, const uint8_t*, uint8_t*, size_t);

struct Kernels {
  Kernel encrypt;
  Kernel decrypt;
};

const Kernels& Chosen() {
  // Chosen on the first call and kept; C++ makes this initialisation safe across threads.
  static const Kernels k = CpuHasAesNi() ? Kernels{AesNiEncrypt, AesNiDecrypt}
                                         : Kernels{AesPortableEncrypt, AesPortableDecrypt};
  return k;
}

}  // namespace

bool AesCipher::SetKey(const uint8_t* key, int bits) {
  // 128 bits give 4 words and 10 rounds; 129 give 5 words and are refused.
  int nk = (bits + 31) / 32;
  if (key == nullptr || (nk != 4 && nk != 6 && nk != 8)) return false;
  rounds_ = nk + 6;
  AesExpandKey(key, nk, enc_, dec_);
  return true;
}

void AesCipher::EncryptBlock(const uint8_t in[16], uint8_t out[16]) const {
  Chosen().encrypt(enc_, rounds_, in, out, 1);
}

void AesCipher::DecryptBlock(const uint8_t in[16], uint8_t out[16]) const {
  Chosen().decrypt(dec_, rounds_, in, out, 1);
}

void AesCipher::EncryptBlocks(const uint8_t* in, size_t blocks, uint8_t* out) const {
  if (blocks != 0) Chosen().encrypt(enc_, rounds_, in, out, blocks);
}

void AesCipher::EncryptEcb(const uint8_t* in, size_t n, uint8_t* out) const {
  size_t whole = n / kBlock;
  EncryptBlocks(in, whole, out);
  // For n = 20 one block is enciphered whole, then 4 bytes and 12 zeros: 32 bytes written.
  uint8_t last[kBlock] = {};
  if (n % kBlock != 0) std::memcpy(last, in + whole * kBlock, n % kBlock);
  EncryptBlock(last, out + whole * kBlock);
}

// Padding is not removed, so the caller must know the plain length.
void AesCipher::DecryptEcb(const uint8_t* in, size_t n, uint8_t* out) const {
  size_t whole = n / kBlock;
  if (whole != 0) Chosen().decrypt(dec_, rounds_, in, out, whole);
}
