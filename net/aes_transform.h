#pragma once
// The cipher stage's transform: AES in ECB mode with the caller's raw key.

#include <cstddef>
#include <cstdint>

struct AesTransform {
  // Fails unless `flags` hold kStageAes and the key is usable. Forward writes
  // length - length % 16 + 16 bytes (zero padding, always at least one byte);
  // backward deciphers the whole blocks and writes length - length % 16 bytes.
  // With a null `output` only `outputLength` is set. `capacity` bounds what is
  // written: a smaller output fails.
  static bool Run(const uint8_t* key, int keyBits, const uint8_t* data, size_t length,
                  uint8_t* output, size_t capacity, size_t* outputLength, int32_t flags);
};
