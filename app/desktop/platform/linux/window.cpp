// The window's life: building the web view and its window, navigation, keys, zoom, the
// right-click menu, the title bar's theme, and the windowed run. The schemes, services and
// dialogs live beside this file (see shell_impl.hpp).
#include "tw/platform/window.hpp"

#include <cstdio>
#include <cstdlib>
#include <future>

#include "bridge_script.hpp"
#include "gl_renderer.hpp"
#include "main_loop.hpp"
#include "programs.hpp"
#include "shell_impl.hpp"
#include "window_habits.hpp"
#include "x11_time.hpp"
#include "tw/platform/scope.hpp"
#include "tw/platform/single_instance.hpp"
#include "tw/platform/updater.hpp"
#include "tw/export_files.hpp"
#include "tw/resources.hpp"
#include "tw/startup.hpp"
#include "tw/typeset.hpp"

namespace tw::platform {

namespace fs = std::filesystem;

namespace {

// Creates the folder (and its parents) when missing and makes it accessible to its owner only.
// A failure leaves WebKit to create the folder itself.
void make_private_dir(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
}

}  // namespace

Shell::Impl::Impl(const AppContext& c, CommandTable& t, Updater* u, ShellHooks h)
    : ctx(c), table(t), updater(u), hooks(std::move(h)), app_data(t.state().data_dir) {
  gchar* gio = g_find_program_in_path("gio");
  have_gio = gio != nullptr;
  g_free(gio);
  if (!hooks.spawn) hooks.spawn = default_spawn;
  if (!hooks.relaunch) hooks.relaunch = default_relaunch;
  if (!hooks.gl_renderer) hooks.gl_renderer = probe_gl_renderer;
  // Commands that open a file of their own (the exported plan) use the same opener.
  t.state().open_file = [this](const std::string& path) { return open_and_wait(path); };
}

Status Shell::Impl::open_and_wait(const std::string& path) {
  auto answer = std::make_shared<std::promise<Status>>();
  auto result = answer->get_future();
  hooks.spawn(opener_argv(path, have_gio),
              [answer](Status st) { answer->set_value(std::move(st)); });
  if (result.wait_for(kOpenerWait) != std::future_status::ready) return {};
  return result.get();
}

// Navigation: only the application's own pages; outside links go to the opener
gboolean Shell::Impl::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* d,
                                       WebKitPolicyDecisionType type, gpointer p) {
  auto* self = static_cast<Impl*>(p);
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(d));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  std::string url = uri != nullptr ? uri : "";
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      (is_app_url(url) || url == "about:blank" || url == "about:srcdoc" ||
       url.rfind(std::string("blob:") + kAppOrigin + "/", 0) == 0)) {
    webkit_policy_decision_use(d);
    return TRUE;
  }
  webkit_policy_decision_ignore(d);
  bool user =
      webkit_navigation_action_is_user_gesture(action) ||
      webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
  if (user && check_url(self->ctx.permissions.opener, url)) {
    self->hooks.spawn(opener_argv(url, self->have_gio), [](const Status&) {});
  }
  return TRUE;
}

void Shell::Impl::on_web_process_gone(WebKitWebView* view, WebKitWebProcessTerminationReason,
                                      gpointer) {
  webkit_web_view_reload(view);
}

