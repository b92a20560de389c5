// The programs the shell starts: the desktop's opener for files and addresses, and a fresh copy
// of itself for a restart.
#pragma once

#include <glib.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tw/error.hpp"

namespace tw::platform {

// Some openers stay until the program they started ends; they count as started after this.
inline constexpr guint kOpenerAnswerSeconds = 10;
// A command waiting for the opener gives up a little after the opener's own answer is due.
inline constexpr std::chrono::seconds kOpenerWait{kOpenerAnswerSeconds + 5};

// Starts argv (found on PATH) with no input or output and reports, on the main loop, how it
// ended: a failure when it cannot start or exits unsuccessfully, success when it exits cleanly
// or is still running after kOpenerAnswerSeconds.
void default_spawn(std::vector<std::string> argv, std::function<void(Status)> done);

// The arguments this run started with, for default_relaunch.
void remember_argv(int argc, char** argv);

// Replaces the process with the executable_path() run on the remembered arguments; answers only
// when that fails.
Status default_relaunch();

}  // namespace tw::platform
