// Test helper: the setup step run as a program runs it, with what it printed.
#pragma once

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "tw/startup.hpp"
#include "tw/testing/capture.hpp"

namespace tw::testing {

// Runs the setup step with the environment's folders and no update key; answers the state and
// what the step printed. A failed setup throws its error.
inline std::pair<std::unique_ptr<AppState>, std::string> run_setup() {
  auto [r, printed] = printed_by([](std::FILE* f) { return setup(AppContext{}, f); });
  if (!r.ok()) throw std::runtime_error(err(r.error()));
  return {std::move(*r), std::move(printed)};
}

}  // namespace tw::testing
