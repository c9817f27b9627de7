/*
 * Hands out one-byte indices for face names from a short list.
 */
#include "engine/ui/rich_text_faces.h"

#include "platform/text.h"

RichTextFaces::RichTextFaces() : faces_{"宋体", "黑体", "幼圆"} {}

uint8_t RichTextFaces::FindOrAdd(std::string_view face) {
  // Cut before the search, so an overlong name finds the entry stored for it earlier.
  face = platform::GbkCut(face, kMaxFaceBytes);
  for (size_t i = 0; i < faces_.size(); ++i) {
    if (faces_[i] == face) return uint8_t(i);
  }
  if (faces_.size() >= kMaxFaces) return 0;
  faces_.emplace_back(face);
  return uint8_t(faces_.size() - 1);
}

void RichTextFaces::Clear() { faces_.resize(2); }
