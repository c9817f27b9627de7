// Arbitrary bytes as what the lobby writes on its channel to the client: the
// client's end reads the frames and answers those that want an answer; then
// the lobby's end closes. Every frame handed on holds at most the copy-data
// cap, and the link must end, once, as soon as the bytes run out (the checks
// trap).

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "fuzz/driver/fuzz_seeds.h"
#include "platform/lobby_channel.h"

namespace {

using platform::LobbyFrame;

constexpr auto kMostWait = std::chrono::seconds(5);

void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// A frame as the channel writes it: length, flags, sequence, target, code,
// wparam, lparam, copy kind, then the data.
std::string Frame(uint32_t flags, uint32_t sequence, uint32_t code, uint32_t kind, const std::string& data) {
  std::string out;
  for (uint32_t v : {static_cast<uint32_t>(data.size()), flags, sequence, 0x5001u, code, 0x1234u, 7u, kind}) {
    Put32(out, v);
  }
  return out + data;
}

}  // namespace

// An enter record's copy data, a posted notice, a sent one and a stray answer.
std::vector<std::string> FuzzSeeds() {
  const std::string copy = Frame(0, 0, 0x4A, 1, std::string(48, '\x11'));
  const std::string sent = Frame(1, 9, 0x0401, 0, "");
  const std::string answer = Frame(2, 3, 0, 0, "");
  return {copy, copy + sent + answer, sent + Frame(0, 0, 0x4A, 14, std::string(300, 'a'))};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return 0;
  std::mutex lock;
  std::condition_variable changed;
  int closes = 0;
  {
    platform::LobbyChannel channel(
        ends[0],
        [](LobbyFrame& frame) -> uint32_t {
          if (frame.data.size() > LobbyFrame::kMaxData) __builtin_trap();
          return frame.code;
        },
        [&](const std::string&) {
          std::lock_guard guard(lock);
          ++closes;
          changed.notify_all();
        });
    channel.Start();
    for (size_t sent = 0; sent < size;) {
      const ssize_t n = send(ends[1], data + sent, size - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    shutdown(ends[1], SHUT_WR);
    std::unique_lock guard(lock);
    if (!changed.wait_for(guard, kMostWait, [&] { return closes != 0; })) __builtin_trap();
  }
  close(ends[1]);
  if (closes != 1) __builtin_trap();
  return 0;
}
