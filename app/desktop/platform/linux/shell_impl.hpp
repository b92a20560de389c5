// The window shell's state, shared by the files that make up the shell, one concern each: the
// window's life (window.cpp), the two schemes (app_scheme.cpp, ipc_scheme.cpp), the services the
// page reaches under "shell:" (shell_services.cpp) and the dialogs (dialogs.cpp).
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "scheme_reply.hpp"
#include "window_habits.hpp"
#include "tw/commands.hpp"
#include "tw/context.hpp"
#include "tw/platform/window.hpp"
#include "tw/service_client.hpp"

namespace tw::platform {

struct Shell::Impl {
  const AppContext& ctx;
  CommandTable& table;
  Updater* updater;
  ShellHooks hooks;
  std::filesystem::path app_data;
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  WebKitWebContext* context = nullptr;
  WorkerPool background{1};  // network work of the updater
  bool have_gio = false;
  bool fullscreen = false;  // as the window manager last reported it
  // Where the window is, as last reported: its bounds while neither maximised nor full screen,
  // whether it is maximised, and its monitor. Kept in the settings file when the window closes.
  std::optional<WindowBounds> bounds;
  // The service's address, the one the native side calls: handed to the page in the injected
  // object and allowed by its policy.
  std::string service_base = base_url();
  std::string service_source = service_connect_source(service_base);

  Impl(const AppContext& c, CommandTable& t, Updater* u, ShellHooks h);

  // Starts the opener from a command's thread and waits for its answer; the opener answers
  // from the main loop, at the latest when its own time-out ends.
  Status open_and_wait(const std::string& path);

  // ---- the window and its view (window.cpp)
  void build();
  std::filesystem::path prefs_file() const { return app_data / "window.json"; }
  void set_zoom(double zoom);
  // Reads the settings file, lets `change` alter them and writes them back; a failure is told on
  // standard error (the settings are a comfort: this run goes on as it is).
  void update_prefs(const std::function<void(WindowPrefs&)>& change) const;
  void note_bounds();
  bool restore_bounds();
  static gboolean on_configure(GtkWidget*, GdkEventConfigure*, gpointer p);
  static gboolean on_window_state(GtkWidget*, GdkEventWindowState* e, gpointer p);
  static void on_title(WebKitWebView* view, GParamSpec*, gpointer p);
  void set_icon();
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* d,
                                   WebKitPolicyDecisionType type, gpointer p);
  static void on_web_process_gone(WebKitWebView* view, WebKitWebProcessTerminationReason, gpointer);
  static gboolean on_key(GtkWidget*, GdkEventKey* e, gpointer p);
  static gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*,
                                  WebKitHitTestResult*, gpointer);
  static void on_theme_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer);

  // ---- assets on tarnwick://localhost/ (app_scheme.cpp)
  static void on_app_request(WebKitURISchemeRequest* req, gpointer p);

  // ---- commands and services on ipc://localhost/<name> (ipc_scheme.cpp)
  static void on_ipc_request(WebKitURISchemeRequest* req, gpointer p);

  // ---- the shell's own services, on the main thread (shell_services.cpp)
  // One service: the permission it needs (none when null) and what it does.
  struct Service {
    std::string_view name;
    bool (*allowed)(const Permissions&);
    void (*run)(Impl& shell, const Json& args, const Reply& reply);
  };
  // The service of that name, or null.
  static const Service* find_service(std::string_view name);
  // Runs service `what` (the name after "shell:") with the request's JSON arguments.
  void service(const std::string& what, const Request& r, const Reply& reply);
  void spawn_opener(const std::string& target, const Reply& reply);
  void reveal(const std::filesystem::path& item, const Reply& reply);
  void install_update(long long channel, const Reply& reply);

  // ---- the dialogs (dialogs.cpp)
  void file_dialog(const Json& args, bool save, const Reply& reply);
  void message_dialog(const Json& args, const Reply& reply);
};

// A string argument of a service, or null when it is missing or of another type.
const char* arg_string(const Json& args, const char* key);
// A flag argument of a service; options of another type count as absent, like missing ones.
bool arg_flag(const Json& args, const char* key);

}  // namespace tw::platform
