/*
 * Fetches one address with libcurl under the caller's limits. HttpGetHere runs the transfer on the
 * calling thread and turns curl's result into an HttpStatus; meanwhile curl hands received data to
 * OnBody and asks OnProgress whether to stop, both working on one Transfer. HttpGet does the same
 * on a worker thread and waits for it. The body reaches the response only once the status is still
 * Ok after the checks.
 */
#include "platform/http_get.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <thread>

#include "platform/blocking_wait.h"
#include "platform/events.h"

namespace platform {
namespace {

struct Transfer {
  const HttpGetLimits& limits;
  const HttpCancelFlag* cancel;
  std::string body;
  bool tooLarge = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  // Checked before appending, so the body never passes the cap: with a cap of 1000 and 900 held, a
  // piece of 100 is taken and one of 200 ends the transfer. The flag is needed because curl itself
  // reports only a write error.
  if (transfer->body.size() + bytes > transfer->limits.maxBytes) {
    transfer->tooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  transfer->body.append(data, bytes);
  return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<Transfer*>(user);
  // A nonzero return makes curl stop with CURLE_ABORTED_BY_CALLBACK, which StatusOf maps to
  // Cancelled.
  return transfer->cancel != nullptr && transfer->cancel->load() ? 1 : 0;
}

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpStatus StatusOf(CURLcode result, const Transfer& transfer) {
  switch (result) {
    case CURLE_OK:
      return HttpStatus::Ok;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return HttpStatus::Refused;
    case CURLE_OPERATION_TIMEDOUT:
      return HttpStatus::TimedOut;
    case CURLE_FILESIZE_EXCEEDED:
      return HttpStatus::TooLarge;
    case CURLE_WRITE_ERROR:
      return transfer.tooLarge ? HttpStatus::TooLarge : HttpStatus::Failed;
    case CURLE_ABORTED_BY_CALLBACK:
      return HttpStatus::Cancelled;
    default:
      return HttpStatus::Failed;
  }
}

}  // namespace

HttpResponse HttpGetHere(std::string_view url, const HttpGetLimits& limits, const HttpCancelFlag* cancel) {
  InitCurlOnce();
  HttpResponse response;
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) return response;
  Transfer transfer{limits, cancel, {}};
  // A string_view need not end in a zero byte, which curl expects.
  const std::string address(url);
  CURL* h = curl.get();
  curl_easy_setopt(h, CURLOPT_URL, address.c_str());
  // Other schemes are refused, for the first address and for every redirect.
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, long(limits.maxRedirects));
  // Keeps curl from using signals for time-outs, which do not mix with transfers on several
  // threads.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(limits.connectTimeoutMs));
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(limits.totalTimeoutMs));
  // Stops early when the server announces too much; OnBody catches a body whose length was not
  // announced.
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.maxBytes));
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
  // Without this curl never calls the progress function, and the cancel flag would go unseen.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
  const CURLcode result = curl_easy_perform(h);
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &response.code);
  response.status = StatusOf(result, transfer);
  // To curl a 404 is a completed transfer, so the code has to be checked here.
  if (response.status == HttpStatus::Ok && (response.code < 200 || response.code > 299)) {
    response.status = HttpStatus::Failed;
  }
  // Curl gives -1 when the length is unknown.
  curl_off_t announced = -1;
  curl_easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
  if (response.status == HttpStatus::Ok && limits.requireLength && announced < 0) {
    response.status = HttpStatus::NoLength;
  }
  if (response.status == HttpStatus::Ok) response.body = std::move(transfer.body);
  return response;
}

HttpResponse HttpGet(std::string_view url, const HttpGetLimits& limits, const HttpCancelFlag* cancel) {
  HttpResponse response;
  Event done(Event::Mode::ManualReset);
  std::thread worker([&] {
    response = HttpGetHere(url, limits, cancel);
    done.Set();
  });
  // The transfer has its own time-out, so this wait ends.
  BlockingWait(done, kInfinite);
  // The worker uses this function's locals by reference, so it must have ended before they go
  // away.
  worker.join();
  return response;
}

}  // namespace platform
