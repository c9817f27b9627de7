#include "engine/ui/chat_markup_values.h"

#include "platform/text.h"

namespace {

bool IsCharBoundary(std::string_view text, size_t pos) {
  size_t i = 0;
  while (i < pos) i += platform::IsGbkLeadByte(text[i]) ? 2 : 1;
  return i == pos;
}

}  // namespace

size_t FindMarkupKey(std::string_view body, std::string_view key) {
  for (size_t at = body.find(key); at != std::string_view::npos; at = body.find(key, at + 1)) {
    if (IsCharBoundary(body, at)) return at;
  }
  return std::string_view::npos;
}

std::string_view MarkupValue(std::string_view body, size_t keyPos, std::string_view key) {
  std::string_view rest = body.substr(keyPos + key.size());
  return rest.substr(0, platform::GbkFind(rest, ';'));
}

int MarkupNumber(std::string_view body, size_t keyPos, std::string_view key) {
  return platform::ParseInt(body.substr(keyPos + key.size()));
}

std::vector<TypedValue> MarkupParts(std::string_view body, size_t keyPos, std::string_view key) {
  std::vector<TypedValue> parts;
  SplitTypedValues(MarkupValue(body, keyPos, key), parts);
  return parts;
}
