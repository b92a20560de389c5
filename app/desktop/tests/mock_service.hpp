// Test helper: runs the loopback mock of the web service (tools/mock-service) in a child process
// on a free port of 127.0.0.1, shapes its answers and reads back the calls it received.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace tw::testing {

inline std::string base64(const std::string& bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()),
                          static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

class MockService {
 public:
  MockService() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::string script = std::string(TW_SOURCE_DIR) + "/tools/mock-service/server.mjs";
    std::vector<char*> argv = {const_cast<char*>("node"), script.data(),
                               const_cast<char*>("--port"), const_cast<char*>("0"), nullptr};
    int rc = posix_spawnp(&pid_, "node", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
      ::close(fds[0]);
      throw std::runtime_error("could not start node");
    }
    // The first line names the address: "listening on http://127.0.0.1:<port>/".
    std::string line;
    pollfd p{fds[0], POLLIN, 0};
    while (line.find('\n') == std::string::npos) {
      if (::poll(&p, 1, 30000) <= 0) break;
      char buf[256];
      ssize_t n = ::read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      line.append(buf, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    auto at = line.find("127.0.0.1:");
    if (at == std::string::npos) {
      stop();
      throw std::runtime_error("mock service did not start: " + line);
    }
    port_ = std::stoi(line.substr(at + 10));
    base_ = "http://127.0.0.1:" + std::to_string(port_);
  }
  ~MockService() { stop(); }
  MockService(const MockService&) = delete;
  MockService& operator=(const MockService&) = delete;

  // The address clients use as TARNWICK_API.
  const std::string& base() const { return base_; }

  // Answers the next calls of method + path as the route record says (status,
  // body | bodyBase64 | json, headers, delayMs, times).
  void route(nlohmann::json answer) { control_post("/__mock/routes", answer.dump()); }
  void reset() { control_post("/__mock/reset", "{}"); }

  // Every service call so far, oldest first.
  nlohmann::json requests() {
    httplib::Client cli("127.0.0.1", port_);
    auto res = cli.Get("/__mock/requests");
    if (!res || res->status != 200) throw std::runtime_error("mock service: requests");
    return nlohmann::json::parse(res->body);
  }

 private:
  void control_post(const std::string& path, const std::string& body) {
    httplib::Client cli("127.0.0.1", port_);
    auto res = cli.Post(path.c_str(), body, "application/json");
    if (!res || res->status != 200) throw std::runtime_error("mock service: " + path);
  }
  void stop() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
      pid_ = -1;
    }
  }

  pid_t pid_ = -1;
  int port_ = 0;
  std::string base_;
};

}  // namespace tw::testing
