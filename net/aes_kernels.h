#pragma once
// The block kernels behind AesCipher. Both work on round keys in FIPS-197 byte
// order; tests run both against each other.

#include <cstddef>
#include <cstdint>

// Expands `key` (nk words) into rounds + 1 round keys for both directions.
void AesExpandKey(const uint8_t* key, int nk, uint8_t* enc, uint8_t* dec);

void AesPortableEncrypt(const uint8_t* rk, int rounds, const uint8_t* in, uint8_t* out,
                        size_t blocks);
void AesPortableDecrypt(const uint8_t* rk, int rounds, const uint8_t* in, uint8_t* out,
                        size_t blocks);

bool CpuHasAesNi();
void AesNiEncrypt(const uint8_t* rk, int rounds, const uint8_t* in, uint8_t* out, size_t blocks);
void AesNiDecrypt(const uint8_t* rk, int rounds, const uint8_t* in, uint8_t* out, size_t blocks);
