/*
 * Runs one AES pass over a buffer in the direction the flags name. The needed size is settled
 * first, so a call with a null output is a size query that never looks at the key.
 */
#include "net/aes_transform.h"

#include "net/aes_cipher.h"
#include "net/codec_flags.h"

bool AesTransform::Run(const uint8_t* key, int keyBits, const uint8_t* data, size_t length,
                       uint8_t* output, size_t capacity, size_t* outputLength, int32_t flags) {
  if ((flags & kStageAes) == 0) return false;
  int direction = flags & kDirectionMask;
  size_t needed;
  if (direction == kDirectionForward) {
    needed = AesCipher::EncryptedLength(length);
  } else if (direction == kDirectionBackward) {
    // A tail shorter than a block is left out: 20 bytes give 16.
    needed = length - length % AesCipher::kBlock;
  } else {
    return false;
  }
  // Set before the capacity check, so a caller whose buffer was too small still learns the size.
  if (outputLength != nullptr) *outputLength = needed;
  if (output == nullptr) return true;
  if (capacity < needed) return false;
  AesCipher cipher;
  if (!cipher.SetKey(key, keyBits)) return false;
  if (direction == kDirectionForward) {
    cipher.EncryptEcb(data, length, output);
  } else {
    cipher.DecryptEcb(data, length, output);
  }
  return true;
}