void Shell::Impl::build() {
  // Asked before WebKit starts: the probe's GL context is made and gone before WebKit's own.
  const std::optional<std::string> renderer = hooks.gl_renderer();
  // Web storage and caches live in the application's own folders.
  std::string data = (app_data / "webview").string();
  const char* cache_home = std::getenv("XDG_CACHE_HOME");
  fs::path cache = (cache_home != nullptr && *cache_home == '/')
                       ? fs::path(cache_home)
                       : fs::path(g_get_home_dir()) / ".cache";
  std::string cache_dir = (cache / ctx.identifier / "webview").string();
  // Web storage holds the sign-in token: both folders are the user's alone.
  for (const auto& dir : {data, cache_dir}) make_private_dir(dir);
  WebKitWebsiteDataManager* mgr = webkit_website_data_manager_new(
      "base-data-directory", data.c_str(), "base-cache-directory", cache_dir.c_str(), nullptr);
  context = webkit_web_context_new_with_website_data_manager(mgr);
  g_object_unref(mgr);
  WebKitSecurityManager* sec = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(sec, kAppScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(sec, kAppScheme);
  webkit_security_manager_register_uri_scheme_as_secure(sec, kIpcScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(sec, kIpcScheme);
  webkit_web_context_register_uri_scheme(context, kAppScheme, on_app_request, this, nullptr);
  webkit_web_context_register_uri_scheme(context, kIpcScheme, on_ipc_request, this, nullptr);

  WebKitUserContentManager* ucm = webkit_user_content_manager_new();
  std::string allow_pattern = std::string(kAppOrigin) + "/*";
  const gchar* allow[] = {allow_pattern.c_str(), nullptr};
  WebKitUserScript* script = webkit_user_script_new(
      bridge_script(service_base, renderer).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
  webkit_user_content_manager_add_script(ucm, script);
  webkit_user_script_unref(script);
  g_signal_connect(ucm, "script-message-received::theme", G_CALLBACK(on_theme_message), nullptr);
  webkit_user_content_manager_register_script_message_handler(ucm, "theme");

  view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                      "user-content-manager", ucm, nullptr));
  g_object_unref(ucm);
  WebKitSettings* s = webkit_web_view_get_settings(view);
  webkit_settings_set_enable_webgl(s, TRUE);
  webkit_settings_set_javascript_can_open_windows_automatically(s, FALSE);
  webkit_settings_set_enable_developer_extras(s, std::getenv("TARNWICK_DEVTOOLS") != nullptr);
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), this);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_gone), this);
  g_signal_connect(view, "context-menu", G_CALLBACK(on_context_menu), nullptr);
  g_signal_connect(view, "notify::title", G_CALLBACK(on_title), this);
  if (auto zoom = read_window_prefs(prefs_file()).zoom) webkit_web_view_set_zoom_level(view, *zoom);

  window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_widget_set_name(window, ctx.window.label.c_str());
  gtk_window_set_title(GTK_WINDOW(window), ctx.window.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), static_cast<int>(ctx.window.width),
                              static_cast<int>(ctx.window.height));
  GdkGeometry hints{};
  hints.min_width = static_cast<int>(ctx.window.min_width);
  hints.min_height = static_cast<int>(ctx.window.min_height);
  gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &hints, GDK_HINT_MIN_SIZE);
  g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer p) {
                     auto* self = static_cast<Impl*>(p);
                     if (self->bounds) {
                       self->update_prefs([&](WindowPrefs& prefs) { prefs.bounds = self->bounds; });
                     }
                     self->window = nullptr;
                     self->view = nullptr;
                   }),
                   this);
  g_signal_connect(window, "key-press-event", G_CALLBACK(on_key), this);
  g_signal_connect(window, "window-state-event", G_CALLBACK(on_window_state), this);
  g_signal_connect(window, "configure-event", G_CALLBACK(on_configure), this);
  set_icon();
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  gtk_widget_show(GTK_WIDGET(view));
}

// The window's own keys come before the page's: quitting, zoom and full screen work wherever
// the focus is.
gboolean Shell::Impl::on_key(GtkWidget*, GdkEventKey* e, gpointer p) {
  auto* self = static_cast<Impl*>(p);
  switch (window_key(e->keyval, e->state)) {
    case WindowKey::None:
      return FALSE;
    case WindowKey::Quit:
    case WindowKey::CloseWindow:
      // One window: closing it ends the program, as its close button does.
      if (self->window != nullptr) gtk_widget_destroy(self->window);
      return TRUE;
    case WindowKey::ZoomIn:
      self->set_zoom(zoom_step(webkit_web_view_get_zoom_level(self->view), 1));
      return TRUE;
    case WindowKey::ZoomOut:
      self->set_zoom(zoom_step(webkit_web_view_get_zoom_level(self->view), -1));
      return TRUE;
    case WindowKey::ZoomReset:
      self->set_zoom(1.0);
      return TRUE;
    case WindowKey::ToggleFullscreen:
      if (self->fullscreen) {
        gtk_window_unfullscreen(GTK_WINDOW(self->window));
      } else {
        gtk_window_fullscreen(GTK_WINDOW(self->window));
      }
      return TRUE;
  }
  return FALSE;
}

