// Downloads from a hostile or broken server: an endless body, a redirect with an endless body, a
// silent server and a dripping one each end in seconds with memory under the cap, and a stalled
// download never holds another kind of command.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "fixture_pack.hpp"
#include "tw/commands.hpp"
#include "tw/service_client.hpp"

using namespace tw;
using namespace tw::testing;

namespace {

// A server on 127.0.0.1 that answers every connection with `behave(fd, request line)` on a
// thread of its own, until destroyed.
class RawServer {
 public:
  using Behaviour =
      std::function<void(int fd, const std::string& request_line, const std::atomic<bool>& stop)>;

  explicit RawServer(Behaviour behave) : behave_(std::move(behave)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      throw std::runtime_error("raw server");
    port_ = ntohs(addr.sin_port);
    accepter_ = std::thread([this] { accept_loop(); });
  }
  ~RawServer() {
    stop_ = true;
    accepter_.join();
    for (auto& t : connections_) t.join();
    ::close(listener_);
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  void accept_loop() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      connections_.emplace_back([this, fd] {
        std::string head;
        char c;
        while (head.find('\n') == std::string::npos && ::recv(fd, &c, 1, 0) == 1) head += c;
        behave_(fd, head, stop_);
        ::close(fd);
      });
    }
  }

  Behaviour behave_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread accepter_;
  std::vector<std::thread> connections_;
};

bool send_all(int fd, const std::string& bytes) {
  return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

// Writes body bytes until the client goes away or the server stops.
void endless(int fd, const std::atomic<bool>& stop) {
  const std::string chunk(64 << 10, 'x');
  while (!stop && send_all(fd, chunk)) {
  }
}

// Waits, answering nothing, until the client goes away or the server stops.
void silent(int fd, const std::atomic<bool>& stop) {
  char buf[256];
  while (!stop) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 50) > 0 && ::recv(fd, buf, sizeof buf, 0) <= 0) return;
  }
}

constexpr const char* kOkHead = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\n\r\n";

// Scaled limits: the same rules as a real download, in seconds.
DownloadLimits small_limits() {
  DownloadLimits l;
  l.cap = std::size_t{1} << 20;
  l.low_speed_seconds = 1;
  return l;
}

struct Timed {
  Result<std::string> result;
  std::chrono::milliseconds took;
};

Timed timed_download(const std::string& base, const std::string& path) {
  ScopedEnv api("TARNWICK_API", base);
  const auto t0 = std::chrono::steady_clock::now();
  auto r = download(path, small_limits());
  return {std::move(r), std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - t0)};
}

TEST(DownloadLimits, HostileServersEndWithinTheirLimits) {
  struct Case {
    const char* why;
    RawServer::Behaviour behave;
    std::string want;  // the answer, or the start of the failure text
    bool ok;
  } cases[] = {
      {"an endless body stops at the cap",
       [](int fd, const std::string&, const std::atomic<bool>& stop) {
         if (send_all(fd, kOkHead)) endless(fd, stop);
       },
       "The download is larger than 1 MiB", false},
      {"a declared length over the cap is refused before the body",
       [](int fd, const std::string&, const std::atomic<bool>& stop) {
         if (send_all(fd, "HTTP/1.1 200 OK\r\nContent-Length: 5000000000\r\n\r\n"))
           endless(fd, stop);
       },
       "The download is larger than 1 MiB", false},
      {"a redirect's endless body is never read",
       [](int fd, const std::string& line, const std::atomic<bool>& stop) {
         if (line.rfind("GET /ok ", 0) == 0) {
           send_all(fd, "HTTP/1.1 200 OK\r\nContent-Length: 7\r\n\r\narrived");
           return;
         }
         if (send_all(fd, "HTTP/1.1 302 Found\r\nLocation: /ok\r\n\r\n")) endless(fd, stop);
       },
       "arrived", true},
      {"a silent server",
       [](int fd, const std::string&, const std::atomic<bool>& stop) { silent(fd, stop); },
       "Operation too slow", false},
      {"a dripping server",
       [](int fd, const std::string&, const std::atomic<bool>& stop) {
         if (!send_all(fd, kOkHead)) return;
         // One byte every 100 ms: the pace of the server, not a wait of the test.
         while (!stop && send_all(fd, "x"))
           std::this_thread::sleep_for(std::chrono::milliseconds(100));
       },
       "Operation too slow", false},
  };
  for (auto& c : cases) {
    RawServer server(c.behave);
    Timed t = timed_download(server.base(), "/x");
    ASSERT_EQ(t.result.ok(), c.ok)
        << c.why << ": " << (t.result ? *t.result : err(t.result.error()));
    if (c.ok)
      EXPECT_EQ(*t.result, c.want) << c.why;
    else
      EXPECT_EQ(err(t.result.error()).substr(0, c.want.size()), c.want) << c.why;
    EXPECT_LT(t.took, std::chrono::seconds(15)) << c.why;
  }
}

// Four stalled downloads hold neither the command worker nor the task pool: a normal command and
// a task answer while they wait.
TEST(DownloadLimits, StalledDownloadsHoldNoOtherCommand) {
  TempDir dir;
  AppState state(dir.path / "data", std::nullopt);
  CommandTable table(state);
  std::atomic<int> downloads_running{0};
  std::atomic<bool> release{false};
  table.add("stalled_download", Runs::Download, [&](AppState&, const Request&) {
    ++downloads_running;
    while (!release) std::this_thread::yield();
    return Response::success(nullptr);
  });
  table.add("a_task", Runs::Task, [](AppState&, const Request&) { return Response::success(1); });
  table.add("a_command", Runs::Dispatch,
            [](AppState&, const Request&) { return Response::success(2); });
  std::vector<std::future<Response>> stalled;
  for (int i = 0; i < 4; ++i) {
    stalled.push_back(std::async(std::launch::async, [&] {
      Request r;
      r.name = "stalled_download";
      return table.call(r);
    }));
  }
  while (downloads_running < static_cast<int>(kDownloadThreads)) std::this_thread::yield();
  Request task;
  task.name = "a_task";
  EXPECT_EQ(table.call(task).value, 1);
  Request cmd;
  cmd.name = "a_command";
  EXPECT_EQ(table.call(cmd).value, 2);
  // No more than two downloads at once: the other two wait their turn.
  EXPECT_EQ(downloads_running.load(), static_cast<int>(kDownloadThreads));
  release = true;
  for (auto& f : stalled) EXPECT_TRUE(f.get().ok);
}

}  // namespace
