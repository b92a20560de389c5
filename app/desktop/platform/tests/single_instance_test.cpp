/*
 * Checks that one launch becomes the primary instance and later ones only ask it to come to the
 * front. The first guard acquired on a socket path is primary and serves focus requests through a
 * callback; a further acquire on the same path sends such a request and reports whether it was
 * answered. The tests play both sides in one process, each on a socket in its own temporary
 * directory.
 */
#include "tw/platform/single_instance.hpp"

#include <gtest/gtest.h>

#include "../../tests/fixture_pack.hpp"
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>

namespace fs = std::filesystem;
using tw::platform::InstanceGuard;
using tw::testing::TempDir;

TEST(SingleInstance, SocketPathPrefersTheRuntimeDirectory) {
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  // The value is copied because the pointer from getenv may no longer be valid once the variable
  // is changed.
  std::string saved = old != nullptr ? old : "";
  setenv("XDG_RUNTIME_DIR", "/run/user/1000", 1);
  EXPECT_EQ(tw::platform::instance_socket_path("com.tarnwick.desktop", "/data"),
            fs::path("/run/user/1000/com.tarnwick.desktop.sock"));
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(tw::platform::instance_socket_path("com.tarnwick.desktop", "/data"),
            fs::path("/data/com.tarnwick.desktop.sock"));
  setenv("XDG_RUNTIME_DIR", "relative", 1);  // not absolute: ignored
  EXPECT_EQ(tw::platform::instance_socket_path("com.tarnwick.desktop", "/data"),
            fs::path("/data/com.tarnwick.desktop.sock"));
  // A variable that was unset is unset again and not left empty, so later tests in this process
  // see the environment they started with.
  if (old != nullptr)
    setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else
    unsetenv("XDG_RUNTIME_DIR");
}

TEST(SingleInstance, SecondLaunchAsksTheFirstToFocus) {
  TempDir d;
  fs::path sock = d.path / "app.sock";
  auto first = InstanceGuard::acquire(sock);
  ASSERT_TRUE(first) << first.error().message();
  ASSERT_EQ((*first)->role(), InstanceGuard::Role::Primary);
  // Only the user can reach the socket and its lock.
  fs::path lock_file = sock;
  // This appends to the file name, giving "app.sock.lock" beside the socket; the "/" operator
  // would name a file below it.
  lock_file += ".lock";
  for (const auto& p : {sock, lock_file}) {
    struct stat sb {};
    ASSERT_EQ(::stat(p.c_str(), &sb), 0) << p;
    EXPECT_EQ(sb.st_mode & 077, 0u) << p;  // no access for group or others
  }

  std::mutex mu;
  // The callback runs while this thread is busy elsewhere, so the count is guarded and its change
  // is signalled.
  std::condition_variable cv;
  int focused = 0;
  (*first)->serve([&] {
    std::lock_guard lock(mu);
    ++focused;
    cv.notify_all();
  });

  auto second = InstanceGuard::acquire(sock);
  ASSERT_TRUE(second) << second.error().message();
  EXPECT_EQ((*second)->role(), InstanceGuard::Role::Secondary);
  EXPECT_TRUE((*second)->answered());
  {
    std::unique_lock lock(mu);
    // The condition also covers a request that was served before the wait began. The time limit
    // turns a lost request into a failure and not a hang.
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return focused == 1; }));
  }
  // Ending a secondary guard must not remove the socket or free the lock, which belong to the
  // primary.
  second->reset();
  // The socket stays with the first; a third launch is secondary too.
  auto third = InstanceGuard::acquire(sock);
  ASSERT_TRUE(third);
  EXPECT_EQ((*third)->role(), InstanceGuard::Role::Secondary);
}

TEST(SingleInstance, OtherMessagesAreIgnored) {
  TempDir d;
  fs::path sock = d.path / "app.sock";
  auto first = InstanceGuard::acquire(sock);
  ASSERT_TRUE(first);
  std::atomic<int> focused{0};
  (*first)->serve([&] { ++focused; });
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The copy fits in the address, since acquire has already accepted the same path and refuses one
  // that is too long.
  std::strcpy(addr.sun_path, sock.c_str());
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_GT(::send(fd, "quit\n", 5, 0), 0);
  char buf[8] = {0};
  // A result of 0 means the other end closed the connection; an answer would give a positive
  // count.
  EXPECT_EQ(::recv(fd, buf, sizeof buf, 0), 0);  // closed without an answer
  ::close(fd);
  auto second = InstanceGuard::acquire(sock);  // a real request still works afterwards
  ASSERT_TRUE(second);
  EXPECT_TRUE((*second)->answered());
  // The first guard is ended before the count is read. The result of 1 comes from the second
  // launch, so "quit" did not reach the callback.
  first->reset();
  EXPECT_EQ(focused.load(), 1);
}

TEST(SingleInstance, AStaleSocketFileFromACrashedRunIsReplaced) {
  TempDir d;
  fs::path sock = d.path / "app.sock";
  // An ordinary file stands where the socket should be, with no running instance behind it; the
  // launch must take the path over and not fail to bind.
  std::ofstream(sock) << "left over";
  auto first = InstanceGuard::acquire(sock);
  ASSERT_TRUE(first) << first.error().message();
  EXPECT_EQ((*first)->role(), InstanceGuard::Role::Primary);
  // The first guard has to go before the next launch, which would otherwise find a running primary
  // and become secondary.
  first->reset();
  // Once the first has ended, the next launch is primary again.
  auto next = InstanceGuard::acquire(sock);
  ASSERT_TRUE(next);
  EXPECT_EQ((*next)->role(), InstanceGuard::Role::Primary);
}

TEST(SingleInstance, APathTooLongForASocketIsAnError) {
  // A Linux socket address holds 108 bytes of path, so a folder name of 200 characters cannot fit.
  // It has to be reported as an error and not cut short, which would name another socket.
  auto g = InstanceGuard::acquire(fs::path("/tmp") / std::string(200, 'a') / "x.sock");
  ASSERT_FALSE(g);
  EXPECT_NE(g.error().message().find("too long"), std::string::npos);
}
