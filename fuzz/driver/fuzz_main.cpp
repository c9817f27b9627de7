// A small mutation loop for the g++ build, which has no libFuzzer: it drives
// the same LLVMFuzzerTestOneInput entry points a clang build links against
// libFuzzer. It has no coverage feedback; it mutates and splices the seeds the
// target makes with the program's own writers plus the files it is given.
//
//   target [-seconds=N] [-seed=N] [FILE|DIR ...]
//
// Every given file is run once first (regression inputs); then, while time is
// left, mutated inputs are run. The input being run is written to
// ./fuzz-crash-<target> when the process dies in a sanitizer or hangs.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <sanitizer/common_interface_defs.h>

#include "fuzz/driver/fuzz_seeds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// One input may take this long before it counts as a hang: a picture at the
// size cap takes seconds on a loaded machine.
constexpr unsigned kHangSeconds = 60;
constexpr size_t kMaxInput = 64 * 1024;

const std::string* current = nullptr;
char crashPath[512] = "fuzz-crash";

void SaveCurrent() {
  if (current == nullptr) return;
  const int fd = open(crashPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return;
  ssize_t ignored = write(fd, current->data(), current->size());
  (void)ignored;
  close(fd);
}

void OnHang(int) {
  SaveCurrent();
  const char text[] = "fuzz: an input ran too long (saved)\n";
  ssize_t ignored = write(2, text, sizeof text - 1);
  (void)ignored;
  _exit(3);
}

// A target's own checks end in a trap or an abort, which the sanitizers leave
// alone: the input is saved before the signal ends the process.
void OnFatalSignal(int signal) {
  SaveCurrent();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void Run(const std::string& input) {
  current = &input;
  alarm(kHangSeconds);
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
  alarm(0);
  current = nullptr;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Collect(const std::filesystem::path& path, std::vector<std::string>& out) {
  if (std::filesystem::is_directory(path)) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(path))
      if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) out.push_back(ReadFile(file));
  } else {
    out.push_back(ReadFile(path));
  }
}

class Mutator {
 public:
  Mutator(const std::vector<std::string>& corpus, uint64_t seed) : corpus_(corpus), rng_(seed) {}

  std::string Next() {
    std::string s = corpus_.empty() ? std::string() : corpus_[Below(corpus_.size())];
    const int count = 1 + static_cast<int>(Below(4));
    for (int i = 0; i < count; ++i) Mutate(s);
    if (s.size() > kMaxInput) s.resize(kMaxInput);
    return s;
  }

 private:
  size_t Below(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

  void Mutate(std::string& s) {
    static const int64_t kInteresting[] = {0,     1,      -1,         2,          7,         8,
                                           16,    32,     64,         100,        127,       128,
                                           255,   256,    1000,       1024,       4096,      32767,
                                           -32768, 65535, 65536,      100000,     0x7FFFFFFF, -0x7FFFFFFF - 1,
                                           0xFFFFFFFFLL};
    const size_t at = Below(s.size() + 1);
    switch (Below(s.empty() ? 3 : 10)) {
      case 0: {  // insert random bytes
        std::string bytes(1 + Below(8), '\0');
        for (char& c : bytes) c = static_cast<char>(Below(256));
        s.insert(at, bytes);
        break;
      }
      case 1: {  // insert a piece of another corpus entry
        if (corpus_.empty()) break;
        const std::string& other = corpus_[Below(corpus_.size())];
        if (other.empty()) break;
        const size_t from = Below(other.size());
        s.insert(at, other.substr(from, 1 + Below(std::min<size_t>(64, other.size() - from))));
        break;
      }
      case 2: {  // a number as text
        const int64_t v = kInteresting[Below(std::size(kInteresting))];
        s.insert(at, std::to_string(Below(2) ? v : -v));
        break;
      }
      case 3:
        s[Below(s.size())] ^= static_cast<char>(1u << Below(8));
        break;
      case 4:
        s[Below(s.size())] = static_cast<char>(Below(256));
        break;
      case 5: {  // erase a run
        const size_t from = Below(s.size());
        s.erase(from, 1 + Below(std::min<size_t>(16, s.size() - from)));
        break;
      }
      case 6: {  // overwrite with a little-endian interesting value
        const int64_t v = kInteresting[Below(std::size(kInteresting))];
        const size_t width = size_t{1} << Below(3);
        const size_t from = Below(s.size());
        for (size_t i = 0; i < width && from + i < s.size(); ++i)
          s[from + i] = static_cast<char>(static_cast<uint64_t>(v) >> (8 * i));
        break;
      }
      case 7: {  // duplicate a run
        const size_t from = Below(s.size());
        const std::string run = s.substr(from, 1 + Below(std::min<size_t>(32, s.size() - from)));
        s.insert(Below(s.size() + 1), run);
        break;
      }
      case 8: {  // splice: this entry's head, another's tail
        if (corpus_.empty()) break;
        const std::string& other = corpus_[Below(corpus_.size())];
        s = s.substr(0, at) + other.substr(Below(other.size() + 1));
        break;
      }
      default: {  // add or take a small amount from a byte
        char& c = s[Below(s.size())];
        c = static_cast<char>(c + static_cast<int>(Below(33)) - 16);
        break;
      }
    }
  }

  const std::vector<std::string>& corpus_;
  std::mt19937_64 rng_;
};

}  // namespace

// The undefined-behaviour checker's runtime ends the process without the
// address checker's death callback; ending in an abort lets the signal
// handler keep the input instead.
extern "C" const char* __ubsan_default_options() { return "abort_on_error=1:print_stacktrace=1"; }

int main(int argc, char** argv) {
  double seconds = 0;
  uint64_t seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::vector<std::string> given;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("-seconds=", 0) == 0) {
      seconds = std::atof(arg.c_str() + 9);
    } else if (arg.rfind("-seed=", 0) == 0) {
      seed = std::strtoull(arg.c_str() + 6, nullptr, 10);
    } else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "usage: %s [-seconds=N] [-seed=N] [FILE|DIR ...]\n", argv[0]);
      return 2;
    } else {
      Collect(arg, given);
    }
  }
  std::snprintf(crashPath, sizeof crashPath, "fuzz-crash-%s",
                std::filesystem::path(argv[0]).filename().c_str());
  __sanitizer_set_death_callback(SaveCurrent);
  std::signal(SIGALRM, OnHang);
  for (int signal : {SIGILL, SIGABRT}) std::signal(signal, OnFatalSignal);

  for (const std::string& input : given) Run(input);
  std::vector<std::string> corpus = FuzzSeeds();
  for (const std::string& input : corpus) Run(input);
  corpus.insert(corpus.end(), given.begin(), given.end());

  Mutator mutator(corpus, seed);
  uint64_t runs = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    Run(mutator.Next());
    ++runs;
  }
  std::printf("%s: %zu given, %zu seeds, %llu mutated runs (seed %llu)\n",
              std::filesystem::path(argv[0]).filename().c_str(), given.size(),
              corpus.size() - given.size(), static_cast<unsigned long long>(runs),
              static_cast<unsigned long long>(seed));
  return 0;
}
