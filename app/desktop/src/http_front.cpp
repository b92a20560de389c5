#include "tw/http_front.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

namespace {

using Clock = std::chrono::steady_clock;

// Bytes asked of the kernel per read while a head comes in.
constexpr std::size_t kReadChunk = 4096;
// Bytes of an over-limit request read and dropped before the refusal, so that a small request
// sees its answer instead of a reset.
constexpr std::size_t kDrainBeforeRefusal = std::size_t{64} << 10;
// The longest the loop sleeps: deadlines are checked at least this often.
constexpr int kLoopTickMs = 250;

// Waits until fd is ready for `events` or `timeout_ms` passes; false on time-out or error.
bool wait_for(int fd, short events, int timeout_ms) {
  pollfd p{fd, events, 0};
  for (;;) {
    int n = ::poll(&p, 1, timeout_ms);
    if (n < 0 && errno == EINTR) continue;
    return n > 0;
  }
}

std::string address_text(const sockaddr_storage& addr, int& port) {
  char text[INET6_ADDRSTRLEN] = {};
  port = 0;
  if (addr.ss_family == AF_INET) {
    const auto* a = reinterpret_cast<const sockaddr_in*>(&addr);
    ::inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
    port = ntohs(a->sin_port);
  } else if (addr.ss_family == AF_INET6) {
    const auto* a = reinterpret_cast<const sockaddr_in6*>(&addr);
    ::inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text);
    port = ntohs(a->sin6_port);
  }
  return text;
}

std::string peer_address(int fd) {
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  int port = 0;
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return {};
  return address_text(addr, port);
}

// A connection's stream for the library: the bytes the front already read come first, then the
// socket, with the server's read and write time-outs.
class ReplayStream final : public httplib::Stream {
 public:
  ReplayStream(int fd, std::string read_ahead, int read_ms, int write_ms)
      : fd_(fd), buf_(std::move(read_ahead)), read_ms_(read_ms), write_ms_(write_ms) {}

  bool is_readable() const override {
    return pos_ < buf_.size() || wait_for(fd_, POLLIN, read_ms_);
  }
  bool is_writable() const override { return wait_for(fd_, POLLOUT, write_ms_); }

  ssize_t read(char* ptr, size_t size) override {
    if (pos_ < buf_.size()) {
      const std::size_t n = std::min(size, buf_.size() - pos_);
      std::copy_n(buf_.data() + pos_, n, ptr);
      pos_ += n;
      return static_cast<ssize_t>(n);
    }
    for (;;) {
      if (!wait_for(fd_, POLLIN, read_ms_)) return -1;
      ssize_t n = ::recv(fd_, ptr, size, 0);
      if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
      return n;
    }
  }

