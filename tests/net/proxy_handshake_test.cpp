// The handshakes against a scripted fake proxy: the exact request bytes, the
// replies real proxies rarely give, and how each failure ends the wait.

#include <arpa/inet.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "net/blocking_proxy_socket.h"
#include "net/resolve_address.h"
#include "net/socket_error.h"
#include "tests/net/proxy_test_peers.h"

namespace {

using proxytest::Bytes;
using proxytest::ScriptedProxy;
using proxytest::ToBytes;
using Clock = std::chrono::steady_clock;

// The high byte comes first on the wire: 0x10 * 256 + 0xE1 = 4096 + 225 = 4321. Changing the port
// means changing kPort, the reply constants and the HTTP request texts with it.
constexpr int kTargetPort = 4321;  // 0x10E1; the fake proxy never connects on
const Bytes kPort = {0x10, 0xE1};
const Bytes kLoopback = {127, 0, 0, 1};
const std::string kName = "game.example";  // 12 characters

// Joins the parts in order, so an expected request can be written field by field, with literal
// bytes beside named constants.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A SOCKS4 reply is eight bytes: a zero version, the result code, then port and address. Code 90
// means granted; the tunnel starts at the ninth byte.
const Bytes kSocks4Granted = {0, 90, 0, 0, 0, 0, 0, 0};
// Version 5, result 0 for success, a reserved byte, address type 1 for IPv4, four address bytes
// and two port bytes: ten in all.
const Bytes kSocks5Ipv4Reply = {5, 0, 0, 1, 127, 0, 0, 1, 0x10, 0xE1};
// Built at start-up from kLoopback and kPort, so it must stay below them; constants in one source
// are initialised in the order they are written.
const Bytes kSocks5AddressRequest = Cat({{5, 1, 0, 1}, kLoopback, kPort});

class ProxyHandshake : public ::testing::Test {
 protected:
  // The resolver override outlives the fixture object, so it is taken back here. TearDown also
  // runs when an ASSERT has left the test early, which keeps one test's resolver from reaching the
  // next.
  void TearDown() override { SetNameResolverForTesting(nullptr); }

  // Names fail on this side, so they go to the proxy as names.
  static void NamesDoNotResolveHere() {
    // An empty optional is the resolver's way of saying that the name was not found.
    SetNameResolverForTesting([](const std::string&) { return std::optional<uint32_t>(); });
  }

  // Runs one blocking connect to the fixed target through the fake proxy and notes how long it
  // took in elapsed_, whether it succeeded or not. Null credentials differ from empty ones, so the
  // defaults stand for none given.
  bool Connect(const ScriptedProxy& proxy, int32_t type, const char* user = nullptr,
               const char* password = nullptr, const std::string& host = "127.0.0.1",
               int timeoutS = 20) {
    Clock::time_point start = Clock::now();
    bool ok = socket_.ConnectBlocking(host, kTargetPort, type, "127.0.0.1", proxy.port(), user,
                                      password, timeoutS);
    elapsed_ = Clock::now() - start;
    return ok;
  }

  // The connected descriptor, handed over as the game connection does.
  int TakeTunnel() { return socket_.Detach(); }

