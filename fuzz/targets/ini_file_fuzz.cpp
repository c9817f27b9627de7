// Arbitrary bytes as an ini file: read, written, deleted from, written back.
// Byte 0 picks the section and key names used; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/driver/fuzz_seeds.h"
#include "platform/ini_file.h"

namespace {

const char* const kSections[] = {"Game", " game ", "设置", "", "[x]"};
const char* const kKeys[] = {"Name", " name", "键", "", "a=b"};

}  // namespace

std::vector<std::string> FuzzSeeds() {
  platform::IniFile file;
  file.WriteString("Game", "Name", "value");
  file.WriteString("设置", "键", "\"值\"");
  file.WriteString("Game", "Count", "-12");
  platform::IniFile utf8("\xEF\xBB\xBF[Game]\r\nName=x\rCount=3\n");
  utf8.WriteString("Game", "New", "中");
  return {file.bytes(), utf8.bytes(), "; note\n[a]\nk = ' v '\n[a]\nk=2\n"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const char* section = kSections[data[0] % std::size(kSections)];
  const char* key = kKeys[(data[0] >> 3) % std::size(kKeys)];
  platform::IniFile file(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  file.Find(section, key);
  file.GetString(section, key, "default  ", data[0] % 9);
  file.GetInt(section, key, 7);
  file.WriteString(section, key, "新的");
  platform::IniFile again(file.bytes());
  // A plain section and key name always reads back what was written.
  const bool plainNames = data[0] % std::size(kSections) < 3 && (data[0] >> 3) % std::size(kKeys) < 3;
  if (plainNames && again.Find(section, key) != std::optional<std::string>("新的")) __builtin_trap();
  again.DeleteKey(section, key);
  again.DeleteSection(section);
  return 0;
}
