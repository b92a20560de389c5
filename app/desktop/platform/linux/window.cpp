#include "tw/platform/window.hpp"

#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <mutex>

#include "bridge_script.hpp"
#include "window_habits.hpp"
#include "x11_time.hpp"
#include "tw/platform/ipc.hpp"
#include "tw/platform/scope.hpp"
#include "tw/platform/single_instance.hpp"
#include "tw/platform/updater.hpp"
#include "tw/export_files.hpp"
#include "tw/resources.hpp"
#include "tw/service_client.hpp"
#include "tw/startup.hpp"
#include "tw/typeset.hpp"

namespace tw::platform {

namespace fs = std::filesystem;

namespace {

// Queues fn on the main loop from any thread. Unlike g_main_context_invoke, this never runs fn
// in the calling thread, even when no thread is iterating the main context at that moment.
void post_main(GSourceFunc fn, gpointer data) {
  GSource* src = g_idle_source_new();
  g_source_set_priority(src, G_PRIORITY_DEFAULT);
  g_source_set_callback(src, fn, data, nullptr);
  g_source_attach(src, nullptr);
  g_source_unref(src);
}

// ---- finishing scheme requests --------------------------------------------------------------

void finish_now(WebKitURISchemeRequest* req, const IpcAnswer& a) {
  GBytes* bytes = g_bytes_new(a.body.data(), a.body.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* r =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(a.body.size()));
  webkit_uri_scheme_response_set_status(r, static_cast<guint>(a.status), nullptr);
  webkit_uri_scheme_response_set_content_type(r, a.content_type.c_str());
  SoupMessageHeaders* h = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(h, "Access-Control-Allow-Origin", kAppOrigin);
  soup_message_headers_append(h, "Access-Control-Expose-Headers", "Content-Type");
  soup_message_headers_append(h, "Cache-Control", "no-store");
  soup_message_headers_append(h, "Content-Type", a.content_type.c_str());
  webkit_uri_scheme_response_set_http_headers(r, h);
  webkit_uri_scheme_request_finish_with_response(req, r);
  g_object_unref(r);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

struct PendingFinish {
  WebKitURISchemeRequest* req;  // one reference, released here
  IpcAnswer answer;
};

gboolean finish_on_main(gpointer p) {
  auto* f = static_cast<PendingFinish*>(p);
  finish_now(f->req, f->answer);
  g_object_unref(f->req);
  delete f;
  return G_SOURCE_REMOVE;
}

// A reply handle that may be used from any thread, exactly once; the answer is delivered on the
// main loop, so the main thread never waits for a command.
class Reply {
 public:
  explicit Reply(WebKitURISchemeRequest* req)
      : state_(std::make_shared<State>(WEBKIT_URI_SCHEME_REQUEST(g_object_ref(req)))) {}

  void operator()(const Response& res) const { answer(answer_of(res)); }

  void answer(IpcAnswer a) const {
    WebKitURISchemeRequest* req = nullptr;
    {
      std::lock_guard lock(state_->mu);
      std::swap(req, state_->req);
    }
    if (req == nullptr) return;
    post_main(finish_on_main, new PendingFinish{req, std::move(a)});
  }

 private:
  struct State {
    explicit State(WebKitURISchemeRequest* r) : req(r) {}
    ~State() {
      // A handle dropped without an answer still answers, so the page's promise settles.
      if (req != nullptr) {
        // Out of memory here ends the process (the destructor cannot throw), as anywhere else.
        // NOLINTBEGIN(bugprone-unhandled-exception-at-new)
        auto* f =
            new PendingFinish{req, IpcAnswer{500, "application/json", json_text("internal error")}};
        // NOLINTEND(bugprone-unhandled-exception-at-new)
        post_main(finish_on_main, f);
      }
    }
    std::mutex mu;
    WebKitURISchemeRequest* req;
  };
  std::shared_ptr<State> state_;
};

// Creates the folder (and its parents) when missing and makes it accessible to its owner only.
// A failure leaves WebKit to create the folder itself.
void make_private_dir(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
}

void finish_error(WebKitURISchemeRequest* req, int code, const char* message) {
  GError* e = g_error_new_literal(G_IO_ERROR, code, message);
  webkit_uri_scheme_request_finish_error(req, e);
  g_error_free(e);
}

std::string read_body(WebKitURISchemeRequest* req) {
  std::string body;
  GInputStream* in = webkit_uri_scheme_request_get_http_body(req);
  if (in == nullptr) return body;
  char buf[65536];
  for (;;) {
    gssize n = g_input_stream_read(in, buf, sizeof buf, nullptr, nullptr);
    if (n <= 0) break;
    body.append(buf, static_cast<std::size_t>(n));
  }
  g_object_unref(in);
  return body;
}

std::map<std::string, std::string> request_headers(WebKitURISchemeRequest* req) {
  std::map<std::string, std::string> out;
  SoupMessageHeaders* h = webkit_uri_scheme_request_get_http_headers(req);
  if (h == nullptr) return out;
  soup_message_headers_foreach(
      h,
      [](const char* name, const char* value, gpointer p) {
        std::string k = name;
        for (auto& c : k) c = static_cast<char>(g_ascii_tolower(c));
        (*static_cast<std::map<std::string, std::string>*>(p))[k] = value;
      },
      &out);
  return out;
}

// ---- starting programs -------------------------------------------------------------------------

struct SpawnWatch {
  std::function<void(Status)> done;
  bool answered = false;
  int refs = 2;  // the child watch and the time-out
  void release() {
    if (--refs == 0) delete this;
  }
  void answer(Status st) {
    if (answered) return;
    answered = true;
    if (done) done(std::move(st));
  }
};

// Some openers stay until the program they started ends; they count as started after this.
constexpr guint kOpenerAnswerSeconds = 10;
// A command waiting for the opener gives up a little after the opener's own answer is due.
constexpr std::chrono::seconds kOpenerWait{kOpenerAnswerSeconds + 5};

void default_spawn(std::vector<std::string> argv, std::function<void(Status)> done) {
  std::vector<char*> av;
  av.reserve(argv.size() + 1);
  for (auto& a : argv) av.push_back(a.data());
  av.push_back(nullptr);
  GPid pid = 0;
  GError* e = nullptr;
  auto flags = static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                        G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDIN_FROM_DEV_NULL);
  if (!g_spawn_async(nullptr, av.data(), nullptr, flags, nullptr, nullptr, &pid, &e)) {
    std::string msg = e != nullptr ? e->message : "cannot start " + argv[0];
    if (e != nullptr) g_error_free(e);
    done(Error(msg));
    return;
  }
  auto* w = new SpawnWatch{std::move(done)};
  std::string program = argv[0];
  g_child_watch_add(
      pid,
      [](GPid child, gint status, gpointer data) {
        auto* watch = static_cast<SpawnWatch*>(data);
        GError* failure = nullptr;
        if (g_spawn_check_wait_status(status, &failure)) {
          watch->answer({});
        } else {
          watch->answer(Error(std::string("Failed to open: ") +
                              (failure != nullptr ? failure->message : "the opener failed")));
          if (failure != nullptr) g_error_free(failure);
        }
        g_spawn_close_pid(child);
        watch->release();
      },
      w);
  // Some openers stay until the program they started ends: answer after a while regardless.
  g_timeout_add_seconds(
      kOpenerAnswerSeconds,
      [](gpointer data) -> gboolean {
        auto* watch = static_cast<SpawnWatch*>(data);
        watch->answer({});
        watch->release();
        return G_SOURCE_REMOVE;
      },
      w);
}

std::vector<std::string>& saved_argv() {
  static std::vector<std::string> argv;
  return argv;
}

Status default_relaunch() {
  fs::path exe = executable_path();
  std::vector<std::string> args = saved_argv();
  if (args.empty()) args.push_back(exe.string());
  std::vector<char*> av;
  av.reserve(args.size() + 1);
  for (auto& a : args) av.push_back(a.data());
  av.push_back(nullptr);
  std::fflush(nullptr);
  ::execv(exe.c_str(), av.data());
  return Error(std::string("cannot restart: ") + std::strerror(errno));
}

const char* arg_string(const Json& args, const char* key) {
  auto it = args.find(key);
  if (it == args.end() || !it->is_string()) return nullptr;
  return it->get_ref<const std::string&>().c_str();
}

// Options of another type count as absent, like missing ones.
bool arg_flag(const Json& args, const char* key) {
  auto it = args.find(key);
  return it != args.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

fs::path executable_path() {
  static const fs::path exe = running_executable().value_or(fs::path());
  return exe;
}

// ---- the shell -----------------------------------------------------------------------------

struct Shell::Impl {
  const AppContext& ctx;
  CommandTable& table;
  Updater* updater;
  ShellHooks hooks;
  fs::path app_data;
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  WebKitWebContext* context = nullptr;
  WorkerPool background{1};  // network work of the updater
  bool have_gio = false;
  bool fullscreen = false;  // as the window manager last reported it
  // The service's address, the one the native side calls: handed to the page in the injected
  // object and allowed by its policy.
  std::string service_base = base_url();
  std::string service_source = service_connect_source(service_base);

  Impl(const AppContext& c, CommandTable& t, Updater* u, ShellHooks h)
      : ctx(c), table(t), updater(u), hooks(std::move(h)), app_data(t.state().data_dir) {
    gchar* gio = g_find_program_in_path("gio");
    have_gio = gio != nullptr;
    g_free(gio);
    if (!hooks.spawn) hooks.spawn = default_spawn;
    if (!hooks.relaunch) hooks.relaunch = default_relaunch;
    // Commands that open a file of their own (the exported plan) use the same opener.
    t.state().open_file = [this](const std::string& path) { return open_and_wait(path); };
  }

  // Starts the opener from a command's thread and waits for its answer; the opener answers
  // from the main loop, at the latest when its own time-out ends.
  Status open_and_wait(const std::string& path) {
    auto answer = std::make_shared<std::promise<Status>>();
    auto result = answer->get_future();
    hooks.spawn(opener_argv(path, have_gio),
                [answer](Status st) { answer->set_value(std::move(st)); });
    if (result.wait_for(kOpenerWait) != std::future_status::ready) return {};
    return result.get();
  }

  // -- assets on tarnwick://localhost/
  static void on_app_request(WebKitURISchemeRequest* req, gpointer p) {
    auto* self = static_cast<Impl*>(p);
    const char* uri = webkit_uri_scheme_request_get_uri(req);
    if (uri == nullptr || !is_app_url(uri)) {
      finish_error(req, G_IO_ERROR_NOT_FOUND, "not found");
      return;
    }
    const char* path = webkit_uri_scheme_request_get_path(req);
    auto asset = serve_asset(self->ctx, path != nullptr ? path : "/", self->service_source);
    if (!asset) {
      finish_error(req, G_IO_ERROR_NOT_FOUND, "not found");
      return;
    }
    // Media elements ask for slices; entry pages are always answered whole.
    const std::size_t size = asset->body->size();
    ByteRange range{0, size == 0 ? 0 : size - 1};
    RangeAnswer kind = RangeAnswer::Whole;
    if (!asset->csp) {
      SoupMessageHeaders* in = webkit_uri_scheme_request_get_http_headers(req);
      const char* value = in != nullptr ? soup_message_headers_get_one(in, "Range") : nullptr;
      if (value != nullptr) kind = parse_range(value, size, range);
    }
    if (kind == RangeAnswer::Unsatisfiable) {
      GInputStream* empty = g_memory_input_stream_new();
      WebKitURISchemeResponse* r = webkit_uri_scheme_response_new(empty, 0);
      webkit_uri_scheme_response_set_status(r, 416, nullptr);
      SoupMessageHeaders* h = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
      soup_message_headers_append(h, "Content-Range", ("bytes */" + std::to_string(size)).c_str());
      webkit_uri_scheme_response_set_http_headers(r, h);
      webkit_uri_scheme_request_finish_with_response(req, r);
      g_object_unref(r);
      g_object_unref(empty);
      return;
    }
    std::size_t offset = kind == RangeAnswer::Partial ? range.first : 0;
    std::size_t length = kind == RangeAnswer::Partial ? range.last - range.first + 1 : size;
    auto* keep = new std::shared_ptr<const std::string>(asset->body);
    GBytes* bytes = g_bytes_new_with_free_func(
        (*keep)->data() + offset, length,
        [](gpointer k) { delete static_cast<std::shared_ptr<const std::string>*>(k); }, keep);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* r =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(length));
    webkit_uri_scheme_response_set_content_type(r, asset->content_type.c_str());
    SoupMessageHeaders* h = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(h, "Content-Type", asset->content_type.c_str());
    soup_message_headers_append(h, "X-Content-Type-Options", "nosniff");
    if (asset->csp) {
      soup_message_headers_append(h, "Content-Security-Policy", asset->csp->c_str());
      soup_message_headers_append(h, "Cache-Control", "no-store");
    } else {
      soup_message_headers_append(h, "Accept-Ranges", "bytes");
    }
    if (kind == RangeAnswer::Partial) {
      webkit_uri_scheme_response_set_status(r, 206, nullptr);
      std::string cr = "bytes " + std::to_string(range.first) + "-" + std::to_string(range.last) +
                       "/" + std::to_string(size);
      soup_message_headers_append(h, "Content-Range", cr.c_str());
    }
    webkit_uri_scheme_response_set_http_headers(r, h);
    webkit_uri_scheme_request_finish_with_response(req, r);
    g_object_unref(r);
    g_object_unref(stream);
    g_bytes_unref(bytes);
  }

  // -- commands and services on ipc://localhost/<name>
  static void on_ipc_request(WebKitURISchemeRequest* req, gpointer p) {
    auto* self = static_cast<Impl*>(p);
    const char* method = webkit_uri_scheme_request_get_http_method(req);
    std::string m = method != nullptr ? method : "GET";
    auto headers = request_headers(req);
    // Only the main window's page on the application's own origin may call.
    WebKitWebView* from = webkit_uri_scheme_request_get_web_view(req);
    const char* page = from != nullptr ? webkit_web_view_get_uri(from) : nullptr;
    auto origin = headers.find("origin");
    if (from != self->view || page == nullptr || !is_app_url(page) ||
        (origin != headers.end() && origin->second != kAppOrigin)) {
      finish_now(req, IpcAnswer{403, "application/json", json_text("forbidden")});
      return;
    }
    if (m == "OPTIONS") {
      GInputStream* empty = g_memory_input_stream_new();
      WebKitURISchemeResponse* r = webkit_uri_scheme_response_new(empty, 0);
      webkit_uri_scheme_response_set_status(r, 204, nullptr);
      SoupMessageHeaders* h = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
      soup_message_headers_append(h, "Access-Control-Allow-Origin", kAppOrigin);
      soup_message_headers_append(h, "Access-Control-Allow-Methods", "POST");
      soup_message_headers_append(h, "Access-Control-Allow-Headers", "*");
      soup_message_headers_append(h, "Access-Control-Max-Age", "600");
      webkit_uri_scheme_response_set_http_headers(r, h);
      webkit_uri_scheme_request_finish_with_response(req, r);
      g_object_unref(r);
      g_object_unref(empty);
      return;
    }
    if (m != "POST") {
      finish_now(req, IpcAnswer{405, "application/json", json_text("method not allowed")});
      return;
    }
    auto name = ipc_command_name(webkit_uri_scheme_request_get_uri(req));
    if (!name) {
      finish_now(req, IpcAnswer{404, "application/json", json_text("not found")});
      return;
    }
    std::string type;
    if (auto t = headers.find("content-type"); t != headers.end()) type = t->second;
    auto made = make_request(*name, type, headers, read_body(req));
    if (!made) {
      finish_now(req, failure_answer(made.error()));
      return;
    }
    Request r = std::move(made).value();
    Reply reply(req);
    if (name->rfind(kShellPrefix, 0) == 0) {
      self->service(name->substr(std::strlen(kShellPrefix)), r, reply);
      return;
    }
    std::string cmd = r.name;
    if (!self->table.dispatch(r, [reply](const Response& res) { reply(res); })) {
      reply.answer(not_found_answer(cmd));
    }
  }

  // -- the shell's own services, on the main thread
  void service(const std::string& what, const Request& r, const Reply& reply) {
    const Permissions& perm = ctx.permissions;
    auto refuse = [&] { reply(Response::failure("Not allowed: " + what)); };
    if (r.raw || !r.args.is_object()) {
      reply(Response::failure("invalid arguments for " + what));
      return;
    }
    const Json& args = r.args;
    if (what == "version") {
      reply(Response::success(ctx.version));
    } else if (what == "dialog.open" || what == "dialog.save") {
      bool save = what == "dialog.save";
      if (save ? !perm.dialog_save : !perm.dialog_open) return refuse();
      file_dialog(args, save, reply);
    } else if (what == "dialog.message") {
      if (!perm.dialog_message) return refuse();
      message_dialog(args, reply);
    } else if (what == "opener.openUrl") {
      const char* url = arg_string(args, "url");
      if (url == nullptr) return reply(Response::failure("invalid args `url` for opener"));
      auto ok = check_url(perm.opener, url);
      if (!ok) return reply(Response::from(ok.error()));
      spawn_opener(url, reply);
    } else if (what == "opener.openPath") {
      const char* path = arg_string(args, "path");
      if (path == nullptr) return reply(Response::failure("invalid args `path` for opener"));
      auto real = check_path(perm.opener, path, app_data);
      if (!real) return reply(Response::from(real.error()));
      spawn_opener(real->string(), reply);
    } else if (what == "opener.reveal") {
      const char* path = arg_string(args, "path");
      if (path == nullptr) return reply(Response::failure("invalid args `path` for opener"));
      auto real = check_reveal(perm.opener, path);
      if (!real) return reply(Response::from(real.error()));
      reveal(*real, reply);
    } else if (what == "process.relaunch") {
      if (!perm.process_restart) return refuse();
      auto st = hooks.relaunch();
      reply(st ? Response::success(nullptr) : Response::from(st.error()));
    } else if (what == "updater.check") {
      if (!perm.updater_check) return refuse();
      if (updater == nullptr)
        return reply(Response::failure("Updates are not available in this build"));
      Updater* u = updater;
      background.post([u, reply] {
        auto res = u->check();
        reply(res ? Response::success(*res) : Response::from(res.error()));
      });
    } else if (what == "updater.install") {
      if (!perm.updater_download || !perm.updater_install) return refuse();
      if (updater == nullptr)
        return reply(Response::failure("Updates are not available in this build"));
      auto it = args.find("channel");
      long long channel = it != args.end() && it->is_number_integer() ? it->get<long long>() : 0;
      install_update(channel, reply);
    } else {
      reply(Response::failure("Command " + std::string(kShellPrefix) + what + " not found"));
    }
  }

  void spawn_opener(const std::string& target, const Reply& reply) {
    hooks.spawn(opener_argv(target, have_gio), [reply](const Status& st) {
      reply(st ? Response::success(nullptr) : Response::from(st.error()));
    });
  }

  void reveal(const fs::path& item, const Reply& reply) {
    // The desktop's file manager shows the item selected; without a session bus or a file
    // manager there, the item's folder opens instead. No bus is started for this.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* run = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    bool bus_known = (address != nullptr && *address != '\0') ||
                     (run != nullptr && *run == '/' && fs::exists(fs::path(run) / "bus", ec));
    if (!bus_known) {
      spawn_opener(item.parent_path().string(), reply);
      return;
    }
    struct Ctx {
      Impl* self;
      Reply reply;
      fs::path item;
    };
    g_bus_get(
        G_BUS_TYPE_SESSION, nullptr,
        [](GObject*, GAsyncResult* res, gpointer p) {
          auto* c = static_cast<Ctx*>(p);
          GDBusConnection* bus = g_bus_get_finish(res, nullptr);
          if (bus == nullptr) {
            c->self->spawn_opener(c->item.parent_path().string(), c->reply);
            delete c;
            return;
          }
          gchar* uri = g_filename_to_uri(c->item.c_str(), nullptr, nullptr);
          GVariantBuilder b;
          g_variant_builder_init(&b, G_VARIANT_TYPE("as"));
          g_variant_builder_add(&b, "s", uri != nullptr ? uri : "");
          g_free(uri);
          g_dbus_connection_call(
              bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
              "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(ass)", &b, ""), nullptr,
              G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
              [](GObject* src, GAsyncResult* call, gpointer data) {
                auto* job = static_cast<Ctx*>(data);
                GVariant* out =
                    g_dbus_connection_call_finish(G_DBUS_CONNECTION(src), call, nullptr);
                if (out != nullptr) {
                  g_variant_unref(out);
                  job->reply(Response::success(nullptr));
                  delete job;
                } else {
                  job->self->spawn_opener(job->item.parent_path().string(), job->reply);
                  delete job;
                }
              },
              c);
          g_object_unref(bus);
        },
        new Ctx{this, reply, item});
  }

