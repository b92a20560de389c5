/*
 * Lets one process per socket path act as the primary and has later launches ask it to come
 * forward. A file lock decides the role; the socket only carries the request and its answer. The
 * primary binds in `acquire` but answers only once `serve` has started its thread, so a launch in
 * between waits in the listen queue. The destructor stops that thread before it closes what the
 * thread polls, and lets go of the lock last.
 */
#include "tw/platform/single_instance.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace tw::platform {

namespace fs = std::filesystem;

// A relative or unset runtime directory is ignored in favour of the fallback. With /run/user/1000
// and the identifier "app" the result is /run/user/1000/app.sock.
fs::path instance_socket_path(const std::string& identifier, const fs::path& fallback_dir) {
  const char* run = std::getenv("XDG_RUNTIME_DIR");
  fs::path dir = (run != nullptr && *run == '/') ? fs::path(run) : fallback_dir;
  return dir / (identifier + ".sock");
}

namespace {

bool fill_address(const fs::path& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  const std::string& s = path.native();
  // The terminating zero must fit too, so a path as long as the array is already refused. On
  // Linux, with 108 bytes, 107 characters is the most.
  if (s.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, s.c_str(), s.size() + 1);
  return true;
}

// Waits for fd to become ready for `events` until the deadline; false on time-out or error.
bool wait_for(int fd, short events, std::chrono::steady_clock::time_point deadline) {
  // An interrupted poll goes round again with the time left worked out afresh, so signals cannot
  // stretch the wait. Less than a whole millisecond left counts as expired.
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, events, 0};
    int rc = ::poll(&p, 1, static_cast<int>(left.count()));
    if (rc > 0) return (p.revents & events) != 0;
    if (rc == 0) return false;
    if (errno != EINTR) return false;
  }
}

// The second launch's side: connect (the primary may still be binding), ask, await the answer.
bool ask_focus(const sockaddr_un& addr) {
  // One deadline covers both the connection attempts and the wait for the answer. With 20 ms
  // between attempts, that allows roughly 40 tries.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(800);
  while (std::chrono::steady_clock::now() < deadline) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
      bool ok = ::send(fd, kFocusRequest, std::strlen(kFocusRequest), MSG_NOSIGNAL) ==
                static_cast<ssize_t>(std::strlen(kFocusRequest));
      char buf[8] = {0};
      ssize_t n = 0;
      // Reading one byte less than the buffer keeps the last zero in place for strcmp.
      if (ok && wait_for(fd, POLLIN, deadline)) n = ::recv(fd, buf, sizeof buf - 1, 0);
      ::close(fd);
      return ok && n > 0 && std::strcmp(buf, kFocusAnswer) == 0;
    }
    ::close(fd);
    ::usleep(20 * 1000);
  }
  return false;
}

}  // namespace

Result<std::unique_ptr<InstanceGuard>> InstanceGuard::acquire(const fs::path& socket_path) {
  sockaddr_un addr;
  if (!fill_address(socket_path, addr))
    return Error("the instance socket path is too long: " + socket_path.string());
  std::unique_ptr<InstanceGuard> g(new InstanceGuard());
  g->socket_path_ = socket_path;
  std::error_code ec;
  fs::create_directories(socket_path.parent_path(), ec);
  fs::path lock_path = socket_path;
  lock_path += ".lock";
  g->lock_fd_ = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (g->lock_fd_ < 0) return os_error(errno).context("cannot open " + lock_path.string());
  // The lock belongs to the open file, so the kernel drops it when the process dies, however that
  // happens. Only EWOULDBLOCK means that another process holds it; other errors are reported.
  if (::flock(g->lock_fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK) return os_error(errno).context("cannot lock " + lock_path.string());
    g->role_ = Role::Secondary;
    // Being secondary is not an error even when nobody answers: the guard is returned and
    // `answered_` holds the outcome.
    g->answered_ = ask_focus(addr);
    return g;
  }
  // The lock is ours: any socket file left there belongs to a process that has gone.
  ::unlink(socket_path.c_str());
  g->listen_fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (g->listen_fd_ < 0) return os_error(errno).context("cannot create the instance socket");
  // The mask takes group and other access off the socket file that bind creates. It applies to the
  // whole process, so it is put back at once, and other threads should not be creating files
  // meanwhile.
  mode_t old = ::umask(077);
  int rc = ::bind(g->listen_fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
  ::umask(old);
  if (rc != 0) return os_error(errno).context("cannot bind " + socket_path.string());
  if (::listen(g->listen_fd_, 8) != 0)
    return os_error(errno).context("cannot listen on " + socket_path.string());
  return g;
}

// Does nothing for a secondary or when already serving. `on_focus` is called on the serving
// thread, so it must itself pass any window work to the main loop.
void InstanceGuard::serve(std::function<void()> on_focus) {
  if (role_ != Role::Primary || thread_.joinable()) return;
  if (::pipe2(wake_fd_, O_CLOEXEC) != 0) return;
  thread_ = std::thread([this, on_focus = std::move(on_focus)] {
    for (;;) {
      pollfd p[2] = {{listen_fd_, POLLIN, 0}, {wake_fd_[0], POLLIN, 0}};
      int rc = ::poll(p, 2, -1);
      if (rc < 0) {
        if (errno == EINTR) continue;
        return;
      }
      // The wake pipe is looked at before the socket, so a stop wins over a waiting connection.
      if (p[1].revents != 0) return;
      if ((p[0].revents & POLLIN) == 0) continue;
      int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      // Only the same user can reach the socket (mode 0600 in a private directory); the
      // peer's credentials are checked all the same.
      ucred cred{};
      socklen_t len = sizeof cred;
      bool same_user =
          ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid();
      char buf[16] = {0};
      auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
      ssize_t n = 0;
      // At most half a second is spent on a silent client, since connections are handled one at a
      // time and the destructor has to wait for the current one.
      if (same_user && wait_for(fd, POLLIN, deadline)) n = ::recv(fd, buf, sizeof buf - 1, 0);
      if (n > 0 && std::strcmp(buf, kFocusRequest) == 0) {
        if (on_focus) on_focus();  // before the answer, so an answered launch was handled
        ::send(fd, kFocusAnswer, std::strlen(kFocusAnswer), MSG_NOSIGNAL);
      }
      ::close(fd);
    }
  });
}

// The byte in the pipe ends the thread's unlimited poll. The socket file is removed while the lock
// is still held; after the lock is released, the path could already belong to a new primary.
InstanceGuard::~InstanceGuard() {
  if (thread_.joinable()) {
    char c = 'x';
    if (::write(wake_fd_[1], &c, 1) < 0) {
    }
    thread_.join();
  }
  for (int fd : wake_fd_) {
    if (fd >= 0) ::close(fd);
  }
  if (listen_fd_ >= 0) {
    ::close(listen_fd_);
    ::unlink(socket_path_.c_str());
  }
  if (lock_fd_ >= 0) ::close(lock_fd_);
}

}  // namespace tw::platform
