#pragma once
// HTTP GETs of downloaded pictures and notify texts. Only http and https are
// fetched, redirects too; every use sets its own time-outs and size cap. The
// transfer itself never runs on the UI thread.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct HttpGetLimits {
  uint32_t connectTimeoutMs = 5000;
  // The whole transfer, connecting included.
  uint32_t totalTimeoutMs = 12000;
  size_t maxBytes = 1 << 20;
  int maxRedirects = 3;
  // A response that does not announce its length counts as failed.
  bool requireLength = false;
};

enum class HttpStatus {
  Ok,
  Refused,    // not an http or https address, or a redirect to another scheme
  Failed,     // no connection, a broken or short transfer, a status other than 2xx
  TimedOut,
  TooLarge,   // announced or delivered more than the cap
  NoLength,   // the length was required and not announced
  Cancelled,
};

struct HttpResponse {
  HttpStatus status = HttpStatus::Failed;
  long code = 0;  // the server's status code, 0 without a response
  std::string body;
  bool ok() const { return status == HttpStatus::Ok; }
};

// Set from any thread to end a transfer early (it then ends as Cancelled).
using HttpCancelFlag = std::atomic<bool>;

// The transfer on the calling thread, which it blocks up to the time-out:
// for worker threads.
HttpResponse HttpGetHere(std::string_view url, const HttpGetLimits& limits,
                         const HttpCancelFlag* cancel = nullptr);

// From any thread: the transfer runs on a thread of its own while the caller
// waits with BlockingWait, so the UI thread keeps painting.
HttpResponse HttpGet(std::string_view url, const HttpGetLimits& limits, const HttpCancelFlag* cancel = nullptr);

}  // namespace platform