  void install_update(long long channel, const Reply& reply) {
    Updater* u = updater;
    auto* view_ref = WEBKIT_WEB_VIEW(g_object_ref(view));
    background.post([u, reply, channel, view_ref] {
      auto emit = [channel, view_ref](const Json& ev) {
        std::string js = "window.__TARNWICK__&&window.__TARNWICK__.__event(" +
                         std::to_string(channel) + "," + json_text(ev) + ")";
        auto* job = new std::pair<WebKitWebView*, std::string>(view_ref, std::move(js));
        post_main(
            [](gpointer p) -> gboolean {
              auto* j = static_cast<std::pair<WebKitWebView*, std::string>*>(p);
              webkit_web_view_evaluate_javascript(j->first, j->second.c_str(), -1, nullptr, nullptr,
                                                  nullptr, nullptr, nullptr);
              delete j;
              return G_SOURCE_REMOVE;
            },
            job);
      };
      auto st = u->download_and_install(emit);
      reply(st ? Response::success(nullptr) : Response::from(st.error()));
      post_main(
          [](gpointer v) -> gboolean {
            g_object_unref(v);
            return G_SOURCE_REMOVE;
          },
          view_ref);
    });
  }

  void file_dialog(const Json& args, bool save, const Reply& reply) {
    const char* title = arg_string(args, "title");
    bool directory = arg_flag(args, "directory") && !save;
    bool multiple = arg_flag(args, "multiple") && !save;
    GtkFileChooserAction action = save        ? GTK_FILE_CHOOSER_ACTION_SAVE
                                  : directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                              : GTK_FILE_CHOOSER_ACTION_OPEN;
    GtkFileChooserNative* d =
        gtk_file_chooser_native_new(title != nullptr ? title : (save ? "Save" : "Open"),
                                    GTK_WINDOW(window), action, nullptr, nullptr);
    GtkFileChooser* fc = GTK_FILE_CHOOSER(d);
    gtk_file_chooser_set_select_multiple(fc, multiple);
    if (save) gtk_file_chooser_set_do_overwrite_confirmation(fc, TRUE);
    auto filters = args.find("filters");
    if (filters != args.end() && filters->is_array()) {
      for (const auto& f : *filters) {
        if (!f.is_object()) continue;
        GtkFileFilter* ff = gtk_file_filter_new();
        const char* name = arg_string(f, "name");
        gtk_file_filter_set_name(ff, name != nullptr ? name : "");
        auto exts = f.find("extensions");
        if (exts != f.end() && exts->is_array()) {
          for (const auto& e : *exts) {
            if (!e.is_string()) continue;
            std::string ext = e.get<std::string>();
            if (ext == "*") {
              gtk_file_filter_add_pattern(ff, "*");
              continue;
            }
            // Patterns match either letter case ("*.[pP][dD][fF]").
            std::string pattern = "*.";
            for (char ch : ext) {
              if (g_ascii_isalpha(ch)) {
                pattern += '[';
                pattern += g_ascii_tolower(ch);
                pattern += g_ascii_toupper(ch);
                pattern += ']';
              } else if (ch == '[' || ch == ']' || ch == '*' || ch == '?') {
                pattern += '?';
              } else {
                pattern += ch;
              }
            }
            gtk_file_filter_add_pattern(ff, pattern.c_str());
          }
        }
        gtk_file_chooser_add_filter(fc, ff);  // takes the floating reference
      }
    }
    if (const char* def = arg_string(args, "defaultPath"); def != nullptr && *def != '\0') {
      fs::path p(def);
      std::error_code ec;
      if (p.is_absolute() && fs::is_directory(p, ec)) {
        gtk_file_chooser_set_current_folder(fc, p.c_str());
      } else {
        if (p.has_parent_path() && fs::is_directory(p.parent_path(), ec)) {
          gtk_file_chooser_set_current_folder(fc, p.parent_path().c_str());
        }
        if (save) gtk_file_chooser_set_current_name(fc, p.filename().c_str());
      }
    }
    struct Ctx {
      Impl* self;
      Reply reply;
      bool save;
      bool multiple;
    };
    auto* c = new Ctx{this, reply, save, multiple};
    g_signal_connect(d, "response",
                     G_CALLBACK(+[](GtkNativeDialog* dlg, gint response, gpointer p) {
                       auto* job = static_cast<Ctx*>(p);
                       Json result = nullptr;
                       if (response == GTK_RESPONSE_ACCEPT) {
                         GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dlg));
                         Json list = Json::array();
                         for (GSList* it = files; it != nullptr; it = it->next) {
                           list.push_back(static_cast<char*>(it->data));
                           g_free(it->data);
                         }
                         g_slist_free(files);
                         if (job->multiple) {
                           result = list;
                         } else if (list.size() == 1) {
                           result = list[0];
                         }
                         if (job->save && result.is_string() && job->self->hooks.on_save_path) {
                           job->self->hooks.on_save_path(result.get<std::string>());
                         }
                       }
                       job->reply(Response::success(result));
                       delete job;
                       g_object_unref(dlg);
                     }),
                     c);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(d), TRUE);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(d));
  }

  void message_dialog(const Json& args, const Reply& reply) {
    const char* message = arg_string(args, "message");
    const char* title = arg_string(args, "title");
    const char* kind = arg_string(args, "kind");
    GtkMessageType type = GTK_MESSAGE_INFO;
    if (kind != nullptr && std::strcmp(kind, "warning") == 0) type = GTK_MESSAGE_WARNING;
    if (kind != nullptr && std::strcmp(kind, "error") == 0) type = GTK_MESSAGE_ERROR;
    GtkWidget* d = gtk_message_dialog_new(
        GTK_WINDOW(window),
        static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), type,
        GTK_BUTTONS_OK, "%s", message != nullptr ? message : "");
    gtk_window_set_title(GTK_WINDOW(d), title != nullptr ? title : ctx.product.c_str());
    auto* r = new Reply(reply);
    g_signal_connect(d, "response", G_CALLBACK(+[](GtkDialog* dlg, gint, gpointer p) {
                       auto* pending = static_cast<Reply*>(p);
                       (*pending)(Response::success(nullptr));
                       delete pending;
                       gtk_widget_destroy(GTK_WIDGET(dlg));
                     }),
                     r);
    gtk_widget_show(d);
  }

  // -- navigation: only the application's own pages; outside links go to the opener
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* d,
                                   WebKitPolicyDecisionType type, gpointer p) {
    auto* self = static_cast<Impl*>(p);
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(d));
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

  static void on_web_process_gone(WebKitWebView* view, WebKitWebProcessTerminationReason,
                                  gpointer) {
    webkit_web_view_reload(view);
  }

  void build() {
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
        bridge_script(service_base).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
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
    if (auto zoom = read_zoom(prefs_file())) webkit_web_view_set_zoom_level(view, *zoom);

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
                       self->window = nullptr;
                       self->view = nullptr;
                     }),
                     this);
    g_signal_connect(window, "key-press-event", G_CALLBACK(on_key), this);
    g_signal_connect(window, "window-state-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEventWindowState* e, gpointer p) -> gboolean {
                       static_cast<Impl*>(p)->fullscreen =
                           (e->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
                       return FALSE;
                     }),
                     this);
    set_icon();
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    gtk_widget_show(GTK_WIDGET(view));
  }

  fs::path prefs_file() const { return app_data / "window.json"; }

  // The window's own keys come before the page's: quitting, zoom and full screen work wherever
  // the focus is.
  static gboolean on_key(GtkWidget*, GdkEventKey* e, gpointer p) {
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

  void set_zoom(double zoom) {
    if (view == nullptr) return;
    webkit_web_view_set_zoom_level(view, zoom);
    // The zoom is a comfort setting: failing to keep it leaves this run's zoom as it is.
    if (auto kept = write_zoom(prefs_file(), zoom); !kept) {
      std::fprintf(stderr, "tarnwick: %s\n", kept.error().chain().c_str());
    }
  }

  // Trims the page's right-click menu to what fits where it was opened; an empty menu is not shown.
  static gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*,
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
  static void on_theme_message(WebKitUserContentManager*, WebKitJavascriptResult* result,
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

  void set_icon() {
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
};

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
  saved_argv().assign(argv, argv + argc);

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
