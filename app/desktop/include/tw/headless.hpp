// The window-less mode: the same assets and command table over HTTP on 127.0.0.1 only.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "tw/commands.hpp"
#include "tw/context.hpp"
#include "tw/wire.hpp"

namespace tw {

// The port `tarnwick --headless` listens on unless told otherwise: one fixed port, so the page
// keeps its origin, and with it the settings, plan and designs the browser stores for it, from run
// to run. It lies in the dynamic range, where no registered service lives.
inline constexpr int kDefaultPort = 52731;

struct HeadlessOptions {
  int port = 0;       // 0 picks a free port
  std::string token;  // the run's token: the x-tarnwick-token header every command carries
  std::size_t max_body = kRawBodyCap;  // raw bodies; JSON arguments stop at kJsonArgsCap
  std::string login_code;  // the one-time code of the address to open; random when empty
  // Where posted film frames are stored (tw/frames.hpp); empty: the frame route does not exist.
  std::filesystem::path frames;
};

// How long the server waits for the next bytes of a request's headers or body, and how long a
// kept-alive connection may sit idle: a slow or idle client gives its worker back soon.
inline constexpr int kReadTimeoutSeconds = 2;
inline constexpr int kKeepAliveSeconds = 2;
// Requests one kept-alive connection may carry before it is closed.
inline constexpr std::size_t kKeepAliveRequests = 1000;
// Worker threads serving connections.
inline constexpr std::size_t kServerThreads = 64;

// A random token for one run, or TARNWICK_TOKEN when it is set.
std::string run_token();

// A random one-time code (hex).
std::string random_code();

class HeadlessServer {
 public:
  HeadlessServer(const AppContext& ctx, CommandTable& table, HeadlessOptions opts);
  ~HeadlessServer();
  // Binds 127.0.0.1; answers the bound port, or an error.
  Result<int> bind();
  // The address that signs a browser in once: http://127.0.0.1:<port>/?token=<one-time code>.
  std::string login_address() const;
  // Serves until stop(); blocks.
  void serve();
  void stop();
  // True while serve() accepts connections.
  bool serving() const;
  int port() const { return port_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
};

// The entry page with the bridge's meta tags placed right after <head>.
std::string inject_bridge_meta(const std::string& html, const std::string& token);

// The entry page with the service's address, the one the native side calls too, in a
// `tarnwick-api` meta tag right after <head>.
std::string inject_service_meta(const std::string& html, const std::string& base);

// Holds SIGINT and SIGTERM back from every thread started after the call, so that run_headless
// can take them as a request to stop. Call it first thing, before any thread starts.
void block_stop_signals();

// What a fixed port that cannot be bound says: the port is taken and --port chooses another.
std::string port_taken_text(int port);

// The line for a person after the one-time address: open it, and Ctrl+C stops the server.
inline constexpr const char* kHeadlessHint =
    "Open the address above in a browser to use Tarnwick; press Ctrl+C here to stop it.";

// The whole headless run: bind, print "listening on http://127.0.0.1:<port>/", on the next line
// the one-time address to open and then kHeadlessHint, serve until SIGINT or SIGTERM (answering 0)
// when block_stop_signals ran first. A port that cannot be bound answers 1, its message on `err`.
int run_headless(const AppContext& ctx, CommandTable& table, HeadlessOptions opts, std::FILE* out,
                 std::FILE* err = stderr);

}  // namespace tw