  ssize_t write(const char* ptr, size_t size) override {
    for (;;) {
      if (!wait_for(fd_, POLLOUT, write_ms_)) return -1;
      ssize_t n = ::send(fd_, ptr, size, MSG_NOSIGNAL);
      if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
      return n;
    }
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (::getpeername(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
      ip = address_text(addr, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
      ip = address_text(addr, port);
  }
  socket_t socket() const override { return fd_; }

  // What the front read ahead and the library has not used: the start of a next request.
  std::string rest() const { return buf_.substr(pos_); }

 private:
  int fd_;
  std::string buf_;
  std::size_t pos_ = 0;
  int read_ms_;
  int write_ms_;
};

enum class Head { Partial, Whole, LineTooLong, TooManyLines, TooLarge };

// Where the reading of one head stands, so that each byte is looked at once however slowly the
// head arrives.
struct HeadScan {
  std::size_t pos = 0;         // next byte to look at
  std::size_t line_start = 0;  // first byte of the current line
  std::size_t lines = 0;       // lines ended so far, the request line included
};

// The state of the head in `buf`. The head ends at the first line that is only CRLF, as the
// library reads it (a line ended by LF alone is a line like any other).
Head scan_head(std::string_view buf, HeadScan& s, const FrontLimits& limits) {
  for (; s.pos < buf.size(); ++s.pos) {
    if (buf[s.pos] != '\n') continue;
    const std::size_t len = s.pos + 1 - s.line_start;
    if (s.lines == 0 && len > limits.max_request_line) return Head::LineTooLong;
    const bool blank = len == 2 && buf[s.line_start] == '\r';
    ++s.lines;
    s.line_start = s.pos + 1;
    if (blank) {
      ++s.pos;
      return Head::Whole;
    }
    if (s.lines > limits.max_header_lines + 1) return Head::TooManyLines;
  }
  if (s.lines == 0 && buf.size() - s.line_start > limits.max_request_line) return Head::LineTooLong;
  if (buf.size() > limits.max_head_bytes) return Head::TooLarge;
  return Head::Partial;
}

const char* refusal_of(Head h) {
  switch (h) {
    case Head::LineTooLong:
      return "HTTP/1.1 414 URI Too Long\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
    default:
      return "HTTP/1.1 431 Request Header Fields Too Large\r\nConnection: close\r\n"
             "Content-Length: 0\r\n\r\n";
  }
}

}  // namespace

// One connection between requests: the front owns it while a head comes in, a worker while a
// request runs.
struct Connection {
  int fd = -1;
  std::string client;  // the peer's address
  std::string buf;     // bytes read and not yet used
  HeadScan scan;
  Clock::time_point deadline;
  bool started = false;  // a byte of the coming head has arrived
  std::size_t served = 0;
};

// The front's state and its steps. The wake pipe, the pool and what workers hand back are shared
// with the workers (under mu); the rest is the front thread's alone.
struct FrontedServer::Loop {
  explicit Loop(FrontedServer& s) : server(s) {}

  FrontedServer& server;
  int wake[2] = {-1, -1};
  std::mutex mu;
  std::vector<Connection> returned;               // guarded by mu: back from workers
  std::map<std::string, std::size_t> per_client;  // guarded by mu
  std::unique_ptr<httplib::ThreadPool> pool;

  // Set by serve_front for its run.
  int listener = -1;
  int read_ms = 0;
  int write_ms = 0;
  std::map<int, Connection> reading;  // the connections whose next head the front reads

  ~Loop() {
    for (int fd : wake)
      if (fd >= 0) ::close(fd);
  }

  void poke() const {
    const char b = 1;
    [[maybe_unused]] ssize_t n = ::write(wake[1], &b, 1);
  }

  void release(Connection& c) {
    ::shutdown(c.fd, SHUT_RDWR);
    ::close(c.fd);
    c.fd = -1;
    std::lock_guard lock(mu);
    auto it = per_client.find(c.client);
    if (it != per_client.end() && --it->second == 0) per_client.erase(it);
  }

  void run();
  void refuse(Connection& c, Head why);
  void hand_over(Connection c);
  void serve_one(Connection& c);
  bool advance(Connection& c);
  void accept_all();
  bool read_some(Connection& c);
  void take_returned();
  void read_ready(const std::vector<pollfd>& fds);
  void close_expired();
  void close_all();
};

// Answers an over-limit head and closes its connection.
void FrontedServer::Loop::refuse(Connection& c, Head why) {
  char sink[kReadChunk];
  for (std::size_t drained = 0; drained < kDrainBeforeRefusal;) {
    ssize_t n = ::recv(c.fd, sink, sizeof sink, MSG_DONTWAIT);
    if (n <= 0) break;
    drained += static_cast<std::size_t>(n);
  }
  const std::string_view reply = refusal_of(why);
  [[maybe_unused]] ssize_t n = ::send(c.fd, reply.data(), reply.size(), MSG_NOSIGNAL);
  release(c);
}

// A whole head goes to a worker; the connection comes back for its next request unless it ends.
void FrontedServer::Loop::hand_over(Connection c) {
  pool->enqueue([this, c = std::move(c)]() mutable { serve_one(c); });
}

// On a worker: the library runs the request whose head is whole, then the connection goes back to
// the front with what it read ahead, or is closed.
void FrontedServer::Loop::serve_one(Connection& c) {
  const FrontLimits& limits = server.limits_;
  ReplayStream stream(c.fd, std::move(c.buf), read_ms, write_ms);
  const bool last = c.served + 1 >= limits.requests_per_connection || server.stopping_;
  bool closed = false;
  const bool ok = server.process_request(stream, last, closed, nullptr);
  ++c.served;
  if (!ok || last || closed || server.stopping_) {
    release(c);
    return;
  }
  c.buf = stream.rest();
  c.scan = {};
  c.started = false;
  c.deadline = Clock::now() + limits.idle_allowance;
  {
    std::lock_guard lock(mu);
    returned.push_back(std::move(c));
  }
  poke();
}

// Reads what the head has so far; false when the connection ended here.
bool FrontedServer::Loop::advance(Connection& c) {
  const Head h = scan_head(c.buf, c.scan, server.limits_);
  if (h == Head::Partial) return true;
  if (h == Head::Whole) {
    hand_over(std::move(c));
    return false;
  }
  refuse(c, h);
  return false;
}

// Takes every waiting connection, closing those over their client's limit.
void FrontedServer::Loop::accept_all() {
  const FrontLimits& limits = server.limits_;
  for (;;) {
    int fd = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;  // EAGAIN: no more waiting; anything else: try again on the next round
    }
    Connection c;
    c.fd = fd;
    c.client = peer_address(fd);
    {
      std::lock_guard lock(mu);
      if (per_client[c.client] >= limits.connections_per_client) {
        ::close(fd);
        continue;
      }
      ++per_client[c.client];
    }
    c.deadline = Clock::now() + limits.idle_allowance;
    reading.emplace(fd, std::move(c));
  }
}

// Reads what arrived; false when the connection ended or its head is whole.
bool FrontedServer::Loop::read_some(Connection& c) {
  const FrontLimits& limits = server.limits_;
  for (;;) {
    const std::size_t room =
        limits.max_head_bytes + 1 - std::min(c.buf.size(), limits.max_head_bytes);
    const std::size_t want = std::min(kReadChunk, room);
    const std::size_t had = c.buf.size();
    c.buf.resize(had + want);
    ssize_t n = ::recv(c.fd, c.buf.data() + had, want, 0);
    c.buf.resize(had + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    if (n <= 0) {
      release(c);
      return false;
    }
    if (!c.started) {
      c.started = true;
      c.deadline = Clock::now() + limits.head_deadline;
    }
    if (!advance(c)) return false;
    if (static_cast<std::size_t>(n) < want) return true;
  }
}

// Empties the wake pipe and reads again from the connections the workers handed back.
void FrontedServer::Loop::take_returned() {
  char drain[64];
  while (::read(wake[0], drain, sizeof drain) > 0) {
  }
  std::vector<Connection> back;
  {
    std::lock_guard lock(mu);
    back.swap(returned);
  }
  for (auto& c : back) {
    // A next request may have come with the last one.
    if (!c.buf.empty()) {
      c.started = true;
      c.deadline = Clock::now() + server.limits_.head_deadline;
      if (!advance(c)) continue;
    }
    reading.emplace(c.fd, std::move(c));
  }
}

// Reads from each connection poll found ready (fds from the third on are the reading ones).
void FrontedServer::Loop::read_ready(const std::vector<pollfd>& fds) {
  for (std::size_t i = 2; i < fds.size(); ++i) {
    if (fds[i].revents == 0) continue;
    auto it = reading.find(fds[i].fd);
    if (it == reading.end()) continue;
    if (!read_some(it->second)) reading.erase(it);
  }
}

// Closes the connections past their deadline.
void FrontedServer::Loop::close_expired() {
  const auto now = Clock::now();
  for (auto it = reading.begin(); it != reading.end();) {
    if (it->second.deadline > now) {
      ++it;
      continue;
    }
    release(it->second);
    it = reading.erase(it);
  }
}

// The poll loop: the wake pipe, the listener and every reading connection, until stopped.
void FrontedServer::Loop::run() {
  std::vector<pollfd> fds;
  while (!server.stopping_) {
    fds.clear();
    fds.push_back({wake[0], POLLIN, 0});
    fds.push_back({listener, POLLIN, 0});
    for (const auto& [fd, c] : reading) fds.push_back({fd, POLLIN, 0});
    int n = ::poll(fds.data(), fds.size(), kLoopTickMs);
    if (n < 0 && errno != EINTR) break;
    if (server.stopping_) break;
    if (fds[0].revents != 0) take_returned();
    read_ready(fds);
    if (fds[1].revents != 0) accept_all();
    close_expired();
  }
}

// Closes every connection once the loop ends; requests under way finish first.
void FrontedServer::Loop::close_all() {
  for (auto& [fd, c] : reading) release(c);
  pool->shutdown();
  {
    std::lock_guard lock(mu);
    for (auto& c : returned) ::close(c.fd);
    returned.clear();
  }
  ::close(listener);
}

FrontedServer::FrontedServer(FrontLimits limits)
    : limits_(limits), loop_(std::make_unique<Loop>(*this)) {
  if (::pipe2(loop_->wake, O_NONBLOCK | O_CLOEXEC) != 0) loop_->wake[0] = loop_->wake[1] = -1;
}

FrontedServer::~FrontedServer() { stop_front(); }

void FrontedServer::stop_front() {
  stopping_ = true;
  if (loop_->wake[1] >= 0) loop_->poke();
}

void FrontedServer::serve_front() {
  Loop& loop = *loop_;
  loop.listener = svr_sock_;
  if (loop.listener < 0 || loop.wake[0] < 0 || stopping_) return;
  ::fcntl(loop.listener, F_SETFL, ::fcntl(loop.listener, F_GETFL) | O_NONBLOCK);
  loop.read_ms = static_cast<int>(read_timeout_sec_ * 1000 + read_timeout_usec_ / 1000);
  loop.write_ms = static_cast<int>(write_timeout_sec_ * 1000 + write_timeout_usec_ / 1000);
  loop.pool = std::make_unique<httplib::ThreadPool>(limits_.workers);
  running_ = true;
  loop.run();
  running_ = false;
  loop.close_all();
  svr_sock_ = INVALID_SOCKET;
}

}  // namespace tw
