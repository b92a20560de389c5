// The start-up shared by the window, the headless mode and twpipe: directories, the setup step.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "tw/context.hpp"
#include "tw/resources.hpp"
#include "tw/state.hpp"

namespace tw {

// $XDG_DATA_HOME/<identifier>, else $HOME/.local/share/<identifier>.
Result<std::filesystem::path> app_data_dir(const std::string& identifier);

// True when the update key is a text that is not blank.
bool has_update_key(const AppContext& ctx);

// The setup step: the update service (through add_updater, only with a usable key; a failure is
// printed as "updater unavailable: ..."), the data directory (a failure ends the setup), the
// free pack, AppState, and the first open pack.
Result<std::unique_ptr<AppState>> setup(const AppContext& ctx, std::FILE* err_out,
                                        const std::function<Status()>& add_updater = {});

}  // namespace tw
