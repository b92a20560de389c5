// The desktop window on Linux: GTK 3 + WebKitGTK. The page is served from the asset table on
// tarnwick://localhost, commands arrive on ipc://localhost/<command>, and the shell's own
// services (dialogs, opener, restart, updater) are reached through the injected object.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tw/commands.hpp"
#include "tw/context.hpp"

// GTK's and WebKit's own type names, declared here so this header needs neither library's headers.
typedef struct _GtkWindow GtkWindow;          // NOLINT(bugprone-reserved-identifier)
typedef struct _WebKitWebView WebKitWebView;  // NOLINT(bugprone-reserved-identifier)

namespace tw::platform {

class Updater;

// Where and how large the window goes on a monitor (logical pixels): the size fit_window gives
// for the monitor's physical pixels, centred on the monitor, with the top-left corner kept on
// it; nothing when the window keeps its configured size.
struct MonitorGeometry {
  int x = 0, y = 0, width = 0, height = 0;  // logical pixels
  int scale = 1;
};
struct WindowPlacement {
  int x = 0, y = 0, width = 0, height = 0;
};
std::optional<WindowPlacement> placement_for(const MonitorGeometry& monitor);

// Replaceable process-level actions (tests record them instead of starting programs).
struct ShellHooks {
  // Starts a program with a fixed argument list and reports how it ended.
  std::function<void(std::vector<std::string> argv, std::function<void(Status)> done)> spawn;
  // Replaces the running process with a fresh start; answers only on failure.
  std::function<Status()> relaunch;
  // Told of every path the user chooses in a save dialog.
  std::function<void(const std::string&)> on_save_path;
  // The GL renderer's name handed to the page (window.__TARNWICK__.glRenderer), asked for once as
  // the view is built; nothing leaves the field out. Unset: the shell probes its own GL then.
  std::function<std::optional<std::string>()> gl_renderer;
};

class Shell {
 public:
  // Builds the window "main" with its web view (not yet shown). `updater` may be null.
  Shell(const AppContext& ctx, CommandTable& table, Updater* updater, ShellHooks hooks = {});
  ~Shell();
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  GtkWindow* window() const;
  WebKitWebView* view() const;

  // Loads a page of the asset table ("index.html").
  void load(std::string_view page);
  void show();
  // Puts the window back where it was last closed, when that monitor is still there; otherwise
  // fits it to the monitor it is on (realising it first).
  void fit_to_monitor();
  // Brings the window forward with the keyboard focus.
  void focus();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The executable's own path, resolved once at start (the updater replaces it; restarts run it).
std::filesystem::path executable_path();

// The whole windowed run: single instance, the window, the setup step, the event loop.
// Answers the process's exit status.
int run_window(const AppContext& ctx, int argc, char** argv);

}  // namespace tw::platform
