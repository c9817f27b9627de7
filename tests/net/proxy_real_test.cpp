// The tunnels against real proxy programs, each started on 127.0.0.1 for one
// test from a configuration in its own scratch folder. A test is skipped only
// when its proxy program is not installed.

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "net/blocking_proxy_socket.h"
#include "net/resolve_address.h"
#include "tests/net/frame_test_util.h"
#include "tests/net/loopback_peer.h"
#include "tests/net/proxy_test_peers.h"
#include "tests/platform/scratch_dir.h"

namespace {

using proxytest::ProxyProcess;
using platform_test::ScratchDir;

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// One proxy program and the game server's stand-in behind it.
class RealProxy : public ::testing::Test {
 protected:
  RealProxy() : peer(nettest::GameCodec()) {}
  void TearDown() override { SetNameResolverForTesting(nullptr); }

  // Starts `argv` once the program was found; false (with the test skipped)
  // when it is not installed.
  bool Start(const std::string& program, std::vector<std::string> args, uint16_t port) {
    std::string path = proxytest::FindProgram(program);
    if (path.empty()) return false;
    args.insert(args.begin(), path);
    log = scratch / (program + ".out");
    proxy = std::make_unique<ProxyProcess>(args, port, log);
    return true;
  }

  // "127.0.0.1" as the target's address, or a name the client cannot resolve
  // and the proxy can.
  bool Connect(int32_t type, const char* user, const char* password, bool byName = false) {
    std::string host = "127.0.0.1";
    if (byName) {
      SetNameResolverForTesting([](const std::string&) { return std::optional<uint32_t>(); });
      host = "localhost";
    }
    return tunnel.ConnectBlocking(host, peer.port(), type, "127.0.0.1", proxy->port(), user, password, 10);
  }

  std::string Log() const { return ReadFile(log); }

