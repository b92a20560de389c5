// What the guide benches share: a failure that stops the bench with its reason, the milliseconds
// since a moment, and the typesetter's configuration of the built program.
#pragma once

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tw/typeset.hpp"

namespace tw::bench {

using Clock = std::chrono::steady_clock;

// Prints "FAILED: <what>" and ends the bench with exit status 1.
[[noreturn]] inline void fail(const std::string& what) {
  std::printf("FAILED: %s\n", what.c_str());
  std::exit(1);
}

inline double ms_since(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// The typesetter's configuration from the resources under `resources` (unless TARNWICK_RESOURCES
// already names others), with no dump of the guides' files; one that cannot be read fails the
// bench.
inline TypesetEngineConfig typeset_config(const char* resources) {
  ::setenv("TARNWICK_RESOURCES", resources, 0);
  ::unsetenv("TW_GUIDE_DUMP");
  auto cfg = TypesetEngineConfig::from_resources();
  if (!cfg) fail(cfg.error().message());
  return *cfg;
}

}  // namespace tw::bench
