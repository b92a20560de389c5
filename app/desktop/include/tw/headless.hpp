// The window-less mode: the same assets and command table over HTTP on 127.0.0.1 only.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "tw/commands.hpp"
#include "tw/context.hpp"

namespace tw {

struct HeadlessOptions {
  int port = 0;                 // 0 picks a free port
  std::string token;            // required in x-tarnwick-token on every command request
  std::size_t max_body = 512u * 1024 * 1024;
};

// A random token for one run, or TARNWICK_TOKEN when it is set.
std::string run_token();

class HeadlessServer {
 public:
  HeadlessServer(const AppContext& ctx, CommandTable& table, HeadlessOptions opts);
  ~HeadlessServer();
  // Binds 127.0.0.1; answers the bound port, or an error.
  Result<int> bind();
  // Serves until stop(); blocks.
  void serve();
  void stop();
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

// The whole headless run: bind, print "listening on http://127.0.0.1:<port>/", serve.
int run_headless(const AppContext& ctx, CommandTable& table, HeadlessOptions opts, std::FILE* out);

}  // namespace tw