  ScratchDir scratch;
  std::filesystem::path log;
  std::unique_ptr<ProxyProcess> proxy;
  nettest::LoopbackPeer peer;
  BlockingProxySocket tunnel;
};

#define START_OR_SKIP(program, args, port)                                  \
  do {                                                                      \
    if (!Start(program, args, port)) GTEST_SKIP() << program " is not installed"; \
    ASSERT_TRUE(proxy->ready()) << Log();                                   \
  } while (0)

// ---- microsocks: SOCKS5, with or without user and password --------------

std::vector<std::string> MicrosocksArgs(uint16_t port, bool withUser) {
  std::vector<std::string> args = {"-i", "127.0.0.1", "-p", std::to_string(port)};
  if (withUser) args.insert(args.end(), {"-u", "hook", "-P", "s3cret"});
  return args;
}

TEST_F(RealProxy, MicrosocksSocks5WithoutCredentials) {
  uint16_t port = proxytest::FreeLoopbackPort();
  START_OR_SKIP("microsocks", MicrosocksArgs(port, false), port);
  ASSERT_TRUE(Connect(kProxySocks5, nullptr, nullptr)) << tunnel.ErrorCode();
  proxytest::ExpectRequestRoundTripAfterHandOver(tunnel, peer);
}

TEST_F(RealProxy, MicrosocksSocks5ResolvesANameForTheClient) {
  uint16_t port = proxytest::FreeLoopbackPort();
  START_OR_SKIP("microsocks", MicrosocksArgs(port, false), port);
  ASSERT_TRUE(Connect(kProxySocks5, nullptr, nullptr, true)) << tunnel.ErrorCode();
  proxytest::ExpectRequestRoundTripAfterHandOver(tunnel, peer);
}

TEST_F(RealProxy, MicrosocksSocks5WithUserAndPassword) {
  uint16_t port = proxytest::FreeLoopbackPort();
  START_OR_SKIP("microsocks", MicrosocksArgs(port, true), port);
  EXPECT_FALSE(Connect(kProxySocks5, "hook", "wrong"));
  EXPECT_EQ(tunnel.ErrorCode(), kProxySocks5AuthFailed);
  EXPECT_FALSE(Connect(kProxySocks5, nullptr, nullptr));
  EXPECT_EQ(tunnel.ErrorCode(), kProxySocks5Method);  // it answers FF
  ASSERT_TRUE(Connect(kProxySocks5, "hook", "s3cret")) << tunnel.ErrorCode();
  proxytest::ExpectRequestRoundTripAfterHandOver(tunnel, peer);
}

TEST_F(RealProxy, MicrosocksRefusedTarget) {
  uint16_t port = proxytest::FreeLoopbackPort();
  START_OR_SKIP("microsocks", MicrosocksArgs(port, false), port);
  peer.StopListening();
  EXPECT_FALSE(Connect(kProxySocks5, nullptr, nullptr));
  EXPECT_EQ(tunnel.ErrorCode(), kProxyHandshakeFailed);
}

// ---- tinyproxy: HTTP CONNECT with Basic credentials ---------------------

std::vector<std::string> TinyproxyArgs(const ScratchDir& dir, uint16_t port) {
  std::string config = "Port " + std::to_string(port) +
                       "\n"
                       "Listen 127.0.0.1\n"
                       "Timeout 30\n"
                       "Allow 127.0.0.1\n"
                       "BasicAuth hook s3cret\n"
                       "MaxClients 8\n"
                       "LogLevel Info\n"
                       "LogFile \"" + (dir / "tinyproxy.log").string() + "\"\n";
  if (geteuid() == 0) config += "User nobody\nGroup nogroup\n";
  return {"-d", "-c", dir.Write("tinyproxy.conf", config).string()};
}

TEST_F(RealProxy, TinyproxyHttpConnectWithBasicCredentials) {
  uint16_t port = proxytest::FreeLoopbackPort();
  START_OR_SKIP("tinyproxy", TinyproxyArgs(scratch, port), port);
  EXPECT_FALSE(Connect(kProxyHttp, nullptr, nullptr));  // 407
  EXPECT_EQ(tunnel.ErrorCode(), kProxyHandshakeFailed);
  EXPECT_FALSE(Connect(kProxyHttp, "hook", "wrong"));  // 401
  EXPECT_EQ(tunnel.ErrorCode(), kProxyHandshakeFailed);
  ASSERT_TRUE(Connect(kProxyHttp, "hook", "s3cret")) << tunnel.ErrorCode();
  proxytest::ExpectRequestRoundTripAfterHandOver(tunnel, peer);
}

TEST_F(RealProxy, TinyproxyRefusedTarget) {
  uint16_t port = proxytest::FreeLoopbackPort();
  START_OR_SKIP("tinyproxy", TinyproxyArgs(scratch, port), port);
  peer.StopListening();
  EXPECT_FALSE(Connect(kProxyHttp, "hook", "s3cret"));
  EXPECT_EQ(tunnel.ErrorCode(), kProxyHandshakeFailed);
}

// ---- dante: SOCKS4, and SOCKS5 that picks "no authentication" -----------

std::vector<std::string> DanteArgs(const ScratchDir& dir, uint16_t port, const std::string& method) {
  std::string config = "logoutput: " + (dir / "danted.log").string() +
                       "\n"
                       "internal: 127.0.0.1 port = " + std::to_string(port) +
                       "\n"
                       "external: 127.0.0.1\n"
                       "clientmethod: none\n"
                       "socksmethod: " + method +
                       "\n"
                       "user.privileged: root\n"
                       "user.unprivileged: nobody\n"
                       "client pass {\n  from: 127.0.0.0/8 to: 127.0.0.0/8\n}\n"
                       "socks pass {\n  from: 127.0.0.0/8 to: 127.0.0.0/8\n  command: connect\n}\n";
  return {"-N", "1", "-f", dir.Write("danted.conf", config).string()};
}

TEST_F(RealProxy, DanteSocks4) {
  uint16_t port = proxytest::FreeLoopbackPort();
  START_OR_SKIP("danted", DanteArgs(scratch, port, "none"), port);
  ASSERT_TRUE(Connect(kProxySocks4, nullptr, nullptr)) << tunnel.ErrorCode() << Log();
  proxytest::ExpectRequestRoundTripAfterHandOver(tunnel, peer);
}

TEST_F(RealProxy, DanteSocks5PicksNoAuthenticationFromBoth) {
  uint16_t port = proxytest::FreeLoopbackPort();
  START_OR_SKIP("danted", DanteArgs(scratch, port, "none"), port);
  ASSERT_TRUE(Connect(kProxySocks5, "", "")) << tunnel.ErrorCode() << Log();
  proxytest::ExpectRequestRoundTripAfterHandOver(tunnel, peer);
}

TEST_F(RealProxy, DanteRefusedTarget) {
  uint16_t port = proxytest::FreeLoopbackPort();
  START_OR_SKIP("danted", DanteArgs(scratch, port, "none"), port);
  peer.StopListening();
  EXPECT_FALSE(Connect(kProxySocks4, nullptr, nullptr));
  EXPECT_EQ(tunnel.ErrorCode(), kProxyHandshakeFailed);
  EXPECT_FALSE(Connect(kProxySocks5, nullptr, nullptr));
  EXPECT_EQ(tunnel.ErrorCode(), kProxyHandshakeFailed);
}

// ---- dante: SOCKS5 with user and password of a system account -----------

// A system account that exists for one test; dante checks its password.
// Test runs of other builds on the same machine use the same account, so it
// is made and removed under a lock the system drops if the run is killed.
class SystemAccount {
 public:
  static constexpr const char* kName = "hgproxytest";
  static constexpr const char* kPassword = "Hook-s3cret";

