#pragma once
// Grows a heap array made with new[]: to capacity + extra, or to twice the
// capacity when extra is 0. The new items are zeroed, the old ones copied,
// the old array freed and `capacity` updated.

#include <algorithm>
#include <cstdint>
#include <type_traits>

template <typename T>
T* GrowArray(T* array, uint32_t& capacity, uint32_t extra) {
  static_assert(std::is_trivially_copyable_v<T>, "items are moved as plain bytes");
  uint32_t grown = extra != 0 ? capacity + extra : std::max<uint32_t>(capacity * 2, 1);
  T* fresh = new T[grown]();
  if (array != nullptr) std::copy(array, array + capacity, fresh);
  delete[] array;
  capacity = grown;
  return fresh;
}
