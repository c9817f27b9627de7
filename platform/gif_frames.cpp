#include "platform/gif_frames.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/picture_header.h"

namespace platform {
namespace {

constexpr int kMaxCodeBits = 12;
constexpr uint32_t kTableSize = 1u << kMaxCodeBits;

uint32_t Le16(std::string_view b, size_t at) { return uint8_t(b[at]) | uint32_t{uint8_t(b[at + 1])} << 8; }

bool StartsBlock(uint8_t c) { return c == 0x21 || c == 0x2C || c == 0x3B; }

// The data blocks of a frame read as one stream of codes, least significant
// bit first, as the decoder fetches them.
class CodeReader {
 public:
  CodeReader(std::string_view b, size_t firstBlock) : b_(b), next_(firstBlock) {}

  // The next code of `bits` bits; false at the end of the blocks.
  bool Read(int bits, uint32_t& code) {
    while (have_ < bits) {
      if (left_ == 0 && !NextBlock()) return false;
      value_ |= uint64_t{uint8_t(b_[at_++])} << have_;
      have_ += 8;
      --left_;
    }
    code = static_cast<uint32_t>(value_ & ((1u << bits) - 1));
    value_ >>= bits;
    have_ -= bits;
    return true;
  }
  // Where the block that held the last bit read ends.
  size_t EndOfCurrentBlock() const { return at_ + left_; }
  // Past the terminating empty block (or the end of the bytes).
  size_t EndOfBlocks() {
    while (NextBlock()) {
    }
    return std::min(next_, b_.size());
  }

 private:
  bool NextBlock() {
    if (ended_ || next_ >= b_.size()) return false;
    const size_t length = uint8_t(b_[next_]);
    if (length == 0) {
      ended_ = true;
      ++next_;
      return false;
    }
    at_ = next_ + 1;
    left_ = std::min(length, b_.size() - at_);
    next_ = at_ + length;
    return left_ > 0;
  }

  std::string_view b_;
  size_t next_;
  size_t at_ = 0;
  size_t left_ = 0;
  uint64_t value_ = 0;
  int have_ = 0;
  bool ended_ = false;  // the empty block that ends them was read
};

struct FrameData {
  bool wellFormed = false;
  size_t readTo = 0;  // where the decoder stops reading once the frame is whole
  size_t end = 0;     // past the frame's blocks
};

// Follows the codes as the decoder grows its table and code width, counting
// the pixels they give. Every code must name an entry that exists (or the
// one about to be made), and the first after a clear must be a colour: then
// each entry's chain only runs down to lower codes and stays short.
FrameData ReadFrameData(std::string_view b, size_t codeSizeAt, uint64_t pixels) {
  const int codeSize = uint8_t(b[codeSizeAt]);
  const uint32_t clear = 1u << codeSize, end = clear + 1;
  std::array<uint32_t, kTableSize> length{};
  for (uint32_t i = 0; i < clear; ++i) length[i] = 1;
  int bits = codeSize + 1;
  uint32_t next = clear + 2, limit = 2 * clear, previous = 0;
  // The decoder takes the first code of the stream (after any clears) and
  // the first after a later clear as a colour, whatever it is: one that is
  // no colour is refused.
  bool start = true, first = true;
  uint64_t produced = 0;
  CodeReader codes(b, codeSizeAt + 1);
  FrameData frame;
  for (uint32_t code = 0; codes.Read(bits, code);) {
    if (first) {
      if (code == clear && start) continue;
      if (code >= clear) return frame;
      produced += 1;
      start = first = false;
    } else if (code == clear) {
      bits = codeSize + 1;
      next = clear + 2;
      limit = 2 * clear;
      first = true;
      continue;
    } else if (code == end) {
      break;
    } else {
      if (code > next) return frame;
      produced += code < next ? length[code] : length[previous] + 1;
      if (next < kTableSize) {
        length[next] = length[previous] + 1;
        if (++next >= limit && limit < kTableSize) {
          limit *= 2;
          ++bits;
        }
      }
    }
    previous = code;
    if (produced >= pixels) {
      frame.wellFormed = true;
      frame.readTo = codes.EndOfCurrentBlock();
      frame.end = codes.EndOfBlocks();
      return frame;
    }
  }
  // The stream ended early: the decoder reads on to the end of the blocks.
  frame.wellFormed = true;
  frame.end = codes.EndOfBlocks();
  frame.readTo = frame.end;
  return frame;
}

}  // namespace

bool GifFramesAcceptable(std::string_view b) {
  if (b.size() < 13) return true;
  auto skipTable = [&](size_t at, uint8_t flags) { return at + ((flags & 0x80) ? 3u << ((flags & 7) + 1) : 0); };
  auto skipBlocks = [&](size_t at) {
    while (at < b.size() && b[at] != 0) at += 1 + uint8_t(b[at]);
    return at + 1;
  };
  size_t at = skipTable(13, uint8_t(b[10]));
  while (at < b.size()) {
    const uint8_t kind = uint8_t(b[at]);
    if (kind == 0x21 && at + 1 < b.size()) {
      at = skipBlocks(at + 2);
    } else if (kind == 0x2C && at + 10 <= b.size()) {
      const uint32_t width = Le16(b, at + 5), height = Le16(b, at + 7);
      if (!FitsPictureCap(width, height) || width == 0 || height == 0) return false;
      const size_t data = skipTable(at + 10, uint8_t(b[at + 9]));
      // Past a code size no encoder writes the decoder goes its own way,
      // looking for blocks byte by byte in the frame's data.
      const uint8_t codeSize = data < b.size() ? uint8_t(b[data]) : 0;
      if (codeSize < 2 || codeSize > 11) return false;
      const FrameData frame = ReadFrameData(b, data, uint64_t{width} * height);
      if (!frame.wellFormed) return false;
      for (size_t i = frame.readTo; i < frame.end && i < b.size(); ++i) {
        if (StartsBlock(uint8_t(b[i]))) return false;
      }
      at = frame.end;
    } else if (kind == 0x3B) {
      break;
    } else {
      ++at;  // the decoder passes over stray bytes between blocks
    }
  }
  return true;
}

}  // namespace platform