void Shell::Impl::set_zoom(double zoom) {
  if (view == nullptr) return;
  webkit_web_view_set_zoom_level(view, zoom);
  update_prefs([zoom](WindowPrefs& prefs) { prefs.zoom = zoom; });
}

void Shell::Impl::update_prefs(const std::function<void(WindowPrefs&)>& change) const {
  WindowPrefs prefs = read_window_prefs(prefs_file());
  change(prefs);
  if (auto kept = write_window_prefs(prefs_file(), prefs); !kept) {
    std::fprintf(stderr, "tarnwick: %s\n", kept.error().chain().c_str());
  }
}

namespace {

SavedMonitor saved_monitor(GdkMonitor* mon) {
  GdkRectangle geo;
  gdk_monitor_get_geometry(mon, &geo);
  const char* model = gdk_monitor_get_model(mon);
  return {geo.x, geo.y, geo.width, geo.height, model != nullptr ? model : ""};
}

}  // namespace

// Takes the window's place as the desktop reports it. Maximised or full screen, the size and
// position stay those of the window before, so that leaving either state finds them again.
void Shell::Impl::note_bounds() {
  GdkWindow* gw = window != nullptr ? gtk_widget_get_window(window) : nullptr;
  if (gw == nullptr) return;
  GdkMonitor* mon = gdk_display_get_monitor_at_window(gdk_window_get_display(gw), gw);
  if (mon == nullptr) return;
  const bool maximized = gtk_window_is_maximized(GTK_WINDOW(window)) != FALSE;
  WindowBounds b = bounds.value_or(WindowBounds{});
  b.maximized = maximized;
  if (!maximized && !fullscreen) {
    gtk_window_get_position(GTK_WINDOW(window), &b.x, &b.y);
    gtk_window_get_size(GTK_WINDOW(window), &b.width, &b.height);
    b.monitor = saved_monitor(mon);
  } else if (!bounds) {
    return;  // nothing known of the window's own size yet
  }
  bounds = b;
}

gboolean Shell::Impl::on_configure(GtkWidget*, GdkEventConfigure*, gpointer p) {
  static_cast<Impl*>(p)->note_bounds();
  return FALSE;
}

