// OpenSSL's EVP aes-128-ecb: the reference the library's AES is measured against.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <vector>

namespace {

const uint8_t kKey[16] = {0x9d, 0x4a, 0xb7, 0xe3, 0xf0, 0x5c, 0x6a, 0x18,
                          0xd2, 0xe7, 0xb4, 0x9f, 0x06, 0xc3, 0xa8, 0xd7};

void BM_AesEcbOpenSsl(benchmark::State& state) {
  size_t n = static_cast<size_t>(state.range(0));
  std::vector<uint8_t> in(n, 0x5A), out(n + 16);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, kKey, nullptr);
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  for (auto _ : state) {
    int len = 0;
    EVP_EncryptUpdate(ctx, out.data(), &len, in.data(), static_cast<int>(n));
    benchmark::DoNotOptimize(out.data());
  }
  EVP_CIPHER_CTX_free(ctx);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n));
}

}  // namespace

BENCHMARK(BM_AesEcbOpenSsl)->Arg(144)->Arg(4096)->Arg(65536);
