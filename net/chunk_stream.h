#pragma once
// The chunk stream: a composed body cut into pieces [int32 n][n bytes], every
// piece but the last holding exactly the maximum.

#include <cstdint>

#include "net/net_buffer.h"

// Empties `out`, writes the chunk stream of `in` (consuming it) and returns the
// number of pieces; -1 when `maximum` is not in 1..4000.
int SplitChunks(NetBuffer& in, NetBuffer& out, int32_t maximum);
// Empties `out`, then appends the bytes of every piece while at least 5 bytes
// remain. Returns the number of pieces, 0 on a bad piece length or a short piece.
int JoinChunks(const uint8_t* in, size_t length, NetBuffer& out, int32_t maximum);
