#pragma once
// The box's table of face names that glyphs refer to by index.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class RichTextFaces {
 public:
  static constexpr size_t kMaxFaces = 20;
  static constexpr size_t kMaxFaceBytes = 31;

  // Starts with the box's three faces.
  RichTextFaces();

  // The index of the face, added when new. A full table answers the first
  // face, so markup can never grow it past its size.
  uint8_t FindOrAdd(std::string_view face);
  // Keeps only the first two entries.
  void Clear();

  size_t Count() const { return faces_.size(); }
  const std::string& Name(uint8_t index) const { return faces_.at(index); }

 private:
  std::vector<std::string> faces_;
};