gboolean Shell::Impl::on_window_state(GtkWidget*, GdkEventWindowState* e, gpointer p) {
  auto* self = static_cast<Impl*>(p);
  self->fullscreen = (e->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  self->note_bounds();
  return FALSE;
}

// The window's title is the page's (each view names itself), or the product's while it has none.
void Shell::Impl::on_title(WebKitWebView* view, GParamSpec*, gpointer p) {
  auto* self = static_cast<Impl*>(p);
  if (self->window == nullptr) return;
  const char* title = webkit_web_view_get_title(view);
  gtk_window_set_title(GTK_WINDOW(self->window),
                       title != nullptr && *title != '\0' ? title : self->ctx.window.title.c_str());
}

// Puts the window back where it was closed, when its monitor is still there; answers whether it
// did.
bool Shell::Impl::restore_bounds() {
  auto saved = read_window_prefs(prefs_file()).bounds;
  if (!saved) return false;
  GdkDisplay* display = gtk_widget_get_display(window);
  std::vector<SavedMonitor> monitors;
  for (int i = 0, n = gdk_display_get_n_monitors(display); i < n; ++i) {
    if (GdkMonitor* mon = gdk_display_get_monitor(display, i))
      monitors.push_back(saved_monitor(mon));
  }
  auto place = restorable_bounds(*saved, monitors, static_cast<int>(ctx.window.min_width),
                                 static_cast<int>(ctx.window.min_height));
  if (!place) return false;
  gtk_window_resize(GTK_WINDOW(window), place->width, place->height);
  gtk_window_move(GTK_WINDOW(window), place->x, place->y);
  if (place->maximized) gtk_window_maximize(GTK_WINDOW(window));
  bounds = place;
  return true;
}

// Trims the page's right-click menu to what fits where it was opened; an empty menu is not shown.
gboolean Shell::Impl::on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*,
                                      WebKitHitTestResult*, gpointer) {
  const bool devtools = std::getenv("TARNWICK_DEVTOOLS") != nullptr;
  GList* items = g_list_copy(webkit_context_menu_get_items(menu));
  bool last_was_separator = true;  // no separator at the top
  for (GList* l = items; l != nullptr; l = l->next) {
    auto* item = static_cast<WebKitContextMenuItem*>(l->data);
    bool separator = webkit_context_menu_item_is_separator(item) != FALSE;
    bool keep = separator
                    ? !last_was_separator
                    : keep_menu_action(webkit_context_menu_item_get_stock_action(item), devtools);
    if (!keep) {
      webkit_context_menu_remove(menu, item);
      continue;
    }
    last_was_separator = separator;
  }
  g_list_free(items);
  // No separator at the bottom either.
  guint n = webkit_context_menu_get_n_items(menu);
  if (n > 0) {
    WebKitContextMenuItem* last = webkit_context_menu_get_item_at_position(menu, n - 1);
    if (webkit_context_menu_item_is_separator(last) != FALSE)
      webkit_context_menu_remove(menu, last);
  }
  return webkit_context_menu_get_n_items(menu) == 0 ? TRUE : FALSE;
}

// The title bar follows the page's theme: the page posts "dark" or "light" to the "theme"
// message handler whenever it applies one.
void Shell::Impl::on_theme_message(WebKitUserContentManager*, WebKitJavascriptResult* result,
                                   gpointer) {
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!jsc_value_is_string(value)) return;
  gchar* text = jsc_value_to_string(value);
  auto dark = page_theme_is_dark(text);
  g_free(text);
  if (!dark) return;
  g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme",
               *dark ? TRUE : FALSE, nullptr);
}

void Shell::Impl::set_icon() {
  // The bundle icons sit in the resource folder; the largest PNG that loads is used.
  for (auto it = ctx.icons.rbegin(); it != ctx.icons.rend(); ++it) {
    if (it->size() < 4 || it->substr(it->size() - 4) != ".png") continue;
    fs::path file = resource_dir() / *it;
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) continue;
    GError* e = nullptr;
    if (gtk_window_set_icon_from_file(GTK_WINDOW(window), file.c_str(), &e)) return;
    if (e != nullptr) g_error_free(e);
  }
}

Shell::Shell(const AppContext& ctx, CommandTable& table, Updater* updater, ShellHooks hooks)
    : impl_(std::make_unique<Impl>(ctx, table, updater, std::move(hooks))) {
  impl_->build();
}

Shell::~Shell() {
  impl_->table.state().open_file = nullptr;
  if (impl_->updater != nullptr) impl_->updater->cancel();  // a quit does not wait for a download
  if (impl_->window != nullptr) gtk_widget_destroy(impl_->window);
  if (impl_->context != nullptr) g_object_unref(impl_->context);
}

GtkWindow* Shell::window() const {
  return impl_->window != nullptr ? GTK_WINDOW(impl_->window) : nullptr;
}
WebKitWebView* Shell::view() const { return impl_->view; }

void Shell::load(std::string_view page) {
  if (impl_->view == nullptr) return;
  std::string p(page);
  while (!p.empty() && p[0] == '/') p.erase(0, 1);
  std::string uri = std::string(kAppOrigin) + "/" + p;
  webkit_web_view_load_uri(impl_->view, uri.c_str());
}

void Shell::show() {
  if (impl_->window != nullptr) gtk_widget_show(impl_->window);
}

