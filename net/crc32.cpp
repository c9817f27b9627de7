/*
 * Picks a CRC-32 kernel by what the CPU supports on the first call and keeps it from then on; the
 * function-local static makes that first choice thread-safe.
 */
#include "net/crc32.h"

#include "net/crc32_kernels.h"

namespace {

using Kernel = uint32_t (*)(uint32_t, const uint8_t*, size_t);

Kernel ChooseKernel() {
  if (CpuHasWideClmul()) return Crc32WideClmul;
  return CpuHasClmul() ? Crc32Clmul : Crc32Portable;
}

}  // namespace

uint32_t UpdateCrc32(uint32_t crc, const void* data, size_t length) {
  static const Kernel kernel = ChooseKernel();
  if (data == nullptr || length == 0) return crc;
  return kernel(crc, static_cast<const uint8_t*>(data), length);
}

uint32_t ComputeCrc32(const void* data, size_t length) { return UpdateCrc32(0, data, length); }
