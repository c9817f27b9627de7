/*
 * Turns the command line into a TableServerOptions, starting from the defaults.
 * ParseTableServerOptions walks the arguments as pairs of option and value, except for --quiet,
 * which stands alone, and the helpers check numbers and the key before they are stored. It stops
 * at the first bad argument, so after false `out` may be partly filled. A repeated option keeps
 * its last value, while --table-file adds to the list.
 */
#include "tools/table-server/table_server_options.h"

#include <cctype>
#include <string_view>

#include "client/game_connection.h"

namespace {

// A whole decimal number within [low, high].
bool ParseNumber(std::string_view text, int64_t low, int64_t high, int64_t& out) {
  // Ten digits reach at most 9999999999, so the sum below cannot overflow 64 bits; the range check
  // comes after it.
  if (text.empty() || text.size() > 10) return false;
  int64_t value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return false;
  out = value;
  return true;
}

bool IsHexKey(std::string_view text) {
  if (text.size() != 32) return false;
  for (char c : text) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

}  // namespace

TableServerOptions DefaultTableServerOptions() {
  TableServerOptions options;
  options.key = kDefaultCodecKey;
  return options;
}

bool ParseTableServerOptions(int argc, const char* const* argv, TableServerOptions& out,
                             std::string& error) {
  out = DefaultTableServerOptions();
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--quiet") {
      out.quiet = true;
      continue;
    }
    if (i + 1 >= argc) {
      error = std::string(option) + " needs a value";
      return false;
    }
    const std::string_view value = argv[++i];
    int64_t number = 0;
    if (option == "--port" && ParseNumber(value, 0, 65535, number)) {
      out.port = static_cast<uint16_t>(number);
    } else if (option == "--table-file") {
      out.tableFiles.emplace_back(value);
    } else if (option == "--round-ms" && ParseNumber(value, 1, 3600000, number)) {
      out.roundMs = static_cast<int32_t>(number);
    } else if (option == "--max-connections" && ParseNumber(value, 1, 100000, number)) {
      out.limits.maxConnections = static_cast<size_t>(number);
    } else if (option == "--max-queued-kb" && ParseNumber(value, 4, 1048576, number)) {
      out.limits.maxQueuedBytes = static_cast<size_t>(number) * 1024;
    } else if (option == "--key" && IsHexKey(value)) {
      out.key = KeyFromSetting(value, kDefaultCodecKey, "codec key");
    } else if (option == "--key") {
      error = "--key needs 32 hex digits";  // the value itself is never shown
      return false;
    } else {
      // A known option with a value out of range also ends here: "--port 70000" fails ParseNumber
      // and is reported as a bad option.
      error = "bad option " + std::string(option) + " " + std::string(value);
      return false;
    }
  }
  return true;
}
