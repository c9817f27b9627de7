#pragma once
// The server's log: one line per connection, table event and refusal, to
// stderr, each written in one call so that lines never interleave.
// "--quiet" turns it off.

#include <functional>
#include <string>
#include <string_view>

class ServerLog {
 public:
  // Each line (without its end) goes to `sink` when given, else to stderr.
  using Sink = std::function<void(std::string_view line)>;
  explicit ServerLog(bool quiet, Sink sink = nullptr) : quiet_(quiet), sink_(std::move(sink)) {}
  bool Quiet() const { return quiet_; }
  // Prefixes the time of day (HH:MM:SS.mmm) and ends the line.
  void Line(const char* format, ...) const __attribute__((format(printf, 2, 3)));

  // Makes the game library's lines (a refused record) lines of this log,
  // prefixed with the context of the message being handled. One log at a
  // time; the destructor of the installed one restores the default.
  void TakeGameLog();
  ~ServerLog();

  // While it lives, the calling thread's game-library lines carry `prefix`.
  class Context {
   public:
    explicit Context(std::string prefix);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

   private:
    std::string previous_;
  };

 private:
  const bool quiet_;
  const Sink sink_;
};
