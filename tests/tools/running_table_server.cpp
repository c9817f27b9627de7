/*
 * Runs a table server inside the test process, with its event loop on a thread of its own. Tests
 * reach the server's state by posting a call to that loop and blocking for the result, while log
 * lines are collected under a mutex and searched from the test's thread. The waiting methods poll
 * every 5 ms until the condition holds or the time is up.
 */
#include "tests/tools/running_table_server.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tabletest {

TableServerOptions TestOptions(int32_t roundMs) {
  TableServerOptions options = DefaultTableServerOptions();
  // With port 0 the system picks a free one; the constructor reads the real number back after
  // Start.
  options.port = 0;
  options.roundMs = roundMs;
  return options;
}

RunningTableServer::RunningTableServer(const TableServerOptions& options)
    : log_(false,
           [this](std::string_view line) {
             std::lock_guard<std::mutex> guard(logLock_);
             lines_.emplace_back(line);
           }),
      server_(loop_, options, log_) {
  // Refused records are logged by the game library: into this log, as in the program.
  log_.TakeGameLog();
  std::string error;
  EXPECT_TRUE(server_.Start(error)) << error;
  port_ = server_.Port();
  // Comes last: until here only the constructing thread touches the server, from here on access
  // goes through Query.
  thread_ = std::thread([this] { loop_.Run(); });
}

RunningTableServer::~RunningTableServer() {
  // Query needs a running loop, so the shutdown has to finish before Stop.
  Query([](TableServer& s) { s.Shutdown(); });
  loop_.Stop();
  thread_.join();
}

std::string RunningTableServer::ConnectionOf(uint16_t localPort) const {
  const std::vector<std::string> opened = LogLines(" open 127.0.0.1:" + std::to_string(localPort));
  // The search is by substring: port 5123 also matches a line with 51234. Two hits, like none,
  // give an empty name instead of a guess.
  if (opened.size() != 1) return "";
  const size_t at = opened[0].find("conn ");
  const size_t end = opened[0].find(" open");
  return at == std::string::npos ? "" : opened[0].substr(at, end - at);
}

bool RunningTableServer::WaitForClients(size_t clients, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (Clients() != clients) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

bool RunningTableServer::WaitForLog(const std::string& text, size_t count, int timeoutMs) const {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (LogLines(text).size() < count) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

std::vector<std::string> RunningTableServer::LogLines(const std::string& text) const {
  std::lock_guard<std::mutex> guard(logLock_);
  std::vector<std::string> found;
  for (const std::string& line : lines_) {
    if (line.find(text) != std::string::npos) found.push_back(line);
  }
  return found;
}

}  // namespace tabletest
