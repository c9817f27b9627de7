// The test side of the control socket: a program that answers a command
// after the command gave up waiting must not shift the answers of the
// commands that follow.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "tests/e2e/control_client.h"
#include "tests/platform/scratch_dir.h"

namespace {

// Reads one line from `fd`; "" when the peer closed.
std::string ReadLine(int fd) {
  std::string line;
  char c = 0;
  while (recv(fd, &c, 1, 0) == 1) {
    if (c == '\n') return line;
    line += c;
  }
  return {};
}

void WriteLine(int fd, const std::string& text) {
  const std::string line = text + "\n";
  send(fd, line.data(), line.size(), MSG_NOSIGNAL);
}

TEST(ControlClient, ALateAnswerIsSkippedNotTakenForTheNextOne) {
  platform_test::ScratchDir dir;
  const std::string path = dir.path() + "control";
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.c_str(), path.size());
  ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 1), 0);

  std::thread program([listener] {
    const int fd = accept(listener, nullptr, nullptr);
    if (fd < 0) return;
    // The first answer comes long after the client stopped waiting.
    if (ReadLine(fd) == "state") {
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      WriteLine(fd, "phase=waiting");
    }
    for (std::string command = ReadLine(fd); !command.empty(); command = ReadLine(fd)) {
      WriteLine(fd, command == "close" ? "ok" : "error unknown command");
    }
    close(fd);
  });

  {
    e2e::ControlClient client;
    ASSERT_TRUE(client.Connect(path, 2000));
    EXPECT_EQ(client.Send("state", 100), "") << "no answer in time";
    EXPECT_EQ(client.Send("jump", 2000), "error unknown command");
    EXPECT_EQ(client.Send("close", 2000), "ok");
  }
  program.join();
  close(listener);
}

}  // namespace
