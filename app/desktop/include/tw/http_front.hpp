// The reading front of the headless server: one thread reads every connection's request line
// and headers under fixed limits, and only a whole, bounded head is handed to a worker, which
// then runs the HTTP library's own request handling on it.
//
// Why a front: the installed cpp-httplib (0.11.4, the version Debian 12 ships) reads every
// header line into memory with no cap on their count or total size, and a worker thread sits on
// each connection while its head trickles in. A newer cpp-httplib bounds header lines but still
// gives each connection a worker while it reads; no newer version is installable here. The front
// keeps the library for everything after the head (routing, bodies, ranges, replies).
//
// How it fails: a request line over the limit is answered 414, too many header lines or too
// many head bytes 431, and the connection is closed; a head not whole within its deadline, a
// kept-alive connection idle past its allowance and a peer that goes away are closed without a
// reply. A connection over its client address's limit is closed as soon as it is accepted (on
// loopback every local program is the one client 127.0.0.1, so the limit is set above the
// connections a busy page opens). A waiting or dripping client holds a socket and at most
// max_head_bytes of memory, never a worker.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>

namespace tw {

struct FrontLimits {
  std::size_t max_request_line = std::size_t{8} << 10;  // bytes, with its line end
  std::size_t max_header_lines = 100;                   // browsers send about 20
  std::size_t max_head_bytes = std::size_t{32} << 10;   // request line and headers together
  // The request line and headers must be whole this long after their first byte.
  std::chrono::milliseconds head_deadline{10'000};
  // How long a connection may wait for the first byte of a request (its first or a next one).
  std::chrono::milliseconds idle_allowance{2'000};
  // Open connections one client address may hold; more are closed at once.
  std::size_t connections_per_client = 1024;
  // Requests one kept-alive connection may carry before it is closed.
  std::size_t requests_per_connection = 1000;
  // Worker threads that run whole requests.
  std::size_t workers = 64;
};

// The HTTP library's server with the front in place of its own accept loop. Bind with the
// library's bind_to_port/bind_to_any_port, then serve_front().
class FrontedServer : public httplib::Server {
 public:
  explicit FrontedServer(FrontLimits limits = {});
  ~FrontedServer() override;

  // Serves on the bound socket until stop_front(); blocks. Returns at once when nothing is bound.
  void serve_front();
  // Ends serve_front(), or makes a later call return at once: open connections are closed,
  // requests under way finish first.
  void stop_front();
  bool front_running() const { return running_; }

 private:
  struct Loop;
  FrontLimits limits_;
  std::unique_ptr<Loop> loop_;
  std::atomic<bool> running_{false};
  std::atomic<bool> stopping_{false};
};

}  // namespace tw