  SystemAccount() : lock_(open("/tmp/hgproxytest.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (lock_ < 0 || flock(lock_, LOCK_EX) != 0) return;
    Run(std::string("/usr/sbin/userdel ") + kName);  // left over from an interrupted run
    made_ = Run(std::string("/usr/sbin/useradd --system --no-create-home --shell /usr/sbin/nologin ") +
                kName) &&
            Run(std::string("echo ") + kName + ":" + kPassword + " | /usr/sbin/chpasswd");
  }
  ~SystemAccount() {
    if (made_) Run(std::string("/usr/sbin/userdel ") + kName);
    if (lock_ >= 0) close(lock_);
  }
  bool made() const { return made_; }

 private:
  static bool Run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
  }
  int lock_;
  bool made_ = false;
};

TEST_F(RealProxy, DanteSocks5WithAccountUserAndPassword) {
  uint16_t port = proxytest::FreeLoopbackPort();
  START_OR_SKIP("danted", DanteArgs(scratch, port, "username"), port);
  // Only root can make the account and only root's dante can read its password.
  ASSERT_EQ(geteuid(), 0u) << "the account check needs root";
  SystemAccount account;
  ASSERT_TRUE(account.made());
  EXPECT_FALSE(Connect(kProxySocks5, SystemAccount::kName, "wrong"));
  EXPECT_EQ(tunnel.ErrorCode(), kProxySocks5AuthFailed);
  EXPECT_FALSE(Connect(kProxySocks5, nullptr, nullptr));
  EXPECT_EQ(tunnel.ErrorCode(), kProxySocks5Method);
  EXPECT_FALSE(Connect(kProxySocks4, nullptr, nullptr));  // no method for SOCKS4 here
  EXPECT_EQ(tunnel.ErrorCode(), kProxyHandshakeFailed);
  ASSERT_TRUE(Connect(kProxySocks5, SystemAccount::kName, SystemAccount::kPassword))
      << tunnel.ErrorCode() << Log();
  proxytest::ExpectRequestRoundTripAfterHandOver(tunnel, peer);
}

// ---- ssh -D: SOCKS4A, the name resolved at the far end --------------------

// An sshd on loopback that lets this user in with a key made for the test,
// and an ssh client whose dynamic forward is the proxy.
TEST_F(RealProxy, SshDynamicForwardSocks4AResolvesTheName) {
  std::string sshd = proxytest::FindProgram("sshd");
  std::string keygen = proxytest::FindProgram("ssh-keygen");
  if (sshd.empty() || keygen.empty()) GTEST_SKIP() << "sshd is not installed";
  std::string hostKey = (scratch / "host_key").string();
  std::string userKey = (scratch / "user_key").string();
  for (const std::string& key : {hostKey, userKey})
    ASSERT_EQ(std::system(("'" + keygen + "' -q -t ed25519 -N '' -f '" + key + "'").c_str()), 0);
  std::filesystem::copy_file(userKey + ".pub", scratch / "authorized_keys");
  // sshd run by root wants its privilege separation folder, as its service makes it.
  if (geteuid() == 0) std::filesystem::create_directories("/run/sshd");

  uint16_t sshPort = proxytest::FreeLoopbackPort();
  std::string config = "Port " + std::to_string(sshPort) + "\nListenAddress 127.0.0.1\nHostKey " + hostKey +
                       "\nPidFile " + (scratch / "sshd.pid").string() + "\nAuthorizedKeysFile " +
                       (scratch / "authorized_keys").string() +
                       "\nStrictModes no\nUsePAM no\nPasswordAuthentication no\n"
                       "KbdInteractiveAuthentication no\nPubkeyAuthentication yes\n"
                       "PermitRootLogin prohibit-password\nAllowTcpForwarding yes\n";
  ProxyProcess server({sshd, "-D", "-e", "-f", scratch.Write("sshd_config", config).string()}, sshPort,
                      scratch / "sshd.out");
  ASSERT_TRUE(server.ready()) << ReadFile(scratch / "sshd.out");

  const passwd* me = getpwuid(geteuid());
  ASSERT_NE(me, nullptr);
  uint16_t port = proxytest::FreeLoopbackPort();
  START_OR_SKIP("ssh",
                (std::vector<std::string>{"-N", "-D", "127.0.0.1:" + std::to_string(port), "-p",
                                          std::to_string(sshPort), "-i", userKey, "-F", "/dev/null", "-o",
                                          "StrictHostKeyChecking=no", "-o", "UserKnownHostsFile=/dev/null",
                                          "-o", "BatchMode=yes", "-o", "ExitOnForwardFailure=yes",
                                          std::string(me->pw_name) + "@127.0.0.1"}),
                port);
  ASSERT_TRUE(Connect(kProxySocks4A, nullptr, nullptr, true)) << tunnel.ErrorCode() << Log();
  proxytest::ExpectRequestRoundTripAfterHandOver(tunnel, peer);
}

}  // namespace
