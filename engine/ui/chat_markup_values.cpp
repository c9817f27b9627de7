#include "engine/ui/chat_markup_values.h"

#include "platform/text.h"

// One pass per key: the boundary cursor only moves forward over the
// candidates, so a hostile body costs linear time.
size_t FindMarkupKey(std::string_view body, std::string_view key) {
  size_t boundary = 0;
  for (size_t at = body.find(key); at != std::string_view::npos; at = body.find(key, at + 1)) {
    while (boundary < at) boundary += platform::IsGbkLeadByte(body[boundary]) ? 2 : 1;
    if (boundary == at) return at;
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
