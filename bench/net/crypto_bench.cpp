// AES-128 ECB in both directions, and CRC-32 against zlib's crc32 in the same
// run (OpenSSL's AES encryption is the AES reference, in its own file).

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <vector>

#include "bench/peer_compare.h"

#include "net/aes_cipher.h"
#include "net/crc32.h"

namespace {

const uint8_t kKey[16] = {0x9d, 0x4a, 0xb7, 0xe3, 0xf0, 0x5c, 0x6a, 0x18,
                          0xd2, 0xe7, 0xb4, 0x9f, 0x06, 0xc3, 0xa8, 0xd7};

std::vector<uint8_t> Data(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 131 + 7);
  return v;
}

void BM_AesEcbOwnDecrypt(benchmark::State& state) {
  size_t n = static_cast<size_t>(state.range(0));
  std::vector<uint8_t> in = Data(n), out(n);
  AesCipher aes;
  aes.SetKey(kKey, 128);
  for (auto _ : state) {
    aes.DecryptEcb(in.data(), n, out.data());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n));
}

void BM_AesEcbOwnEncrypt(benchmark::State& state) {
  size_t n = static_cast<size_t>(state.range(0));
  std::vector<uint8_t> in = Data(n), out(n + 16);
  AesCipher aes;
  aes.SetKey(kKey, 128);
  for (auto _ : state) {
    aes.EncryptEcb(in.data(), n - 16, out.data());  // n - 16 plus the pad block: n bytes
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n));
}

// vs_peer: zlib's time over ours (above 1 is faster).
void BM_Crc32VsZlib(benchmark::State& state) {
  size_t n = static_cast<size_t>(state.range(0));
  std::vector<uint8_t> in = Data(n);
  uint32_t own = 0, zlib = 0;
  auto ours = [&] { benchmark::DoNotOptimize(own = ComputeCrc32(in.data(), n)); };
  auto reference = [&] { benchmark::DoNotOptimize(zlib = crc32(0, in.data(), static_cast<uInt>(n))); };
  ComparePeer(state, ours, reference);
  if (own != zlib) state.SkipWithError("CRCs differ");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n));
}

}  // namespace

BENCHMARK(BM_AesEcbOwnDecrypt)->Arg(144)->Arg(4096)->Arg(65536);
BENCHMARK(BM_AesEcbOwnEncrypt)->Arg(144)->Arg(4096)->Arg(65536);
BENCHMARK(BM_Crc32VsZlib)->Arg(144)->Arg(4060)->Arg(65536);
