// A loopback release host for update tests, and an install folder holding an old build.
#pragma once

#include <httplib.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "minisign_fixture.hpp"
#include "tw/platform/updater.hpp"

namespace tw::testing {

namespace fs = std::filesystem;
using tw::Json;
using tw::platform::platform_key;

// The trusted comment a release's signature carries: the version and platform it is for.
inline std::string release_comment(const std::string& version,
                                   const std::string& platform = platform_key()) {
  // The timestamp is fixed, so equal arguments give equal text. The version and platform can be
  // set apart from those in the manifest, to build a release whose two statements disagree.
  return "timestamp:1765000000 version:" + version + " platform:" + platform;
}

// A loopback release host: the manifest, the artefact, and a variant that stops half-way.
struct ReleaseServer {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  // The handlers read this and the artefact when a request arrives, so a test may fill them after
  // the server has started. They are read on the server's thread without a lock, so set them
  // before the client asks.
  std::string manifest;
  std::string artefact;

  ReleaseServer() {
    server.Get("/latest.json", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(manifest, "application/json");
    });
    server.Get("/tarnwick", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(artefact, "application/octet-stream");
    });
    server.Get("/truncated", [this](const httplib::Request&, httplib::Response& res) {
      std::size_t full = artefact.size();
      // The full length is announced but only half is sent. With 10 bytes, the call at offset 0
      // writes 5 and the call at offset 5 returns false, which ends the connection early.
      res.set_content_provider(full, "application/octet-stream",
                               [this, full](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset >= full / 2) return false;  // the connection drops
                                 sink.write(artefact.data(), full / 2);
                                 return true;
                               });
    });
    // Binding before the thread starts makes the port known to url() at once, and a free port
    // chosen by the system avoids clashes between test runs.
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
  }
  ~ReleaseServer() {
    // Stopping makes the listening call return; without it the join would wait forever.
    server.stop();
    thread.join();
  }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
  }
};

struct Install {
  tw::testing::TempDir scratch{"update"};
  // Members are initialised in the order they are declared, so the scratch folder has to stay
  // above this copy of its path.
  fs::path dir = scratch.path;
  fs::path target;
  Install() {
    target = dir / "tarnwick";
    std::ofstream(target, std::ios::binary) << "old build 0.1.8";
  }
  // Counts the direct entries of the folder, so an install with nothing left over from an update
  // counts 1, the target itself.
  std::size_t entries() const {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
    return n;
  }
};

inline std::string manifest_json(const std::string& version, const std::string& url,
                                 const std::string& sig) {
  // The manifest names just the platform the test runs on, and carries the whole signature text in
  // Base64.
  return Json{
      {"version", version},
      {"notes", "Faster maps"},
      {"pub_date", "2026-12-01T00:00:00Z"},
      {"platforms", {{platform_key(), {{"url", url}, {"signature", MinisignKeys::base64(sig)}}}}}}
      .dump();
}

}  // namespace tw::testing
