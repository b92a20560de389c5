// The shell's own services, reached by the page as "shell:<name>": the version, the dialogs,
// the opener, a restart and the updater. Each runs on the main thread and answers once through
// its reply handle; a service the app's permissions turn off answers "Not allowed: <name>".
#include <cstdlib>

#include "main_loop.hpp"
#include "shell_impl.hpp"
#include "tw/platform/scope.hpp"
#include "tw/platform/updater.hpp"

namespace tw::platform {

namespace fs = std::filesystem;

namespace {

// How long the file manager may take to answer the request to show an item.
constexpr gint kRevealCallTimeoutMs = 5000;

// Used where the shell holds no Updater, so the page gets a plain failure and nothing is posted to
// the worker.
Response updates_unavailable() {
  return Response::failure("Updates are not available in this build");
}

// The opener's answer to a missing or non-text `key`.
Response opener_arg_error(const char* key) {
  return Response::failure("invalid args `" + std::string(key) + "` for opener",
                           error_code::kInvalidArgs);
}

}  // namespace

// The pointer leads into the string stored inside `args`, so it is good only while `args` lives
// unchanged. Callers here use it before the service returns; work that runs later must copy the
// text first.
const char* arg_string(const Json& args, const char* key) {
  auto it = args.find(key);
  if (it == args.end() || !it->is_string()) return nullptr;
  return it->get_ref<const std::string&>().c_str();
}

// Only a JSON true gives true: the number 1 or the text "true" counts as absent.
bool arg_flag(const Json& args, const char* key) {
  auto it = args.find(key);
  return it != args.end() && it->is_boolean() && it->get<bool>();
}

const Shell::Impl::Service* Shell::Impl::find_service(std::string_view name) {
  // The lambdas capture nothing, so they convert to plain function pointers and the table can be
  // constexpr. Being static, it outlives the call, and the pointer returned into it stays good. A
  // null `allowed` means that no single switch decides: the opener entries test their target
  // inside `run`.
  static constexpr Service kServices[] = {
      {"version", nullptr,
       [](Impl& shell, const Json&, const Reply& reply) {
         reply(Response::success(shell.ctx.version));
       }},
      {"dialog.open", [](const Permissions& p) { return p.dialog_open; },
       [](Impl& shell, const Json& args, const Reply& reply) {
         // Opening and saving share one dialog method; the flag alone tells them apart.
         shell.file_dialog(args, false, reply);
       }},
      {"dialog.save", [](const Permissions& p) { return p.dialog_save; },
       [](Impl& shell, const Json& args, const Reply& reply) {
         shell.file_dialog(args, true, reply);
       }},
      {"dialog.message", [](const Permissions& p) { return p.dialog_message; },
       [](Impl& shell, const Json& args, const Reply& reply) {
         shell.message_dialog(args, reply);
       }},
      {"opener.openUrl", nullptr,
       [](Impl& shell, const Json& args, const Reply& reply) {
         const char* url = arg_string(args, "url");
         if (url == nullptr) return reply(opener_arg_error("url"));
         // The opener's permission depends on the address itself, so it is tested here, once the
         // argument is known, and not through `allowed`.
         auto ok = check_url(shell.ctx.permissions.opener, url);
         if (!ok) return reply(Response::from(ok.error()));
         shell.spawn_opener(url, reply);
       }},
      {"opener.openPath", nullptr,
       [](Impl& shell, const Json& args, const Reply& reply) {
         const char* path = arg_string(args, "path");
         if (path == nullptr) return reply(opener_arg_error("path"));
         // What is opened is the path that the check hands back, not the text the page sent. Keep
         // it so, or the path tested and the path opened could differ.
         auto real = check_path(shell.ctx.permissions.opener, path, shell.app_data);
         if (!real) return reply(Response::from(real.error()));
         shell.spawn_opener(real->string(), reply);
       }},
      {"opener.reveal", nullptr,
       [](Impl& shell, const Json& args, const Reply& reply) {
         const char* path = arg_string(args, "path");
         if (path == nullptr) return reply(opener_arg_error("path"));
         auto real = check_reveal(shell.ctx.permissions.opener, path);
         if (!real) return reply(Response::from(real.error()));
         shell.reveal(*real, reply);
       }},
      {"process.relaunch", [](const Permissions& p) { return p.process_restart; },
       [](Impl& shell, const Json&, const Reply& reply) {
         // The answer reports what the hook returned, so it can go out only after the hook has
         // come back.
         auto st = shell.hooks.relaunch();
         reply(st ? Response::success(nullptr) : Response::from(st.error()));
       }},
      {"updater.check", [](const Permissions& p) { return p.updater_check; },
       [](Impl& shell, const Json&, const Reply& reply) {
         if (shell.updater == nullptr) return reply(updates_unavailable());
         Updater* u = shell.updater;
         // The check waits on the network, so it runs on the worker to keep the main loop free.
         // The job outlives this call: it takes copies of the updater pointer and of the reply,
         // and the updater must live until the job ends.
         shell.background.post([u, reply] {
           auto res = u->check();
           // A success that holds JSON null tells the page that there is nothing newer.
           reply(res ? Response::success(*res) : Response::from(res.error()));
         });
       }},
      {"updater.install",
       [](const Permissions& p) { return p.updater_download && p.updater_install; },
       [](Impl& shell, const Json& args, const Reply& reply) {
         if (shell.updater == nullptr) return reply(updates_unavailable());
         auto it = args.find("channel");
         // A missing channel, or one that is not an integer, becomes 0, and the install goes ahead
         // all the same. The number is only passed back with each event.
         long long channel = it != args.end() && it->is_number_integer() ? it->get<long long>() : 0;
         shell.install_update(channel, reply);
       }},
  };
  for (const auto& s : kServices) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

// The checks go from shape to name to permission, and each failure answers and returns, so `run`
// is reached with an arguments object and a permitted service. An unknown name is told as not
// found before any permission is looked at.
void Shell::Impl::service(const std::string& what, const Request& r, const Reply& reply) {
  if (r.raw || !r.args.is_object()) {
    reply(Response::failure("invalid arguments for " + what, error_code::kInvalidArgs));
    return;
  }
  const Service* s = find_service(what);
  if (s == nullptr) {
    reply(Response::failure("Command " + std::string(kShellPrefix) + what + " not found",
                            error_code::kNotFound));
    return;
  }
  if (s->allowed != nullptr && !s->allowed(ctx.permissions)) {
    reply(Response::failure("Not allowed: " + what));
    return;
  }
  s->run(*this, r.args, reply);
}

// Returns at once; the reply is copied into the callback and answered when the spawn hook reports
// its status.
void Shell::Impl::spawn_opener(const std::string& target, const Reply& reply) {
  hooks.spawn(opener_argv(target, have_gio), [reply](const Status& st) {
    reply(st ? Response::success(nullptr) : Response::from(st.error()));
  });
}

void Shell::Impl::reveal(const fs::path& item, const Reply& reply) {
  // The desktop's file manager shows the item selected; without a session bus or a file
  // manager there, the item's folder opens instead. No bus is started for this.
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const char* run = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  // g_bus_get may try to launch a bus when it knows of no address, so one of the two usual signs
  // is asked for first: a non-empty address variable, or a "bus" entry in an absolute runtime
  // directory. The error code makes a failed look-up count as absent instead of throwing.
  bool bus_known = (address != nullptr && *address != '\0') ||
                   (run != nullptr && *run == '/' && fs::exists(fs::path(run) / "bus", ec));
  if (!bus_known) {
    spawn_opener(item.parent_path().string(), reply);
    return;
  }
  // Carried on the heap through both asynchronous steps. Each way out answers once and then
  // deletes it: no connection, item shown, or call failed. `self` is a plain pointer, so the shell
  // must outlive the pending call.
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
        // The call takes over the floating variant, which in turn used up the builder, so neither
        // is freed here. From this point the job belongs to the inner callback.
        g_dbus_connection_call(
            bus, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
            "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(ass)", &b, ""), nullptr,
            G_DBUS_CALL_FLAGS_NONE, kRevealCallTimeoutMs, nullptr,
            [](GObject* src, GAsyncResult* call, gpointer data) {
              auto* job = static_cast<Ctx*>(data);
              GVariant* out = g_dbus_connection_call_finish(G_DBUS_CONNECTION(src), call, nullptr);
              if (out != nullptr) {
                g_variant_unref(out);
                job->reply(Response::success(nullptr));
                delete job;
              } else {
                // Any failure of the call lands here, the time-out and a desktop without such a
                // file manager included, and the folder opens instead.
                job->self->spawn_opener(job->item.parent_path().string(), job->reply);
                delete job;
              }
            },
            c);
        // The pending call holds its own reference to the connection, so ours can go now.
        g_object_unref(bus);
      },
      new Ctx{this, reply, item});
}

void Shell::Impl::install_update(long long channel, const Reply& reply) {
  Updater* u = updater;
  // The extra reference keeps the view alive if the window closes during the download. It is taken
  // here on the main thread and given back there at the end.
  auto* view_ref = WEBKIT_WEB_VIEW(g_object_ref(view));
  background.post([u, reply, channel, view_ref] {
    // Runs on the worker, where the view must not be touched, so it only builds the script text
    // and posts it to the main loop. With channel 7 the script calls `__event` with 7 and the
    // event's JSON. The `&&` guard makes it do nothing on a page that lacks the object.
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
    // Posted after the last event, because the queued scripts use the view without references of
    // their own. This relies on the main loop running the jobs in the order they were posted.
    post_main(
        [](gpointer v) -> gboolean {
          g_object_unref(v);
          return G_SOURCE_REMOVE;
        },
        view_ref);
  });
}

}  // namespace tw::platform
