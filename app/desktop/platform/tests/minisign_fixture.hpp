// A minisign key pair made for one test with the minisign tool, and signing through it.
#pragma once

#include <gtest/gtest.h>
#include <sodium.h>
#include <stdlib.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tw/testing/temp_dir.hpp"

namespace tw::testing {

inline int run_program(std::vector<std::string> argv) {
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> av;
    for (auto& a : argv) av.push_back(a.data());
    av.push_back(nullptr);
    int devnull = ::open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    dup2(devnull, 2);
    execvp(av[0], av.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct MinisignKeys {
  tw::testing::TempDir scratch{"minisign"};
  std::filesystem::path dir = scratch.path;
  std::string public_file_text;  // the whole .pub file
  std::string public_line;       // "RW..."
  std::string key_id;            // as minisign prints it

  MinisignKeys() {
    int rc = run_program({"minisign", "-G", "-W", "-p", (dir / "key.pub").string(), "-s",
                          (dir / "key.sec").string()});
    if (rc != 0) throw std::runtime_error("minisign -G failed (is minisign installed?)");
    public_file_text = slurp(dir / "key.pub");
    std::istringstream in(public_file_text);
    std::string first;
    std::getline(in, first);
    std::getline(in, public_line);
    key_id = first.substr(first.rfind(' ') + 1);
  }

  static std::string base64(const std::string& text) {
    std::string out(sodium_base64_ENCODED_LEN(text.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(text.data()),
                      text.size(), sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.size() - 1);
    return out;
  }

  // How the configuration carries the key: the .pub file in Base64.
  std::string public_base64() const { return base64(public_file_text); }

  // The .minisig text of data (prehashed unless legacy), with minisign's own trusted comment
  // unless one is given.
  std::string sign(const std::string& data, bool legacy,
                   const std::string& trusted_comment = "") const {
    auto file = dir / "to-sign.bin";
    { std::ofstream(file, std::ios::binary) << data; }
    std::vector<std::string> argv = {
        "minisign", "-S",          "-s", (dir / "key.sec").string(),
        "-m",       file.string(), "-x", (dir / "to-sign.minisig").string()};
    if (legacy) argv.push_back("-l");
    if (!trusted_comment.empty()) {
      argv.push_back("-t");
      argv.push_back(trusted_comment);
    }
    if (run_program(argv) != 0) throw std::runtime_error("minisign -S failed");
    return slurp(dir / "to-sign.minisig");
  }
};

}  // namespace tw::testing
