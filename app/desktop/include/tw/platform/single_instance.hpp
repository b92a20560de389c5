// One running instance per user: the first launch holds a lock file and listens on a Unix
// socket; a later launch asks it over that socket to bring its window forward and then exits.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "tw/error.hpp"

namespace tw::platform {

// $XDG_RUNTIME_DIR/<identifier>.sock, else <fallback_dir>/<identifier>.sock.
std::filesystem::path instance_socket_path(const std::string& identifier,
                                           const std::filesystem::path& fallback_dir);

// The request a second launch sends, and the answer of the first.
inline constexpr const char* kFocusRequest = "focus\n";
inline constexpr const char* kFocusAnswer = "ok\n";

class InstanceGuard {
 public:
  enum class Role { Primary, Secondary };

  // Takes the lock beside `socket_path` ("<path>.lock"). Holding it makes this process the
  // primary one, which listens on the socket (a stale socket file is replaced). When another
  // process holds it, this one is secondary: it sends the focus request and waits briefly for
  // the answer. Paths too long for a socket address are an error.
  static Result<std::unique_ptr<InstanceGuard>> acquire(const std::filesystem::path& socket_path);

  ~InstanceGuard();
  InstanceGuard(const InstanceGuard&) = delete;
  InstanceGuard& operator=(const InstanceGuard&) = delete;

  Role role() const { return role_; }
  // Whether the running instance answered the focus request (secondary only).
  bool answered() const { return answered_; }

  // Primary only: answers focus requests on a thread of its own and calls on_focus for each.
  void serve(std::function<void()> on_focus);

 private:
  InstanceGuard() = default;
  Role role_ = Role::Primary;
  bool answered_ = false;
  std::filesystem::path socket_path_;
  int lock_fd_ = -1;
  int listen_fd_ = -1;
  int wake_fd_[2] = {-1, -1};
  std::thread thread_;
};

}  // namespace tw::platform
