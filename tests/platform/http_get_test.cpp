/*
 * Fetches pages from a loopback server and compares status, body and response code with what each
 * address and set of limits should give. The fixture registers all replies before a test body
 * runs, so the tests only choose paths and limits. Most fetches go through HttpGetHere; HttpGet is
 * used for the cancel flag and for a plain fetch with a query.
 */
#include "platform/http_get.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/platform/loopback_http_server.h"

namespace {

using platform::HttpGetLimits;
using platform::HttpStatus;

class HttpGetTest : public testing::Test {
 protected:
  HttpGetTest() {
    server.Serve("/p.bmp", {.body = "BM picture bytes"});
    // Both big bodies are 5000 bytes against a limit of 1000. With the length announced the excess
    // can be known from the headers; without it, only from the bytes that arrive.
    server.Serve("/big", {.body = std::string(5000, 'x')});
    server.Serve("/big-unannounced", {.body = std::string(5000, 'x'), .announceLength = false});
    server.Serve("/unannounced", {.body = "no length", .announceLength = false});
    server.Serve("/to-file", {.status = 302, .headers = {"Location: file:///etc/passwd"}});
    server.Serve("/to-picture", {.status = 302, .headers = {"Location: /p.bmp"}});
    server.Serve("/loop", {.status = 302, .headers = {"Location: /loop"}});
    // The delay must stay above the 2500 ms bound in the timing test, or a fetch that waited for
    // the reply would pass it.
    server.Serve("/slow", {.body = "late", .delayMs = 3000});
  }
  LoopbackHttpServer server;
};

TEST_F(HttpGetTest, OutcomesByAddressAndLimits) {
  HttpGetLimits small;
  small.maxBytes = 1000;
  HttpGetLimits lengthRequired;
  lengthRequired.requireLength = true;
  struct Case {
    std::string url;
    HttpGetLimits limits;
    HttpStatus status;
    // Empty in each row whose status is not Ok: a fetch cut off at a limit hands back no partial
    // body.
    std::string body;
  } cases[] = {
      {server.Url("/p.bmp"), {}, HttpStatus::Ok, "BM picture bytes"},
      {server.Url("/p.bmp"), lengthRequired, HttpStatus::Ok, "BM picture bytes"},
      {server.Url("/unannounced"), {}, HttpStatus::Ok, "no length"},
      {server.Url("/unannounced"), lengthRequired, HttpStatus::NoLength, ""},
      {server.Url("/missing"), {}, HttpStatus::Failed, ""},
      {server.Url("/big"), small, HttpStatus::TooLarge, ""},
      {server.Url("/big-unannounced"), small, HttpStatus::TooLarge, ""},
      {server.Url("/to-picture"), {}, HttpStatus::Ok, "BM picture bytes"},
      {server.Url("/to-file"), {}, HttpStatus::Refused, ""},
      {server.Url("/loop"), {}, HttpStatus::Failed, ""},
      {"file:///etc/passwd", {}, HttpStatus::Refused, ""},
      {"ftp://127.0.0.1/x", {}, HttpStatus::Refused, ""},
      {"HTTP://127.0.0.1:" + std::to_string(server.Port()) + "/p.bmp", {}, HttpStatus::Ok, "BM picture bytes"},
      // Nobody listens on port 1 of the loopback.
      {"http://127.0.0.1:1/p.bmp", {}, HttpStatus::Failed, ""},
  };
  for (const Case& c : cases) {
    const platform::HttpResponse response = platform::HttpGetHere(c.url, c.limits);
    EXPECT_EQ(response.status, c.status) << c.url;
    EXPECT_EQ(response.body, c.body) << c.url;
  }
  // The status says only Failed, while the server's own number is still reported beside it.
  EXPECT_EQ(platform::HttpGetHere(server.Url("/missing"), {}).code, 404);
}

TEST_F(HttpGetTest, TimeOutAndCancelEndTheTransferEarly) {
  HttpGetLimits quick;
  quick.totalTimeoutMs = 300;
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(platform::HttpGetHere(server.Url("/slow"), quick).status, HttpStatus::TimedOut);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));

  platform::HttpCancelFlag cancel{false};
  // Sets the flag while the main thread is inside HttpGet. The thread refers to the local flag, so
  // it must be joined before the test returns.
  std::thread canceller([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    cancel = true;
  });
  start = std::chrono::steady_clock::now();
  EXPECT_EQ(platform::HttpGet(server.Url("/slow"), {}, &cancel).status, HttpStatus::Cancelled);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
  canceller.join();
}

TEST_F(HttpGetTest, FromAnyThreadTheTransferRunsOnItsOwn) {
  const platform::HttpResponse response = platform::HttpGet(server.Url("/p.bmp?x=1"), {});
  EXPECT_TRUE(response.ok());
  EXPECT_EQ(response.body, "BM picture bytes");
  // The server looks replies up without the query but logs the full target, so this shows that the
  // query was sent.
  EXPECT_EQ(server.Requests().back(), "/p.bmp?x=1");
}

}  // namespace
