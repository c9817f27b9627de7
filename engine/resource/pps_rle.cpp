/*
 * Codes a plane as alternating groups of equal units (runs) and unequal ones (literals), and
 * decodes it again. Units answers questions about neighbours, and ForEachGroup uses it to cut the
 * plane into groups. RleEncodedSize and RleEncode both walk through ForEachGroup, so their group
 * borders and sizes agree; a change to the control bytes must be made in both, and in RleDecode.
 */
#include "engine/resource/pps_rle.h"

#include <cstring>

namespace {

class Units {
 public:
  Units(const uint8_t* plane, size_t count, size_t unitBytes)
      : plane_(plane), count_(count), unitBytes_(unitBytes) {}

  const uint8_t* at(size_t i) const { return plane_ + i * unitBytes_; }
  bool Equal(size_t a, size_t b) const { return std::memcmp(at(a), at(b), unitBytes_) == 0; }
  // A unit equal to a neighbour belongs to a run of its value.
  bool IsRun(size_t i) const {
    return (i > 0 && Equal(i, i - 1)) || (i + 1 < count_ && Equal(i, i + 1));
  }
  // The length of the group that starts at `i`.
  size_t GroupLength(size_t i, bool run) const {
    // A literal ends just before the next unit that has an equal neighbour. For A A B C C the
    // groups are a run of 2, a literal of 1 and a run of 2. A run of 16384 equal units splits into
    // 16383 and 1, and that last unit still counts as a run through its left neighbour.
    size_t j = i + 1;
    while (j < count_ && j - i < kRleMaxGroup && (run ? Equal(j, i) : !IsRun(j))) ++j;
    return j - i;
  }

 private:
  const uint8_t* plane_;
  size_t count_;
  size_t unitBytes_;
};

// Walks the groups of the plane, calling emit(start, length, isRun).
template <typename Emit>
void ForEachGroup(const Units& units, size_t count, Emit emit) {
  for (size_t i = 0; i < count;) {
    bool run = units.IsRun(i);
    size_t length = units.GroupLength(i, run);
    emit(i, length, run);
    i += length;
  }
}

}  // namespace

size_t RleEncodedSize(const uint8_t* plane, size_t units, size_t unitBytes) {
  Units u(plane, units, unitBytes);
  size_t size = 0;
  ForEachGroup(u, units, [&](size_t, size_t length, bool run) {
    size += (length < 64 ? 1 : 2) + (run ? 1 : length) * unitBytes;
  });
  return size;
}

std::vector<uint8_t> RleEncode(const uint8_t* plane, size_t units, size_t unitBytes) {
  Units u(plane, units, unitBytes);
  std::vector<uint8_t> out;
  out.reserve(RleEncodedSize(plane, units, unitBytes));
  ForEachGroup(u, units, [&](size_t start, size_t length, bool run) {
    uint8_t op = run ? 0 : 1;
    if (length < 64) {
      out.push_back(static_cast<uint8_t>(length * 4 + op));
    } else {
      // A run of 200 gives 200 % 64 = 8, so the control byte is 8 * 4 + 0 + 2 = 34 and the next
      // byte is 3. RleDecode reads 8 + 3 * 64 = 200. The group limit keeps length / 64 within one
      // byte.
      out.push_back(static_cast<uint8_t>((length % 64) * 4 + op + 2));
      out.push_back(static_cast<uint8_t>(length / 64));
    }
    const uint8_t* first = u.at(start);
    out.insert(out.end(), first, first + (run ? 1 : length) * unitBytes);
  });
  return out;
}

bool RleDecode(const uint8_t* code, size_t codeSize, uint8_t* out, size_t units, size_t unitBytes) {
  size_t in = 0;
  size_t done = 0;
  while (in < codeSize) {
    uint8_t control = code[in++];
    size_t count = control >> 2;
    if (control & 2) {
      if (in >= codeSize) return false;
      count += size_t{code[in++]} * 64;
    }
    // Since done never passes units, and in never passes codeSize, these subtractions cannot wrap.
    // Both checks come before any byte of the group is written.
    if (count > units - done) return false;
    bool literal = (control & 1) != 0;
    size_t need = (literal ? count : 1) * unitBytes;
    if (need > codeSize - in) return false;
    uint8_t* dst = out + done * unitBytes;
    if (literal) {
      std::memcpy(dst, code + in, need);
    } else if (unitBytes == 1) {
      std::memset(dst, code[in], count);
    } else {
      for (size_t k = 0; k < count; ++k) std::memcpy(dst + k * unitBytes, code + in, unitBytes);
    }
    in += need;
    done += count;
  }
  return done == units;
}