  BlockingProxySocket socket_;
  Clock::duration elapsed_{};
};

TEST_F(ProxyHandshake, Socks4SendsTheAddressAndCarriesTheConnection) {
  // The request is nine bytes: version and command, two of port, four of address and the zero that
  // ends an empty user name. Reading exactly that many lets the script answer without waiting for
  // more.
  ScriptedProxy proxy({ScriptedProxy::Read(9), ScriptedProxy::Send(kSocks4Granted), ScriptedProxy::Echo()});
  ASSERT_TRUE(Connect(proxy, kProxySocks4));
  EXPECT_EQ(proxy.Received(), Cat({{4, 1}, kPort, kLoopback, {0}}));
  // Once detached, the descriptor belongs to the test, which therefore closes it itself.
  int fd = TakeTunnel();
  proxytest::ExpectTunnelEchoesWireRequest(fd);
  close(fd);
}

TEST_F(ProxyHandshake, Socks4ASendsANameThatDoesNotResolveHere) {
  NamesDoNotResolveHere();
  ScriptedProxy proxy({ScriptedProxy::Read(9 + 1 + kName.size()), ScriptedProxy::Send(kSocks4Granted)});
  ASSERT_TRUE(Connect(proxy, kProxySocks4A, nullptr, nullptr, kName));
  EXPECT_EQ(proxy.Received(), Cat({{4, 1}, kPort, {0, 0, 0, 1, 0}, ToBytes(kName), {0}}));
}

TEST_F(ProxyHandshake, Socks4CannotCarryANameAndFailsAtOnce) {
  NamesDoNotResolveHere();
  // The script waits for a byte that must not come. Plain SOCKS4 has no field for a name, so the
  // connect has to fail before any request is written.
  ScriptedProxy proxy({ScriptedProxy::Read(1)});
  EXPECT_FALSE(Connect(proxy, kProxySocks4, nullptr, nullptr, kName));
  EXPECT_EQ(socket_.ErrorCode(), kProxySocks4Name);
  EXPECT_EQ(GetLastSocketError(), kSocketErrorInvalid);
  EXPECT_TRUE(proxy.Received().empty());
}

TEST_F(ProxyHandshake, Socks5WithoutCredentials) {
  // The greeting is three bytes: version 5, one method offered, and method 0 for no
  // authentication. Only after the proxy picks it with {5, 0} does the ten-byte request follow.
  ScriptedProxy proxy({ScriptedProxy::Read(3), ScriptedProxy::Send({5, 0}), ScriptedProxy::Read(10),
                       ScriptedProxy::Send(kSocks5Ipv4Reply), ScriptedProxy::Echo()});
  ASSERT_TRUE(Connect(proxy, kProxySocks5));
  EXPECT_EQ(proxy.Received(), Cat({{5, 1, 0}, kSocks5AddressRequest}));
  int fd = TakeTunnel();
  proxytest::ExpectTunnelEchoesWireRequest(fd);
  close(fd);
}

TEST_F(ProxyHandshake, Socks5OffersBothMethodsAndSendsTheRequestWhenNoneIsChosen) {
  // With credentials the greeting grows to four bytes, offering method 2 (user and password) ahead
  // of method 0. The proxy picks 0, so the request must follow directly, with no credentials in
  // between.
  ScriptedProxy proxy({ScriptedProxy::Read(4), ScriptedProxy::Send({5, 0}), ScriptedProxy::Read(10),
                       ScriptedProxy::Send(kSocks5Ipv4Reply)});
  ASSERT_TRUE(Connect(proxy, kProxySocks5, "user", "secret"));
  EXPECT_EQ(proxy.Received(), Cat({{5, 2, 2, 0}, kSocks5AddressRequest}));
}

TEST_F(ProxyHandshake, Socks5SendsUserAndPasswordWhenAsked) {
  // The credentials message has its own version, 1, then each string behind a length byte: 1 + 1 +
  // 4 + 1 + 6 = 13 bytes. The answer {1, 0} carries that version as well, with 0 for success.
  const Bytes credentials = Cat({{1, 4}, ToBytes("user"), {6}, ToBytes("secret")});
  ScriptedProxy proxy({ScriptedProxy::Read(4), ScriptedProxy::Send({5, 2}),
                       ScriptedProxy::Read(credentials.size()), ScriptedProxy::Send({1, 0}),
                       ScriptedProxy::Read(10), ScriptedProxy::Send(kSocks5Ipv4Reply)});
  ASSERT_TRUE(Connect(proxy, kProxySocks5, "user", "secret"));
  EXPECT_EQ(proxy.Received(), Cat({{5, 2, 2, 0}, credentials, kSocks5AddressRequest}));
}

TEST_F(ProxyHandshake, Socks5SendsANameThatDoesNotResolveHere) {
  NamesDoNotResolveHere();
  // Address type 3 puts a length byte before the name, here 12, and no terminator after it: 5 + 12
  // + 2 = 19 bytes.
  const Bytes request = Cat({{5, 1, 0, 3, 12}, ToBytes(kName), kPort});
  ScriptedProxy proxy({ScriptedProxy::Read(3), ScriptedProxy::Send({5, 0}),
                       ScriptedProxy::Read(request.size()), ScriptedProxy::Send(kSocks5Ipv4Reply)});
  ASSERT_TRUE(Connect(proxy, kProxySocks5, nullptr, nullptr, kName));
  EXPECT_EQ(proxy.Received(), Cat({{5, 1, 0}, request}));
}

// The reply's length follows its address type; the tunnel's first bytes,
// sent in the same write as the reply, must stay unread for the new owner.
TEST_F(ProxyHandshake, Socks5ReplyIsReadToItsExactLength) {
  struct Case {
    const char* what;
    // A named reply is 4 + 1 + 12 + 2 = 19 bytes and an IPv6 one 4 + 16 + 2 = 22. A reader that
    // took ten bytes for each would leave the rest to be mistaken for tunnel data.
    Bytes reply;
    bool trickle;
  } cases[] = {
      {"IPv4, 10 bytes", kSocks5Ipv4Reply, false},
      {"name of 12, 19 bytes", Cat({{5, 0, 0, 3, 12}, ToBytes(kName), kPort}), false},
      {"name, one byte at a time", Cat({{5, 0, 0, 3, 12}, ToBytes(kName), kPort}), true},
      {"IPv6, 22 bytes", Cat({{5, 0, 0, 4}, Bytes(15, 0), {1}, kPort}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // TAIL stands for data the target sends straight away. Joined to the reply, it can reach the
    // socket in the same read, so a handshake that reads ahead would swallow it.
    Bytes reply = Cat({c.reply, ToBytes("TAIL")});
    ScriptedProxy proxy({ScriptedProxy::Read(3), ScriptedProxy::Send({5, 0}), ScriptedProxy::Read(10),
                         c.trickle ? ScriptedProxy::Trickle(reply) : ScriptedProxy::Send(reply),
                         ScriptedProxy::Echo()});
    BlockingProxySocket socket;
    ASSERT_TRUE(socket.ConnectBlocking("127.0.0.1", kTargetPort, kProxySocks5, "127.0.0.1",
                                       proxy.port(), nullptr, nullptr, 20));
    int fd = socket.Detach();
    // Read from the bare descriptor, where nothing the socket object had buffered could turn up.
    // Getting TAIL first shows that the handshake took neither a byte too many nor one too few.
    EXPECT_EQ(proxytest::ReadExactly(fd, 4), ToBytes("TAIL"));
    proxytest::ExpectTunnelEchoesWireRequest(fd);
    close(fd);
  }
}

TEST_F(ProxyHandshake, HttpConnectRequestText) {
  // With no name resolving, the last case shows that HTTP passes a name to the proxy unchanged,
  // while the dotted address in the others still works.
  NamesDoNotResolveHere();
  struct Case {
    const char* what;
    // A null user leaves the authorization header out, while an empty one does not. The header
    // holds the Base64 of user, colon and password, so two empty strings still encode the colon
    // alone, as Og==.
    const char* user;
    const char* password;
    std::string host;
    std::string request;
  } cases[] = {
      {"no credentials", nullptr, nullptr, "127.0.0.1",
       "CONNECT 127.0.0.1:4321 HTTP/1.1\r\nHost: 127.0.0.1:4321\r\n\r\n"},
      {"credentials go only to the proxy", "user", "secret", "127.0.0.1",
       "CONNECT 127.0.0.1:4321 HTTP/1.1\r\nHost: 127.0.0.1:4321\r\n"
       "Proxy-Authorization: Basic dXNlcjpzZWNyZXQ=\r\n\r\n"},
      {"empty credentials are still sent", "", "", "127.0.0.1",
       "CONNECT 127.0.0.1:4321 HTTP/1.1\r\nHost: 127.0.0.1:4321\r\n"
       "Proxy-Authorization: Basic Og==\r\n\r\n"},
      {"a name is sent as given", nullptr, nullptr, kName,
       "CONNECT game.example:4321 HTTP/1.1\r\nHost: game.example:4321\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The reply says HTTP/1.0 although the request said 1.1; the connect must accept either
    // version with status 200.
    ScriptedProxy proxy({ScriptedProxy::ReadHttpHead(),
                         ScriptedProxy::Send(ToBytes("HTTP/1.0 200 Connection established\r\n\r\n"))});
    BlockingProxySocket socket;
    EXPECT_TRUE(socket.ConnectBlocking(c.host, kTargetPort, kProxyHttp, "127.0.0.1", proxy.port(),
                                       c.user, c.password, 20));
    EXPECT_EQ(proxy.Received(), ToBytes(c.request));
  }
}

TEST_F(ProxyHandshake, HttpTunnelStartsAfterTheEmptyLine) {
  for (bool trickle : {false, true}) {
    SCOPED_TRACE(trickle ? "one byte at a time" : "one write");
    // The head ends at the first empty line, after a header that has to be skipped. Trickled, the
    // line ends arrive split over several reads, so the search for the empty line must carry over
    // from one read to the next.
    Bytes reply = ToBytes("HTTP/1.1 200 OK\r\nVia: 1.1 proxy\r\n\r\nTAIL");
    ScriptedProxy proxy({ScriptedProxy::ReadHttpHead(),
                         trickle ? ScriptedProxy::Trickle(reply) : ScriptedProxy::Send(reply),
                         ScriptedProxy::Echo()});
    ASSERT_TRUE(Connect(proxy, kProxyHttp));
    int fd = TakeTunnel();
    EXPECT_EQ(proxytest::ReadExactly(fd, 4), ToBytes("TAIL"));
    proxytest::ExpectTunnelEchoesWireRequest(fd);
    close(fd);
  }
}

// Every refusal and every malformed reply ends the wait at once with its
// code, long before the time-out, and leaves the socket closed.
TEST_F(ProxyHandshake, FailuresEndTheWaitWithTheirCode) {
  using S = ScriptedProxy;
  // Twelve bytes, matching the password "wrong" that the loop below passes in each case. Where the
  // user is null that password must not count as credentials, which is why those SOCKS5 scripts
  // read a three-byte greeting.
  const Bytes credentials = Cat({{1, 4}, ToBytes("user"), {5}, ToBytes("wrong")});
  struct Case {
    const char* what;
    int32_t type;
    const char* user;
    std::vector<ScriptedProxy::Step> script;
    // Given as plain numbers and not by constant, so renumbering the error codes fails here.
    int32_t error;
  } cases[] = {
      {"SOCKS4 rejected (91)", kProxySocks4, nullptr, {S::Read(9), S::Send({0, 91, 0, 0, 0, 0, 0, 0})}, 2},
      {"SOCKS4 reply version not 0", kProxySocks4, nullptr,
       {S::Read(9), S::Send({4, 90, 0, 0, 0, 0, 0, 0})}, 2},
      {"SOCKS4 proxy closes", kProxySocks4, nullptr, {S::Read(9), S::Send({0, 90}), S::Close()}, 2},
      {"SOCKS5 method reply of version 4", kProxySocks5, nullptr, {S::Read(3), S::Send({4, 0})}, 3},
      {"SOCKS5 no acceptable method (FF)", kProxySocks5, nullptr, {S::Read(3), S::Send({5, 0xFF})}, 4},
      {"SOCKS5 wants credentials, none given", kProxySocks5, nullptr, {S::Read(3), S::Send({5, 2})}, 6},
      {"SOCKS5 credentials refused", kProxySocks5, "user",
       {S::Read(4), S::Send({5, 2}), S::Read(credentials.size()), S::Send({1, 1})}, 5},
      {"SOCKS5 closes after the credentials", kProxySocks5, "user",
       {S::Read(4), S::Send({5, 2}), S::Read(credentials.size()), S::Close()}, 5},
      {"SOCKS5 target refused (5)", kProxySocks5, nullptr,
       {S::Read(3), S::Send({5, 0}), S::Read(10), S::Send({5, 5, 0, 1, 0, 0, 0, 0, 0, 0})}, 2},
      {"SOCKS5 unknown address type", kProxySocks5, nullptr,
       {S::Read(3), S::Send({5, 0}), S::Read(10), S::Send({5, 0, 0, 9, 0, 0, 0, 0, 0, 0})}, 2},
      {"SOCKS5 closes mid-reply", kProxySocks5, nullptr, {S::Read(3), S::Send({5}), S::Close()}, 2},
      {"HTTP 407 fails at its status line", kProxyHttp, nullptr,
       {S::ReadHttpHead(), S::Send(ToBytes("HTTP/1.1 407 Proxy Authentication Required\r\n"))}, 2},
      {"HTTP not an HTTP reply", kProxyHttp, nullptr,
       {S::ReadHttpHead(), S::Send(ToBytes("SSH-2.0-x\r\n"))}, 2},
      {"HTTP status line without a blank", kProxyHttp, nullptr,
       {S::ReadHttpHead(), S::Send(ToBytes("HTTP/1.1\r\n\r\n"))}, 2},
      {"HTTP endless head", kProxyHttp, nullptr,
       {S::ReadHttpHead(), S::Send(ToBytes("HTTP/1.1 200 OK\r\nX: " + std::string(9000, 'a')))}, 2},
  };
  // Several scripts stop short on purpose. The 407 case sends no empty line, so the status line
  // alone must decide; the endless head sends over 9000 bytes without one, so a limit on the
  // head's size must end the wait.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedProxy proxy(c.script);
    BlockingProxySocket socket;
    Clock::time_point start = Clock::now();
    EXPECT_FALSE(socket.ConnectBlocking("127.0.0.1", kTargetPort, c.type, "127.0.0.1", proxy.port(),
                                        c.user, "wrong", 20));
    // Half the 20 second time-out: a slow machine still passes, but a connect that merely timed
    // out does not.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(socket.ErrorCode(), c.error);
    EXPECT_EQ(socket.Handle(), -1);
  }
}

TEST_F(ProxyHandshake, OverlongSocks5CredentialsAreRefusedBeforeAnythingIsSent) {
  ScriptedProxy proxy({ScriptedProxy::Read(1)});
  // SOCKS5 gives each credential a single length byte, so 255 is the longest that fits and 256 is
  // the first that does not. User and password are tried in turn on the same socket, and the proxy
  // must not even see a connection.
  std::string overlong(256, 'u');
  EXPECT_FALSE(Connect(proxy, kProxySocks5, overlong.c_str(), "secret"));
  EXPECT_EQ(socket_.ErrorCode(), kProxySocks5AuthFailed);
  EXPECT_FALSE(Connect(proxy, kProxySocks5, "user", overlong.c_str()));
  EXPECT_EQ(socket_.ErrorCode(), kProxySocks5AuthFailed);
  EXPECT_FALSE(proxy.Accepted());
}

TEST_F(ProxyHandshake, Socks5NameTooLongForItsLengthByteIsNotSent) {
  NamesDoNotResolveHere();
  ScriptedProxy proxy({ScriptedProxy::Read(3), ScriptedProxy::Send({5, 0}), ScriptedProxy::Read(1)});
  // The name is 264 characters; cut to one length byte that would read as 8 and leave the rest to
  // be taken for other fields. Unlike overlong credentials, this is found after the greeting, so
  // the proxy has received those three bytes and nothing else.
  EXPECT_FALSE(Connect(proxy, kProxySocks5, nullptr, nullptr, std::string(256, 'n') + ".example"));
  EXPECT_EQ(socket_.ErrorCode(), kProxyHandshakeFailed);
  EXPECT_EQ(proxy.Received(), Bytes({5, 1, 0}));
}

TEST_F(ProxyHandshake, RefusedProxyFailsAtOnce) {
  // Nothing listens on this port, so the connection is refused by the system and must be reported
  // as a connect failure, not a handshake failure.
  uint16_t closedPort = proxytest::FreeLoopbackPort();
  Clock::time_point start = Clock::now();
  EXPECT_FALSE(socket_.ConnectBlocking("127.0.0.1", kTargetPort, kProxySocks5, "127.0.0.1",
                                       closedPort, nullptr, nullptr, 20));
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(socket_.ErrorCode(), kProxyConnectFailed);
}

TEST_F(ProxyHandshake, SilentProxyTimesOut) {
  // The script takes the greeting and never answers, so only the one-second time-out can end the
  // call. The lower bound of 990 ms leaves a little room for clock rounding.
  ScriptedProxy proxy({ScriptedProxy::Read(3)});
  EXPECT_FALSE(Connect(proxy, kProxySocks5, nullptr, nullptr, "127.0.0.1", 1));
  EXPECT_GE(elapsed_, std::chrono::milliseconds(990));
  EXPECT_EQ(proxy.Received(), Bytes({5, 1, 0}));
  EXPECT_EQ(socket_.Handle(), -1);
}

TEST_F(ProxyHandshake, UnknownProxyTypeIsRefused) {
  // No proxy is started for this: the type alone must cause the refusal.
  EXPECT_FALSE(socket_.ConnectBlocking("127.0.0.1", kTargetPort, 5, "127.0.0.1", 1080, nullptr,
                                       nullptr, 1));
  EXPECT_EQ(socket_.Handle(), -1);
}

TEST(DirectConnect, CompletesWithoutAProxyAndFailsFastWhenRefused) {
  proxytest::EchoServer echo;
  BlockingProxySocket socket;
  ASSERT_TRUE(socket.ConnectBlocking("127.0.0.1", echo.port(), kProxyNone, "", 0, nullptr, nullptr, 20));
  int fd = socket.Detach();
  proxytest::ExpectTunnelEchoesWireRequest(fd);
  close(fd);

  // The same object is used again after Detach, so giving up the descriptor must leave it ready
  // for another connect.
  Clock::time_point start = Clock::now();
  EXPECT_FALSE(socket.ConnectBlocking("127.0.0.1", proxytest::FreeLoopbackPort(), kProxyNone, "", 0,
                                      nullptr, nullptr, 20));
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
}

// Driven by hand, as the socket's owner thread would drive it.
class HandDrivenProxySocket : public ProxySocket {
 public:
  // Set by OnSend only when it comes without error and no proxy operation is running, so the
  // handshake's own write events do not count as completion.
  bool completed = false;
  bool accepted = false;
  int failedOperation = -1;
  // Empty until ListenFinished is called, which tells "no report yet" apart from an address or
  // port of zero.
  std::optional<std::pair<uint32_t, uint16_t>> listening;  // network byte order

  // Tests the condition before each pump and gives up silently after five seconds. Callers must
  // therefore check the outcome again afterwards, and conditions that can fail should also watch
  // failedOperation to avoid waiting out the deadline.
  void PumpUntil(const std::function<bool()>& done) {
    Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    while (!done() && Clock::now() < deadline) PumpEvents(50);
  }

 protected:
  void OnSend(int error) override {
    if (error == 0 && CurrentOperation() == kIdle) completed = true;
  }
  void ProxyOperationFailed(int32_t operation) override { failedOperation = operation; }
  void ListenFinished(uint32_t address, uint16_t port) override { listening.emplace(address, port); }
  void OnAccept(int error) override { accepted = error == 0; }
};

// Pumps `socket` until bytes arrive (at most `n`, within a few seconds); what came.
std::string ReceiveSome(AsyncSocket& socket, int n) {
  // A negative result means nothing yet and leads to another pump; zero or more ends the loop. The
  // string is cut to what came, so a time-out and a closed connection both return it empty.
  std::string back(static_cast<size_t>(n), '\0');
  int got = -1;
  Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
  while ((got = socket.Receive(back.data(), n)) < 0 && Clock::now() < deadline) socket.PumpEvents(50);
  back.resize(got < 0 ? 0 : static_cast<size_t>(got));
  return back;
}

// Sends a few bytes through `socket` and expects the peer's echo of them.
void ExpectEchoThrough(AsyncSocket& socket) {
  ASSERT_EQ(socket.Send("ping", 4), 4);
  EXPECT_EQ(ReceiveSome(socket, 4), "ping");
}

TEST(ProxySocketUse, SendAndReceiveWouldBlockUntilTheTunnelIsComplete) {
  ScriptedProxy proxy({ScriptedProxy::Read(3), ScriptedProxy::Send({5, 0}), ScriptedProxy::Read(10),
                       ScriptedProxy::Send(kSocks5Ipv4Reply), ScriptedProxy::Echo()});
  HandDrivenProxySocket socket;
  socket.SetProxy(kProxySocks5, "127.0.0.1", proxy.port());
  ASSERT_TRUE(socket.Create());
  ASSERT_TRUE(socket.ConnectHost("127.0.0.1", kTargetPort));
  // Pumping stops once the greeting has reached the proxy, which leaves the handshake under way
  // while the two calls below are tried.
  socket.PumpUntil([&] { return proxy.Received().size() >= 3; });
  char byte = 'x';
  // Cleared before each call, so a would-block left over from earlier socket work cannot satisfy
  // the check.
  SetLastSocketError(0);
  EXPECT_EQ(socket.Send(&byte, 1), -1);
  EXPECT_EQ(GetLastSocketError(), kSocketErrorWouldBlock);
  SetLastSocketError(0);
  EXPECT_EQ(socket.Receive(&byte, 1), -1);
  EXPECT_EQ(GetLastSocketError(), kSocketErrorWouldBlock);

  socket.PumpUntil([&] { return socket.completed; });
  ASSERT_TRUE(socket.completed);
  EXPECT_EQ(socket.Send("ping", 4), 4);
  char back[4] = {};
  int got = -1;
  // The condition does the receiving itself. PumpUntil does not call it again once it has returned
  // true, so the bytes in back and the count in got are those of the successful call.
  socket.PumpUntil([&] { return (got = socket.Receive(back, 4)) >= 0; });
  EXPECT_EQ(got, 4);
  EXPECT_EQ(std::string(back, 4), "ping");
}

TEST(ProxySocketUse, HttpNamesABareAddressInDottedForm) {
  ScriptedProxy proxy({ScriptedProxy::ReadHttpHead(), ScriptedProxy::Send(ToBytes("HTTP/1.1 403 No\r\n"))});
  HandDrivenProxySocket socket;
  socket.SetProxy(kProxyHttp, "127.0.0.1", proxy.port());
  ASSERT_TRUE(socket.Create());
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = htons(kTargetPort);
  // The four bytes are 127, 0, 2 and 3. No host name was given, so the request text has to be made
  // from this number, in the right byte order.
  target.sin_addr.s_addr = htonl(0x7F000203);  // never contacted: the proxy is fake
  ASSERT_TRUE(socket.ConnectAddr(target));
  socket.PumpUntil([&] { return socket.failedOperation >= 0; });
  EXPECT_EQ(proxy.Received(), ToBytes("CONNECT 127.0.2.3:4321 HTTP/1.1\r\nHost: 127.0.2.3:4321\r\n\r\n"));
  EXPECT_EQ(socket.failedOperation, ProxySocket::kConnecting);
  EXPECT_EQ(socket.ErrorCode(), kProxyHandshakeFailed);
  EXPECT_FALSE(socket.completed);
}

// A BIND: the request names the expected peer, the first reply where the
// proxy listens (its own address when the reply says 0), the second that the
// peer came; the tunnel then serves whoever accepts it.
TEST(ProxyBind, Socks4ListensAndHandsTheTunnelToTheAcceptingSocket) {
  // Code 90, then port 0x1234 and address 0.0.0.0. A zero address tells the client to use the
  // address it reached the proxy at, which here is 127.0.0.1.
  const Bytes firstReply = {0, 90, 0x12, 0x34, 0, 0, 0, 0};
  ScriptedProxy proxy({ScriptedProxy::Read(9), ScriptedProxy::Send(firstReply),
                       ScriptedProxy::Send(kSocks4Granted), ScriptedProxy::Echo()});
  HandDrivenProxySocket socket;
  socket.SetProxy(kProxySocks4, "127.0.0.1", proxy.port());
  ASSERT_TRUE(socket.Create());
  ASSERT_TRUE(socket.ListenThroughProxy(htonl(0x7F000001)));
  socket.PumpUntil([&] { return socket.accepted || socket.failedOperation >= 0; });
  ASSERT_TRUE(socket.accepted);
  // Command 2 is BIND. The port is zero because only the peer's address was given.
  EXPECT_EQ(proxy.Received(), Cat({{4, 2, 0, 0}, kLoopback, {0}}));
  ASSERT_TRUE(socket.listening.has_value());
  EXPECT_EQ(socket.listening->first, htonl(0x7F000001));  // the proxy's own, from the connection
  EXPECT_EQ(socket.listening->second, htons(0x1234));
  EXPECT_FALSE(socket.completed);

  AsyncSocket served;
  // Accepting hands over the proxy connection itself instead of opening a second one, so the
  // listening socket is left without a handle and the echo runs through served.
  ASSERT_TRUE(socket.AcceptConnection(served));
  EXPECT_EQ(socket.Handle(), -1);
  ExpectEchoThrough(served);
}

TEST(ProxyBind, Socks5NamesTheListeningAddressThenAccepts) {
  const Bytes firstReply = {5, 0, 0, 1, 10, 0, 0, 7, 0x12, 0x34};
  // Type 3 with a length byte of 4 makes this 4 + 1 + 4 + 2 = 11 bytes, one more than an IPv4
  // reply. A leftover byte would come back ahead of the echoed "ping".
  const Bytes secondReply = {5, 0, 0, 3, 4, 'p', 'e', 'e', 'r', 0x20, 0x00};  // by its length
  ScriptedProxy proxy({ScriptedProxy::Read(3), ScriptedProxy::Send({5, 0}), ScriptedProxy::Read(10),
                       ScriptedProxy::Send(firstReply), ScriptedProxy::Trickle(secondReply),
                       ScriptedProxy::Echo()});
  HandDrivenProxySocket socket;
  socket.SetProxy(kProxySocks5, "127.0.0.1", proxy.port());
  ASSERT_TRUE(socket.Create());
  ASSERT_TRUE(socket.ListenThroughProxy(htonl(0x7F000001)));
  // Ends at the first reply, before the trickled second one is complete, so the state between
  // listening and accepted can be checked.
  socket.PumpUntil([&] { return socket.listening.has_value() || socket.failedOperation >= 0; });
  ASSERT_TRUE(socket.listening.has_value());
  EXPECT_EQ(socket.listening->first, htonl(0x0A000007));
  EXPECT_EQ(socket.listening->second, htons(0x1234));
  EXPECT_FALSE(socket.accepted);
  AsyncSocket early;
  EXPECT_FALSE(socket.AcceptConnection(early));  // the peer has not come yet

  socket.PumpUntil([&] { return socket.accepted || socket.failedOperation >= 0; });
  ASSERT_TRUE(socket.accepted);
  EXPECT_EQ(proxy.Received(), Cat({{5, 1, 0}, {5, 2, 0, 1}, kLoopback, {0, 0}}));
  AsyncSocket served;
  ASSERT_TRUE(socket.AcceptConnection(served));
  ExpectEchoThrough(served);
}

TEST(ProxyBind, RefusedSecondReplyFailsTheListen) {
  ScriptedProxy proxy({ScriptedProxy::Read(9), ScriptedProxy::Send({0, 90, 0x12, 0x34, 127, 0, 0, 9}),
                       ScriptedProxy::Send({0, 91, 0, 0, 0, 0, 0, 0})});
  HandDrivenProxySocket socket;
  socket.SetProxy(kProxySocks4A, "127.0.0.1", proxy.port());
  ASSERT_TRUE(socket.Create());
  ASSERT_TRUE(socket.ListenThroughProxy(0));
  socket.PumpUntil([&] { return socket.failedOperation >= 0; });
  EXPECT_EQ(proxy.Received(), Bytes({4, 2, 0, 0, 0, 0, 0, 0, 0}));  // any peer: 0.0.0.0
  // The failure is reported for the listen operation even though the listening address was already
  // announced, so an owner must be ready for a failure after ListenFinished.
  EXPECT_EQ(socket.failedOperation, ProxySocket::kListening);
  EXPECT_EQ(socket.ErrorCode(), kProxyHandshakeFailed);
  ASSERT_TRUE(socket.listening.has_value());
  EXPECT_EQ(socket.listening->first, htonl(0x7F000009));
  EXPECT_FALSE(socket.accepted);
}

TEST(ProxyBind, OnlySocksProxiesListen) {
  for (int32_t type : {kProxyNone, kProxyHttp}) {
    HandDrivenProxySocket socket;
    socket.SetProxy(type, "127.0.0.1", 1080);
    ASSERT_TRUE(socket.Create());
    EXPECT_FALSE(socket.ListenThroughProxy(0)) << type;
    EXPECT_EQ(socket.ErrorCode(), kProxyConnectFailed) << type;
    // The refusal comes before any operation starts, so the socket stays idle and no failure
    // callback is needed to clear it.
    EXPECT_EQ(socket.CurrentOperation(), ProxySocket::kIdle) << type;
  }
}

TEST(ProxyBind, WithoutAProxyListenAcceptsAPlainConnection) {
  HandDrivenProxySocket socket;
  socket.SetProxy(kProxyNone, "", 0);
  ASSERT_TRUE(socket.Create());
  ASSERT_TRUE(socket.Listen());
  sockaddr_in local{};
  // Listen was given no port, so the one the system chose is read back for the client to connect
  // to.
  ASSERT_TRUE(socket.GetSockName(local));
  AsyncSocket served;
  EXPECT_FALSE(socket.AcceptConnection(served));  // nobody yet
  EXPECT_EQ(GetLastSocketError(), kSocketErrorWouldBlock);

  int client = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = local.sin_port;
  // Only the port is taken from the listening socket; the loopback address is set here, whatever
  // address the listener is bound to.
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
  socket.PumpUntil([&] { return socket.accepted; });
  ASSERT_TRUE(socket.accepted);
  // Unlike a proxied listen, this takes a separate connection from the listener, and bytes written
  // by the plain client must come out of served.
  ASSERT_TRUE(socket.AcceptConnection(served));
  proxytest::WriteAll(client, ToBytes("ping"));
  EXPECT_EQ(ReceiveSome(served, 4), "ping");
  ::close(client);
}

}  // namespace
