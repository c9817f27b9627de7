#pragma once
// The chunk stream: a composed body cut into pieces [int32 n][n bytes], every
// piece but the last holding exactly the maximum.

#include <cstdint>

#include <cstddef>

#include "net/byte_order.h"
#include "net/net_buffer.h"

// Empties `out`, writes the chunk stream of `in` (consuming it) and returns the
// number of pieces; -1 when `maximum` is not in 1..4000.
int SplitChunks(NetBuffer& in, NetBuffer& out, int32_t maximum);

// Appends the chunk stream of a body of `size` bytes to `out`, each piece's
// bytes written in place by `write(offset, n, destination)`; returns the
// number of pieces. `maximum` must be in 1..4000.
template <class Write>
int AppendChunkStream(size_t size, int32_t maximum, NetBuffer& out, Write&& write) {
  size_t most = static_cast<size_t>(maximum);
  out.Reserve(out.GetSize() + size + 4 * (size / most + 1));
  int pieces = 0;
  for (size_t at = 0; at < size; at += most, ++pieces) {
    size_t n = size - at < most ? size - at : most;
    uint8_t* piece = out.AppendSpace(4 + n);
    StoreLEInt32(piece, static_cast<int32_t>(n));
    write(at, n, piece + 4);
  }
  return pieces;
}
// Empties `out`, then appends the bytes of every piece while at least 5 bytes
// remain. Returns the number of pieces, 0 on a bad piece length or a short piece.
int JoinChunks(const uint8_t* in, size_t length, NetBuffer& out, int32_t maximum);
