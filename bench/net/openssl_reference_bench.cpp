// The library's AES-128 ECB encryption against OpenSSL's EVP aes-128-ecb
// encryption of the same bytes, in the same run.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <algorithm>
#include <vector>

#include "bench/peer_compare.h"
#include "net/aes_cipher.h"

namespace {

const uint8_t kKey[16] = {0x9d, 0x4a, 0xb7, 0xe3, 0xf0, 0x5c, 0x6a, 0x18,
                          0xd2, 0xe7, 0xb4, 0x9f, 0x06, 0xc3, 0xa8, 0xd7};

// vs_peer: OpenSSL's time over ours (above 1 is faster).
void BM_AesEcbEncryptVsOpenSsl(benchmark::State& state) {
  size_t n = static_cast<size_t>(state.range(0));
  std::vector<uint8_t> in(n, 0x5A), own(n), ref(n);
  AesCipher aes;
  aes.SetKey(kKey, 128);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, kKey, nullptr);
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  // Ours always pads: n - 16 bytes and the pad block are n / 16 blocks, as EVP's n bytes.
  auto ours = [&] {
    aes.EncryptEcb(in.data(), n - 16, own.data());
    benchmark::DoNotOptimize(own.data());
  };
  auto openssl = [&] {
    int len = 0;
    EVP_EncryptUpdate(ctx, ref.data(), &len, in.data(), static_cast<int>(n));
    benchmark::DoNotOptimize(ref.data());
  };
  ComparePeer(state, ours, openssl);
  // Where the inputs coincide (every block but our pad block) so must the outputs.
  if (!std::equal(own.begin(), own.end() - 16, ref.begin())) state.SkipWithError("ciphertexts differ");
  EVP_CIPHER_CTX_free(ctx);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n));
}

}  // namespace

BENCHMARK(BM_AesEcbEncryptVsOpenSsl)->Arg(144)->Arg(4096)->Arg(65536);
