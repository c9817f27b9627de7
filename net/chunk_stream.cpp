/*
 * Cuts a buffer into length-prefixed pieces and joins such pieces back together, either way
 * returning how many pieces were handled.
 */
#include "net/chunk_stream.h"

#include <cstring>

#include "net/byte_order.h"
#include "net/net_log.h"
#include "net/wire_format.h"

int SplitChunks(NetBuffer& in, NetBuffer& out, int32_t maximum) {
  if (maximum < 1 || maximum > kMaxChunkSize) return -1;
  out.Reset();
  int pieces = AppendChunkStream(in.GetSize(), maximum, out,
                                 [&in](size_t at, size_t n, uint8_t* to) { std::memcpy(to, in.At(at), n); });
  in.Reset();
  return pieces;
}

int JoinChunks(const uint8_t* in, size_t length, NetBuffer& out, int32_t maximum) {
  out.Reset();
  int pieces = 0;
  size_t at = 0;
  while (length - at >= 5) {
    int32_t n = LoadLEInt32(in + at);
    if (n < 0 || n > maximum) {
      LogWrite("packet length error! len = %ld", static_cast<long>(n));
      // Pieces appended before the bad one stay in `out`, so a caller must go by the return value
      // and not by what the buffer holds.
      return 0;
    }
    at += 4;
    if (length - at < static_cast<size_t>(n)) {
      LogWrite("packet decompose error! len = %ld", static_cast<long>(n));
      return 0;
    }
    out.Append(in + at, static_cast<size_t>(n));
    at += static_cast<size_t>(n);
    ++pieces;
  }
  return pieces;
}