void Shell::fit_to_monitor() {
  if (impl_->window == nullptr) return;
  gtk_widget_realize(impl_->window);
  if (impl_->restore_bounds()) return;
  GdkWindow* gw = gtk_widget_get_window(impl_->window);
  if (gw == nullptr) return;
  GdkMonitor* mon = gdk_display_get_monitor_at_window(gdk_window_get_display(gw), gw);
  if (mon == nullptr) return;
  GdkRectangle geo;
  gdk_monitor_get_geometry(mon, &geo);
  MonitorGeometry m{geo.x, geo.y, geo.width, geo.height, gdk_monitor_get_scale_factor(mon)};
  auto place = placement_for(m);
  if (!place) return;
  gtk_window_resize(GTK_WINDOW(impl_->window), place->width, place->height);
  gtk_window_move(GTK_WINDOW(impl_->window), place->x, place->y);
}

void Shell::focus() {
  if (impl_->window == nullptr) return;
  GtkWindow* w = GTK_WINDOW(impl_->window);
  GdkWindow* gw = gtk_widget_get_window(impl_->window);
  guint32 stamp = gw != nullptr ? server_time(gw) : GDK_CURRENT_TIME;
  gtk_window_deiconify(w);
  gtk_window_present_with_time(w, stamp);
  if (gw != nullptr) gdk_window_focus(gw, stamp);
}

// ---- the windowed run ----------------------------------------------------------------------

int run_window(const AppContext& ctx, int argc, char** argv) {
  executable_path();  // resolved before any update can replace the file
  remember_argv(argc, argv);

  // A second launch asks the first to come forward and leaves everything else alone.
  // Without a data directory the setup below stops the start and says why; no shared folder
  // such as /tmp stands in for it, where someone else's lock would end this run silently.
  std::unique_ptr<InstanceGuard> instance;
  if (auto data = app_data_dir(ctx.identifier)) {
    auto guard = InstanceGuard::acquire(instance_socket_path(ctx.identifier, *data));
    if (guard && (*guard)->role() == InstanceGuard::Role::Secondary) return 0;
    if (guard) instance = std::move(*guard);
  }
  // Requests are answered at once, even while this instance is still starting; the focus
  // itself happens on the main loop, once the window is there.
  static Shell* running = nullptr;
  if (instance) {
    instance->serve([] {
      post_main(
          [](gpointer) -> gboolean {
            if (running != nullptr) running->focus();
            return G_SOURCE_REMOVE;
          },
          nullptr);
    });
  }

  // Loading the GL driver for the renderer's name takes a while: it runs beside the start below,
  // and the shell waits for it as it builds the view. (Where no thread can be started, it runs
  // then instead.)
  auto renderer = std::async(std::launch::async | std::launch::deferred, probe_gl_renderer).share();

  // The program name is the window's class and, on Wayland, its app id: the desktop entry's name.
  g_set_prgname(ctx.identifier.c_str());
  g_set_application_name(ctx.product.c_str());
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "error while running Tarnwick: cannot open the display\n");
    return 1;
  }

  std::unique_ptr<Updater> updater;
  auto state = setup_with_updater(ctx, stderr, executable_path(), updater);
  if (!state) {
    std::fprintf(stderr, "error while running Tarnwick: %s\n", err(state.error()).c_str());
    return 1;
  }
  CommandTable table(**state);
  register_commands(table);
  // The typesetting helper takes seconds to start: one starts now, in the background, and
  // another whenever one retires, so that guides find a helper ready.
  if (auto engine = default_typeset_engine()) (*engine)->stay_ready();

  ShellHooks hooks;
  hooks.on_save_path = [&app = **state](const std::string& path) {
    remember_saved_path(app, path);
  };
  hooks.gl_renderer = [renderer] { return renderer.get(); };
  auto shell = std::make_unique<Shell>(ctx, table, updater.get(), std::move(hooks));
  g_signal_connect(shell->window(), "destroy",
                   G_CALLBACK(+[](GtkWidget*, gpointer) { gtk_main_quit(); }), nullptr);
  shell->fit_to_monitor();
  shell->load(ctx.window.url);
  shell->show();
  running = shell.get();
  gtk_main();
  running = nullptr;
  instance.reset();
  return 0;
}

}  // namespace tw::platform
