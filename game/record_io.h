#pragma once
// Little-endian reading and writing of the fixed-layout wire records.
//
// Each record lists its fields once, in layout order, in a
// `Transfer(io, record)` function next to its struct. That one list drives the
// reader, the writer and the size check, so a record is never copied to or
// from the wire as raw memory. A record may also declare
// `const char* FindRangeFault(const R&)`, naming the first index word that is
// out of range; the reader then refuses such a record.

#include <array>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "game/game_log.h"

// R is the record type T, const or not: one Transfer serves reading and writing.
template <class R, class T>
concept RecordRef = std::same_as<std::remove_const_t<R>, T>;

class RecordWriter {
 public:
  explicit RecordWriter(uint8_t* out) : out_(out) {}

  void operator()(int32_t value) { Put(static_cast<uint32_t>(value), 4); }
  void operator()(uint16_t value) { Put(value, 2); }
  void operator()(uint8_t value) { Put(value, 1); }
  void operator()(char value) { Put(static_cast<uint8_t>(value), 1); }
  void operator()(double value) { Put(std::bit_cast<uint64_t>(value), 8); }
  template <class T, size_t N>
  void operator()(const T (&items)[N]) {
    for (const T& item : items) (*this)(item);
  }
  template <class R>
    requires std::is_class_v<R>
  void operator()(const R& record) {
    Transfer(*this, record);
  }

 private:
  void Put(uint64_t value, int width) {
    for (int i = 0; i < width; ++i) *out_++ = static_cast<uint8_t>(value >> (8 * i));
  }

  uint8_t* out_;
};

class RecordReader {
 public:
  explicit RecordReader(const uint8_t* in) : in_(in) {}

  void operator()(int32_t& value) { value = static_cast<int32_t>(static_cast<uint32_t>(Get(4))); }
  void operator()(uint16_t& value) { value = static_cast<uint16_t>(Get(2)); }
  void operator()(uint8_t& value) { value = static_cast<uint8_t>(Get(1)); }
  void operator()(char& value) { value = static_cast<char>(Get(1)); }
  void operator()(double& value) { value = std::bit_cast<double>(Get(8)); }
  template <class T, size_t N>
  void operator()(T (&items)[N]) {
    for (T& item : items) (*this)(item);
  }
  template <class R>
    requires std::is_class_v<R>
  void operator()(R& record) {
    Transfer(*this, record);
  }

 private:
  uint64_t Get(int width) {
    uint64_t value = 0;
    for (int i = 0; i < width; ++i) value |= static_cast<uint64_t>(*in_++) << (8 * i);
    return value;
  }

  const uint8_t* in_;
};

// Counts the bytes a record's field list covers, for the layout checks.
class RecordSizer {
 public:
  size_t size = 0;

  constexpr void operator()(int32_t) { size += 4; }
  constexpr void operator()(uint16_t) { size += 2; }
  constexpr void operator()(uint8_t) { size += 1; }
  constexpr void operator()(char) { size += 1; }
  constexpr void operator()(double) { size += 8; }
  template <class T, size_t N>
  constexpr void operator()(const T (&items)[N]) {
    for (const T& item : items) (*this)(item);
  }
  template <class R>
    requires std::is_class_v<R>
  constexpr void operator()(const R& record) {
    Transfer(*this, record);
  }
};

// Bytes covered by R's field list; every record asserts it equals sizeof(R),
// so a field left out of Transfer does not compile.
template <class R>
constexpr size_t WireSize() {
  RecordSizer sizer;
  const R record{};
  Transfer(sizer, record);
  return sizer.size;
}

// Writes `record` in its wire form into the first sizeof(R) bytes of `out`;
// false (nothing written) when `out` is shorter.
template <class R>
bool WriteRecord(const R& record, std::span<uint8_t> out) {
  if (out.size() < sizeof(R)) return false;
  RecordWriter writer(out.data());
  Transfer(writer, record);
  return true;
}

template <class R>
std::array<uint8_t, sizeof(R)> RecordBytes(const R& record) {
  std::array<uint8_t, sizeof(R)> bytes{};
  WriteRecord(record, bytes);
  return bytes;
}

// Reads R from the first sizeof(R) bytes of what arrived. A shorter input, or
// a record whose index words are out of range, is refused with a log line and
// leaves `out` unchanged.
template <class R>
bool ReadRecord(std::span<const uint8_t> in, R& out) {
  if (in.size() < sizeof(R)) {
    GameLog("%s refused: %zu bytes arrived, %zu needed", R::kWireName, in.size(), sizeof(R));
    return false;
  }
  R record{};
  RecordReader reader(in.data());
  Transfer(reader, record);
  if constexpr (requires { FindRangeFault(record); }) {
    if (const char* fault = FindRangeFault(record)) {
      GameLog("%s refused: %s out of range", R::kWireName, fault);
      return false;
    }
  }
  out = record;
  return true;
}
