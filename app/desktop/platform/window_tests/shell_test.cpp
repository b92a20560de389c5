// The real window under a virtual X display: the page, the injected object, commands, the
// opener's scopes, navigation, the window fit and the second launch.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <jsc/jsc.h>
#include <signal.h>
#include <sys/wait.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <map>
#include <memory>
#include <future>
#include <thread>

#include "../../tests/fixture_pack.hpp"
#include "../../tests/mock_service.hpp"
#include "../tests/release_server.hpp"
#include "tw/commands.hpp"
#include "tw/context.hpp"
#include "tw/platform/single_instance.hpp"
#include "tw/platform/updater.hpp"
#include "tw/platform/window.hpp"
#include "../linux/gl_renderer.hpp"
#include "../linux/window_habits.hpp"

namespace fs = std::filesystem;
using tw::Json;
using tw::testing::TempDir;

namespace {

// How long a wait may take before the test counts as hung. Every wait in these tests is for a
// condition (a dialog shown, a page answer, a focus change), never for a time; the limit is far
// above what any step takes on a loaded machine, and only stops a test that would never finish.
constexpr int kHungSeconds = 120;

// How often a wait looks again at a condition no event of this process announces (another
// process's window, its exit).
constexpr guint kRecheckMs = 50;

// Runs the main loop until pred holds.
template <class Pred>
bool run_until(Pred pred, int limit_seconds = kHungSeconds) {
  bool expired = false;
  guint timer = g_timeout_add_seconds(
      limit_seconds,
      [](gpointer p) -> gboolean {
        *static_cast<bool*>(p) = true;
        return G_SOURCE_REMOVE;
      },
      &expired);
  guint recheck = g_timeout_add(
      kRecheckMs, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  while (!pred() && !expired) g_main_context_iteration(nullptr, TRUE);
  g_source_remove(recheck);
  if (!expired) g_source_remove(timer);
  return pred();
}

struct JsResult {
  bool done = false;
  bool ok = false;
  Json value;
  std::string error;
};

// Runs an async function body in the page and answers its JSON result. The call's state lives on
// the heap, shared with the callback: when the wait runs out first, the call is cancelled but its
// callback still arrives later, during another test's loop, and must not write into a frame that
// has returned.
JsResult page_call(WebKitWebView* view, const std::string& body) {
  auto r = std::make_shared<JsResult>();
  GCancellable* cancel = g_cancellable_new();
  webkit_web_view_call_async_javascript_function(
      view, body.c_str(), -1, nullptr, nullptr, nullptr, cancel,
      [](GObject* src, GAsyncResult* res, gpointer p) {
        std::unique_ptr<std::shared_ptr<JsResult>> held(static_cast<std::shared_ptr<JsResult>*>(p));
        JsResult* out = held->get();
        GError* e = nullptr;
        JSCValue* v =
            webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(src), res, &e);
        if (v == nullptr) {
          out->error = e != nullptr ? e->message : "failed";
          if (e != nullptr) g_error_free(e);
        } else {
          char* json = jsc_value_to_json(v, 0);
          out->value = json != nullptr ? Json::parse(json, nullptr, false) : Json();
          g_free(json);
          g_object_unref(v);
          out->ok = true;
        }
        out->done = true;
      },
      new std::shared_ptr<JsResult>(r));
  if (!run_until([&] { return r->done; })) {
    g_cancellable_cancel(cancel);
    r->error = "the page did not answer in time";
  }
  g_object_unref(cancel);
  return *r;
}

// The settled outcome of a promise: {ok: value} or {err: reason}.
// The settled value as {ok: value}; a rejection with an Error as {err: message}, plus {code} when
// it has one; any other rejection (a bare string) as {thrown: value}, which no expected answer
// matches.
Json settle(WebKitWebView* view, const std::string& expr) {
  auto r = page_call(view, "try { return {ok: await (" + expr +
                               ")}; } catch (e) { if (!(e instanceof Error)) return {thrown: e}; "
                               "return e.code === undefined ? {err: e.message} : "
                               "{err: e.message, code: e.code}; }");
  EXPECT_TRUE(r.ok) << r.error;
  return r.value;
}

std::string run_capture(std::vector<std::string> argv, int* status = nullptr) {
  std::vector<char*> av;
  for (auto& a : argv) av.push_back(a.data());
  av.push_back(nullptr);
  gchar* out = nullptr;
  gint wait = 0;
  g_spawn_sync(nullptr, av.data(), nullptr,
               static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDERR_TO_DEV_NULL), nullptr,
               nullptr, &out, nullptr, &wait, nullptr);
  if (status != nullptr) *status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
  std::string s = out != nullptr ? out : "";
  g_free(out);
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

struct Recorder {
  std::vector<std::vector<std::string>> spawned;
  int relaunches = 0;
  std::vector<std::string> saved;
};

// The first shown top-level window that passes the check.
template <class Check>
GtkWindow* find_toplevel(Check check) {
  GtkWindow* found = nullptr;
  run_until([&] {
    GList* all = gtk_window_list_toplevels();
    for (GList* it = all; it != nullptr && found == nullptr; it = it->next) {
      auto* w = GTK_WINDOW(it->data);
      if (gtk_widget_get_visible(GTK_WIDGET(w)) && check(w)) found = w;
    }
    g_list_free(all);
    return found != nullptr;
  });
  return found;
}

class Window : public ::testing::Test {
 protected:
  static inline TempDir* dir = nullptr;
  static inline tw::AppContext* ctx = nullptr;
  static inline tw::AppState* state = nullptr;
  static inline tw::CommandTable* table = nullptr;
  static inline tw::platform::Shell* shell = nullptr;
  static inline Recorder* rec = nullptr;
  static inline std::promise<void>* hold = nullptr;
  static inline tw::testing::MockService* service = nullptr;

  static void SetUpTestSuite() {
    // The run's service: the window hands this address to the page.
    service = new tw::testing::MockService();
    setenv("TARNWICK_API", service->base().c_str(), 1);
    // A virtual display has no sound server: GStreamer's sound sinks are left out so a playing
    // medium goes to its stand-in sink instead of failing by chance on a refused connection.
    setenv("GST_PLUGIN_FEATURE_RANK",
           "pulsesink:NONE,pipewiresink:NONE,alsasink:NONE,jackaudiosink:NONE,oss4sink:NONE,"
           "osssink:NONE",
           1);
    dir = new TempDir();
    ctx = new tw::AppContext(tw::generate_context());
    fs::path data = dir->path / "data";
    fs::create_directories(data / "guides");
    std::ofstream(data / "guides" / "solar.pdf") << "%PDF-1.4";
    state = new tw::AppState(data, std::nullopt);
    tw::testing::write_bytes(tw::pack_path(*state, 2026),
                             tw::testing::minimal_pack(2, 3, 4, "'2026'"));
    ASSERT_TRUE(tw::open_year(*state, 2026));
    table = new tw::CommandTable(*state);
    tw::register_commands(*table);
    // Test commands: one that echoes a raw body, one that waits until released.
    table->add("echo_raw", tw::Runs::Dispatch, [](tw::AppState&, const tw::Request& req) {
      return tw::Response::raw_bytes(req.body + "|" + req.header("x-path").value_or("-"));
    });
    hold = new std::promise<void>();
    auto released = hold->get_future().share();
    table->add("hold", tw::Runs::Dispatch, [released](tw::AppState&, const tw::Request&) {
      released.wait();
      return tw::Response::success("released");
    });
    rec = new Recorder();
    tw::platform::ShellHooks hooks;
    hooks.spawn = [](std::vector<std::string> argv, std::function<void(tw::Status)> done) {
      rec->spawned.push_back(std::move(argv));
      done({});
    };
    hooks.on_save_path = [](const std::string& p) { rec->saved.push_back(p); };
    hooks.relaunch = []() -> tw::Status {
      ++rec->relaunches;
      return tw::Error("relaunch is recorded in this test");
    };
    shell = new tw::platform::Shell(*ctx, *table, nullptr, hooks);
    bool loaded = false;
    g_signal_connect(shell->view(), "load-changed",
                     G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent ev, gpointer p) {
                       if (ev == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(p) = true;
                     }),
                     &loaded);
    shell->fit_to_monitor();
    shell->load("index.html");
    shell->show();
    ASSERT_TRUE(run_until([&] { return loaded; }));
    g_signal_handlers_disconnect_matched(shell->view(), G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr,
                                         &loaded);
  }

  static void TearDownTestSuite() {
    delete shell;
    delete table;
    delete state;
    delete rec;
    delete ctx;
    delete hold;
    delete dir;
    delete service;
    unsetenv("TARNWICK_API");
    unsetenv("GST_PLUGIN_FEATURE_RANK");
  }

  // A dialog a failed case left open would hold the keys and the focus of every later case:
  // it is answered (cancelled) before the next case starts.
  void TearDown() override {
    GList* all = gtk_window_list_toplevels();
    std::vector<GtkDialog*> open;
    for (GList* it = all; it != nullptr; it = it->next) {
      if (GTK_IS_DIALOG(it->data) && gtk_widget_get_visible(GTK_WIDGET(it->data)))
        open.push_back(GTK_DIALOG(it->data));
    }
    g_list_free(all);
    for (GtkDialog* d : open) gtk_dialog_response(d, GTK_RESPONSE_CANCEL);
  }

  WebKitWebView* view() { return shell->view(); }
};

TEST_F(Window, TheInjectedObjectInvokesCommandsWithTheHeadlessReplies) {
  EXPECT_EQ(std::string(webkit_web_view_get_uri(view())), "tarnwick://localhost/index.html");
  auto status = settle(view(), "window.__TARNWICK__.invoke('library_status')");
  tw::Request req;
  req.name = "library_status";
  auto direct = table->call(req);
  ASSERT_TRUE(direct.ok);
  EXPECT_EQ(status, (Json{{"ok", direct.value}}));
  EXPECT_EQ(status["ok"]["active_year"], 2026) << status.dump();

  // An argument error and an unknown name reject with the table's own texts.
  tw::Request bad;
  bad.name = "open_pack";
  bad.args = {{"year", "2026"}};
  auto bad_direct = table->call(bad);
  ASSERT_FALSE(bad_direct.ok);
  EXPECT_EQ(settle(view(), "window.__TARNWICK__.invoke('open_pack', {year: '2026'})"),
            (Json{{"err", bad_direct.error}, {"code", "invalid_args"}}));
  EXPECT_EQ(settle(view(), "window.__TARNWICK__.invoke('Open_Pack', {year: 2026})"),
            (Json{{"err", "Command Open_Pack not found"}, {"code", "not_found"}}));

  // A raw body with its headers, and a raw result.
  EXPECT_EQ(settle(view(),
                   "window.__TARNWICK__.invoke('echo_raw', new Uint8Array([0, 1, 255]), "
                   "{headers: {'x-path': '%2Ftmp%2Fa.pdf'}}).then(b => Array.from(b))"),
            (Json{{"ok", Json::array({0, 1, 255, '|', '%', '2', 'F', 't', 'm', 'p', '%', '2', 'F',
                                      'a', '.', 'p', 'd', 'f'})}}));
  EXPECT_EQ(settle(view(), "window.__TARNWICK__.app.getVersion()"), (Json{{"ok", ctx->version}}));
}

TEST_F(Window, SignsInAgainstTheLoopbackServiceFromTheAppPage) {
  // The page on tarnwick://localhost calls the service over loopback http: the injected address,
  // the page policy's connect-src, the CORS preflight of the bearer header.
  auto r = page_call(view(), R"(
    const until = async (pred) => {
      const hung = Date.now() + 120000;
      while (!pred() && Date.now() < hung) await new Promise((r) => setTimeout(r, 50));
      return pred();
    };
    document.querySelector('.account-button').click();
    if (!(await until(() => document.querySelector('.modal input[name="email"]')))) return {stage: 'dialog'};
    document.querySelector('.modal input[name="email"]').value = 'wren@example.test';
    document.querySelector('.modal input[name="password"]').value = 'hearth-and-field';
    document.querySelector('.modal form').requestSubmit();
    const shown = await until(() => document.querySelector('.account-button').textContent === '\u{1F41D}');
    const stored = JSON.parse(localStorage.getItem('tarnwick.session') || 'null');
    const error = document.querySelector('.modal .signin-error')?.textContent ?? '';
    return {stage: shown ? 'signed in' : 'waiting', error, api: window.__TARNWICK__.api,
            title: document.querySelector('.account-button').title, user: stored && stored.user.id};)");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.value["stage"], "signed in") << r.value.dump();
  EXPECT_EQ(r.value["api"], service->base());
  EXPECT_EQ(r.value["title"], "Wren: your account");
  EXPECT_EQ(r.value["user"], "acct-1001");

  auto calls = service->requests();
  bool preflight = false, bearer = false;
  for (const auto& c : calls) {
    if (c["method"] == "OPTIONS") preflight = true;
    if (c["method"] == "GET" && c["path"] == "/api/v1/account") {
      bearer = c["headers"].value("authorization", "").rfind("Bearer ", 0) == 0;
      EXPECT_EQ(c["headers"].value("origin", ""), "tarnwick://localhost");
    }
  }
  EXPECT_TRUE(preflight) << calls.dump();
  EXPECT_TRUE(bearer) << calls.dump();

  // The web storage that now holds the token is the user's alone.
  auto perms = fs::status(state->data_dir / "webview").permissions();
  EXPECT_EQ(perms & fs::perms::all, fs::perms::owner_all);
  ASSERT_TRUE(page_call(view(), "localStorage.clear(); return true;").ok);
}

TEST_F(Window, TheWindowStaysResponsiveWhileACommandRuns) {
  auto started =
      page_call(view(), "window.__held = window.__TARNWICK__.invoke('hold'); return true;");
  ASSERT_TRUE(started.ok) << started.error;
  // The command is waiting on its worker; the page still answers.
  auto alive = page_call(view(), "return document.title.length >= 0 && 6 * 7;");
  ASSERT_TRUE(alive.ok) << alive.error;
  EXPECT_EQ(alive.value, 42);
  hold->set_value();
  EXPECT_EQ(settle(view(), "window.__held"), (Json{{"ok", "released"}}));
}

// The page's WebGL names a masked renderer; the shell hands over the one its own GL context
// reports, the same one a probe in this process finds (llvmpipe under the virtual display).
TEST_F(Window, ThePageIsHandedTheRendererTheShellsGlReports) {
  auto native = tw::platform::probe_gl_renderer();
  auto r = page_call(view(), R"(
    const shell = window.__TARNWICK__;
    const before = shell.glRenderer;
    try { shell.glRenderer = 'changed'; } catch (_) {}
    return {name: shell.glRenderer ?? null, has: 'glRenderer' in shell,
            kept: shell.glRenderer === before};)");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.value["name"], native ? Json(*native) : Json(nullptr));
  EXPECT_EQ(r.value["has"], native.has_value());
  EXPECT_EQ(r.value["kept"], true);
}

TEST_F(Window, TheObjectCannotBeReplacedAndThePageCarriesItsPolicy) {
  auto r = page_call(view(), R"(
    try { window.__TARNWICK__ = 1; } catch (e) {}
    const res = await fetch('/index.html');
    return {kind: typeof window.__TARNWICK__, invoke: typeof window.__TARNWICK__.invoke,
            csp: res.headers.get('Content-Security-Policy') || ''};)");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.value["kind"], "object");
  EXPECT_EQ(r.value["invoke"], "function");
  std::string csp = r.value["csp"];
  EXPECT_NE(csp.find("connect-src 'self' ipc: ipc://localhost"), std::string::npos) << csp;
  EXPECT_NE(csp.find("script-src 'self' 'wasm-unsafe-eval'"), std::string::npos) << csp;
}

TEST_F(Window, TheOpenerKeepsToItsScopes) {
  rec->spawned.clear();
  auto api = std::string("window.__TARNWICK__.opener.");
  EXPECT_EQ(settle(view(), api + "openUrl('https://example.com/a?b=1')"), (Json{{"ok", nullptr}}));
  EXPECT_EQ(settle(view(), api + "openUrl('mailto:hello@example.com')"), (Json{{"ok", nullptr}}));
  EXPECT_EQ(settle(view(), api + "openUrl('file:///etc/passwd')"),
            (Json{{"err", "Not allowed to open url file:///etc/passwd"}}));
  EXPECT_EQ(settle(view(), api + "openUrl('tarnwick://localhost/index.html')"),
            (Json{{"err", "Not allowed to open url tarnwick://localhost/index.html"}}));
  fs::path guide = fs::canonical(state->data_dir / "guides" / "solar.pdf");
  EXPECT_EQ(settle(view(), api + "openPath(" + Json(guide.string()).dump() + ")"),
            (Json{{"ok", nullptr}}));
  EXPECT_EQ(settle(view(), api + "openPath('/etc/passwd')"),
            (Json{{"err", "Not allowed to open path /etc/passwd"}}));
  ASSERT_EQ(rec->spawned.size(), 3u);
  EXPECT_EQ(rec->spawned[0].back(), "https://example.com/a?b=1");
  EXPECT_EQ(rec->spawned[1].back(), "mailto:hello@example.com");
  EXPECT_EQ(rec->spawned[2].back(), guide.string());
  for (const auto& argv : rec->spawned) {
    EXPECT_TRUE(argv.front() == "gio" || argv.front() == "xdg-open") << argv.front();
  }
}

TEST_F(Window, TheExportedPlanOpensThroughTheSameOpenerFromThePage) {
  rec->spawned.clear();
  auto open = std::string("window.__TARNWICK__.invoke('open_exported_plan')");
  EXPECT_EQ(settle(view(), open), (Json{{"err", "No master plan exported yet"}}));
  const std::string plan = (dir->path / "Guides" / "plan.pdf").string();
  {
    std::lock_guard lock(state->last_plan_mutex);
    state->last_plan = plan;
  }
  EXPECT_EQ(settle(view(), open), (Json{{"ok", nullptr}}));
  {
    std::lock_guard lock(state->last_plan_mutex);
    state->last_plan.reset();
  }
  ASSERT_EQ(rec->spawned.size(), 1u);
  EXPECT_EQ(rec->spawned[0].back(), plan);
  EXPECT_TRUE(rec->spawned[0].front() == "gio" || rec->spawned[0].front() == "xdg-open")
      << rec->spawned[0].front();
}

TEST_F(Window, NavigationStaysOnTheAppAndOutsideLinksGoToTheOpener) {
  rec->spawned.clear();
  auto title = page_call(view(), "return document.title;");
  ASSERT_TRUE(title.ok);
  // Links the opener refuses, a javascript: address, then a web link the opener takes.
  auto r = page_call(view(), R"(
    for (const href of ['file:///etc/passwd', 'ipc://localhost/library_status', 'tarnwick-x://a/b']) {
      const a = document.createElement('a'); a.href = href; document.body.appendChild(a); a.click();
    }
    try { location.href = "javascript:document.title='pwned'"; } catch (e) {}
    await new Promise(r => setTimeout(r, 100));
    const a = document.createElement('a'); a.href = 'https://example.com/outside';
    document.body.appendChild(a); a.click();
    return true;)");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_TRUE(run_until([&] { return !rec->spawned.empty(); }));
  EXPECT_EQ(rec->spawned.size(), 1u);
  EXPECT_EQ(rec->spawned[0].back(), "https://example.com/outside");
  EXPECT_EQ(std::string(webkit_web_view_get_uri(view())), "tarnwick://localhost/index.html");
  auto after = page_call(view(), "return [document.title, typeof window.__TARNWICK__];");
  ASSERT_TRUE(after.ok);
  EXPECT_EQ(after.value, (Json{title.value, "object"}));
}

TEST_F(Window, AssetsAnswerByteRangesForMedia) {
  auto r = page_call(view(), R"(
    const whole = await fetch('/icon.svg');
    const wholeText = await whole.text();
    const part = await fetch('/icon.svg', {headers: {Range: 'bytes=0-9'}});
    const partText = await part.text();
    const page = await fetch('/index.html', {headers: {Range: 'bytes=0-9'}});
    return {size: wholeText.length, ranges: whole.headers.get('Accept-Ranges'),
            status: part.status, range: part.headers.get('Content-Range'), part: partText,
            head: wholeText.slice(0, 10), pageStatus: page.status};)");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_GT(r.value["size"].get<int>(), 10);
  EXPECT_EQ(r.value["ranges"], "bytes");
  EXPECT_EQ(r.value["status"], 206);
  EXPECT_EQ(r.value["range"], "bytes 0-9/" + std::to_string(r.value["size"].get<int>()));
  EXPECT_EQ(r.value["part"], r.value["head"]);
  EXPECT_EQ(r.value["pageStatus"], 200);  // entry pages are always whole
}

TEST_F(Window, TheIntroMediaPlaysInTheWindow) {
  // WebKitGTK plays media through GStreamer, which has no source for the app's own scheme: the
  // page reads each of the reel's files whole and plays it as the reel does in the window (see
  // `MediaAddresses`): the film (H.264 in MP4) and the effects (AAC in M4A) from an object
  // address, the music (MP3) appended to a media source of its own, since the player fails an
  // MP3 read in ranges from an object address about one time in four. Each plays past half a
  // second; a missing decoder shows as a media error or a clock that never moves. The music is
  // played six times over, as the two elements of its loop and the reel's next showings would.
  auto r = page_call(view(), R"(
    const bytes = async (path) => (await fetch(path)).blob();
    const fromAddress = (file) => URL.createObjectURL(file);
    const fed = (file) => {
      const source = new MediaSource();
      source.addEventListener('sourceopen', async () => {
        const buffer = source.addSourceBuffer(file.type);
        buffer.addEventListener('updateend', () => source.endOfStream(), {once: true});
        buffer.appendBuffer(await file.arrayBuffer());
      }, {once: true});
      return URL.createObjectURL(source);
    };
    const play = async (tag, url) => {
      const m = document.createElement(tag);
      m.muted = true;
      m.src = url;
      document.body.append(m);
      try {
        await m.play();
        for (const hung = Date.now() + 30000; m.currentTime < 0.5 && !m.error && Date.now() < hung;)
          await new Promise((done) => setTimeout(done, 100));
        return {time: m.currentTime, error: m.error ? m.error.code : 0, width: m.videoWidth || 0};
      } catch (e) {
        return {time: 0, error: String(e), width: 0};
      } finally {
        m.pause();
        m.remove();
        URL.revokeObjectURL(url);
      }
    };
    const music = await bytes('/survey/media/music.mp3');
    const plays = {film: await play('video', fromAddress(await bytes('/survey/media/reel.mp4'))),
                   effects: await play('audio', fromAddress(await bytes('/survey/media/reel-sfx.m4a'))),
                   musicType: music.type};
    for (let i = 0; i < 6; i++) plays['music' + i] = await play('audio', fed(music));
    return plays;)");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.value["musicType"], "audio/mpeg");
  std::vector<std::string> media = {"film", "effects"};
  for (int i = 0; i < 6; ++i) media.push_back("music" + std::to_string(i));
  for (const auto& name : media) {
    SCOPED_TRACE(name);
    EXPECT_EQ(r.value[name]["error"], 0) << r.value.dump();
    EXPECT_GE(r.value[name]["time"].get<double>(), 0.5) << r.value.dump();
  }
  EXPECT_GT(r.value["film"]["width"].get<int>(), 0);
}

TEST_F(Window, ARangePastTheEndIsUnsatisfiable) {
  auto r = page_call(view(), R"(
    const whole = await (await fetch('/icon.svg')).text();
    const past = await fetch('/icon.svg', {headers: {Range: `bytes=${whole.length}-`}});
    return {size: whole.length, status: past.status, range: past.headers.get('Content-Range'),
            body: await past.text()};)");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.value["status"], 416);
  EXPECT_EQ(r.value["range"], "bytes */" + std::to_string(r.value["size"].get<int>()));
  EXPECT_EQ(r.value["body"], "");
}

TEST_F(Window, RevealOpensTheItemsFolderWithoutASessionBus) {
  rec->spawned.clear();
  fs::path guide = fs::canonical(state->data_dir / "guides" / "solar.pdf");
  EXPECT_EQ(settle(view(), "window.__TARNWICK__.opener.revealItemInDir(" +
                               Json(guide.string()).dump() + ")"),
            (Json{{"ok", nullptr}}));
  ASSERT_EQ(rec->spawned.size(), 1u);
  EXPECT_EQ(rec->spawned[0].back(), guide.parent_path().string());
  EXPECT_EQ(settle(view(), "window.__TARNWICK__.opener.revealItemInDir('relative/x.pdf')"),
            (Json{{"err", "Not allowed to reveal relative/x.pdf"}}));
  EXPECT_EQ(rec->spawned.size(), 1u);
}

TEST_F(Window, MessageAndFileDialogsAnswerThePage) {
  // A message box, closed with its button.
  ASSERT_TRUE(page_call(view(),
                        "window.__msg = window.__TARNWICK__.dialog.message('Saved the plan', "
                        "{title: 'Plan', kind: 'warning'}); return true;")
                  .ok);
  GtkWindow* box = find_toplevel([](GtkWindow* w) { return GTK_IS_MESSAGE_DIALOG(w); });
  ASSERT_NE(box, nullptr);
  EXPECT_STREQ(gtk_window_get_title(box), "Plan");
  EXPECT_EQ(gtk_window_get_transient_for(box), shell->window());
  gchar* text = nullptr;
  g_object_get(box, "text", &text, nullptr);
  EXPECT_STREQ(text, "Saved the plan");
  g_free(text);
  gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
  EXPECT_EQ(settle(view(), "window.__msg"), (Json{{"ok", nullptr}}));

  // A save dialog with the suggested name and a PDF filter; the chosen path is answered and
  // reported to the shell's owner.
  rec->saved.clear();
  ASSERT_TRUE(page_call(view(),
                        "window.__save = window.__TARNWICK__.dialog.save({defaultPath: 'plan.pdf', "
                        "filters: [{name: 'PDF', extensions: ['pdf']}]}); return true;")
                  .ok);
  GtkWindow* chooser = find_toplevel([](GtkWindow* w) { return GTK_IS_FILE_CHOOSER(w); });
  ASSERT_NE(chooser, nullptr);
  GtkFileChooser* fc = GTK_FILE_CHOOSER(chooser);
  gchar* name = gtk_file_chooser_get_current_name(fc);
  EXPECT_STREQ(name, "plan.pdf");
  g_free(name);
  GSList* filters = gtk_file_chooser_list_filters(fc);
  ASSERT_EQ(g_slist_length(filters), 1u);
  EXPECT_STREQ(gtk_file_filter_get_name(GTK_FILE_FILTER(filters->data)), "PDF");
  g_slist_free(filters);
  fs::path target = fs::canonical(dir->path) / "chosen.pdf";
  gtk_file_chooser_set_current_folder(fc, dir->path.c_str());
  gtk_file_chooser_set_current_name(fc, "chosen.pdf");
  gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
  EXPECT_EQ(settle(view(), "window.__save"), (Json{{"ok", target.string()}}));
  EXPECT_EQ(rec->saved, std::vector<std::string>{target.string()});

  // A cancelled open dialog answers null.
  ASSERT_TRUE(page_call(view(),
                        "window.__open = window.__TARNWICK__.dialog.open({filters: "
                        "[{name: 'Pack', extensions: ['twpack']}]}); return true;")
                  .ok);
  chooser = find_toplevel([](GtkWindow* w) { return GTK_IS_FILE_CHOOSER(w); });
  ASSERT_NE(chooser, nullptr);
  gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
  EXPECT_EQ(settle(view(), "window.__open"), (Json{{"ok", nullptr}}));
}

TEST_F(Window, TheSaveDialogStartsInDocumentsGuidesWithTheSuggestedName) {
  TempDir home;
  fs::path docs = fs::canonical(home.path);
  setenv("XDG_DOCUMENTS_DIR", docs.c_str(), 1);
  // Documents/Guides when it exists, else Documents itself.
  for (const auto& [make_guides, want] :
       {std::pair{true, docs / "Guides"}, std::pair{false, docs}}) {
    if (make_guides) fs::create_directories(docs / "Guides");
    if (!make_guides) fs::remove(docs / "Guides");
    ASSERT_TRUE(page_call(view(),
                          "window.__save = window.__TARNWICK__.dialog.save({defaultPath: "
                          "'Tarnwick-Tennessee-2026.pdf'}); return true;")
                    .ok);
    GtkWindow* chooser = find_toplevel([](GtkWindow* w) { return GTK_IS_FILE_CHOOSER(w); });
    ASSERT_NE(chooser, nullptr);
    GtkFileChooser* fc = GTK_FILE_CHOOSER(chooser);
    // The chooser loads its folder after it is shown and has none until then.
    gchar* folder = nullptr;
    run_until([&] {
      g_free(folder);
      folder = gtk_file_chooser_get_current_folder(fc);
      return folder != nullptr;
    });
    gchar* name = gtk_file_chooser_get_current_name(fc);
    EXPECT_STREQ(folder, want.c_str());
    EXPECT_STREQ(name, "Tarnwick-Tennessee-2026.pdf");
    g_free(folder);
    g_free(name);
    gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
    EXPECT_EQ(settle(view(), "window.__save"), (Json{{"ok", nullptr}}));
  }
  unsetenv("XDG_DOCUMENTS_DIR");
}

// Extensions match file names in either letter case; "*" matches everything, and the pattern
// characters of an extension match any one character rather than acting as patterns.
TEST_F(Window, FileFiltersMatchTheirExtensionsInEitherCase) {
  ASSERT_TRUE(page_call(view(),
                        "window.__filtered = window.__TARNWICK__.dialog.open({filters: ["
                        "{name: 'PDF', extensions: ['pdf']}, {name: 'All', extensions: ['*']}, "
                        "{name: 'Odd', extensions: ['a[b']}]}); return true;")
                  .ok);
  GtkWindow* chooser = find_toplevel([](GtkWindow* w) { return GTK_IS_FILE_CHOOSER(w); });
  ASSERT_NE(chooser, nullptr);
  GSList* filters = gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(chooser));
  std::map<std::string, GtkFileFilter*> by_name;
  for (GSList* it = filters; it != nullptr; it = it->next) {
    auto* f = GTK_FILE_FILTER(it->data);
    by_name[gtk_file_filter_get_name(f)] = f;
  }
  g_slist_free(filters);
  ASSERT_EQ(by_name.size(), 3u);
  struct Case {
    const char* filter;
    const char* file;
    bool shown;
  } cases[] = {
      {"PDF", "plan.pdf", true},  {"PDF", "PLAN.PDF", true}, {"PDF", "Plan.Pdf", true},
      {"PDF", "plan.png", false}, {"PDF", "pdf", false},     {"All", "notes", true},
      {"Odd", "x.a[b", true},     {"Odd", "x.axb", true},    {"Odd", "x.ab", false},
  };
  for (const auto& c : cases) {
    GtkFileFilterInfo info{};
    info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
    info.display_name = c.file;
    EXPECT_EQ(gtk_file_filter_filter(by_name.at(c.filter), &info) != FALSE, c.shown)
        << c.filter << " " << c.file;
  }
  gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
  EXPECT_EQ(settle(view(), "window.__filtered"), (Json{{"ok", nullptr}}));
}

TEST_F(Window, MistypedDialogOptionsCountAsAbsent) {
  // Options of the wrong type must neither stop the window nor leave the promise unsettled.
  ASSERT_TRUE(
      page_call(
          view(),
          "window.__odd = window.__TARNWICK__.dialog.open({directory: 'yes', multiple: 1, "
          "title: 7, filters: [{name: 5, extensions: ['pdf', 7]}, 'x', {extensions: 'pdf'}]}); "
          "return true;")
          .ok);
  GtkWindow* chooser = find_toplevel([](GtkWindow* w) { return GTK_IS_FILE_CHOOSER(w); });
  ASSERT_NE(chooser, nullptr);
  GtkFileChooser* fc = GTK_FILE_CHOOSER(chooser);
  EXPECT_EQ(gtk_file_chooser_get_action(fc), GTK_FILE_CHOOSER_ACTION_OPEN);
  EXPECT_FALSE(gtk_file_chooser_get_select_multiple(fc));
  GSList* filters = gtk_file_chooser_list_filters(fc);
  EXPECT_EQ(g_slist_length(filters), 2u);
  g_slist_free(filters);
  gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
  EXPECT_EQ(settle(view(), "window.__odd"), (Json{{"ok", nullptr}}));
}

TEST_F(Window, ServicesWithoutTheirBackendAnswerWithAnError) {
  EXPECT_EQ(settle(view(), "window.__TARNWICK__.updater.check()"),
            (Json{{"err", "Updates are not available in this build"}}));
  int before = rec->relaunches;
  EXPECT_EQ(settle(view(), "window.__TARNWICK__.process.relaunch()"),
            (Json{{"err", "relaunch is recorded in this test"}}));
  EXPECT_EQ(rec->relaunches, before + 1);
  EXPECT_EQ(settle(view(), "window.__TARNWICK__.invoke('shell:nothing')"),
            (Json{{"err", "Command shell:nothing not found"}, {"code", "not_found"}}));
}

// Every service that a permission turns off refuses before it does anything; the others still
// answer meanwhile.
TEST_F(Window, ServicesTheirPermissionsTurnOffAreRefused) {
  struct Case {
    const char* service;
    bool tw::Permissions::*flag;
  } cases[] = {
      {"dialog.open", &tw::Permissions::dialog_open},
      {"dialog.save", &tw::Permissions::dialog_save},
      {"dialog.message", &tw::Permissions::dialog_message},
      {"process.relaunch", &tw::Permissions::process_restart},
      {"updater.check", &tw::Permissions::updater_check},
      {"updater.install", &tw::Permissions::updater_download},  // both are needed
      {"updater.install", &tw::Permissions::updater_install},
  };
  const int relaunches = rec->relaunches;
  for (const auto& c : cases) {
    const tw::Permissions kept = ctx->permissions;
    ctx->permissions.*(c.flag) = false;
    EXPECT_EQ(settle(view(), std::string("window.__TARNWICK__.invoke('shell:") + c.service + "')"),
              (Json{{"err", std::string("Not allowed: ") + c.service}}))
        << c.service;
    EXPECT_EQ(settle(view(), "window.__TARNWICK__.invoke('shell:version')"),
              (Json{{"ok", ctx->version}}))
        << c.service;
    ctx->permissions = kept;
  }
  EXPECT_EQ(rec->relaunches, relaunches);  // the refused restart never ran
}

// A loopback release host offering 0.1.9 (serving a tampered artefact until a test swaps in
// `good`), and an updater of 0.1.8 pointed at it.
struct ReleaseFixture {
  tw::testing::MinisignKeys keys;
  tw::testing::ReleaseServer host;
  tw::testing::Install inst;
  const std::string good = "new build 0.1.9\n" + std::string(250000, 'u');
  std::unique_ptr<tw::platform::Updater> updater;

  ReleaseFixture() {
    host.artefact = good + "tampered";
    host.manifest =
        tw::testing::manifest_json("0.1.9", host.url("/tarnwick"),
                                   keys.sign(good, false, tw::testing::release_comment("0.1.9")));
    auto made = tw::platform::Updater::create({host.url("/latest.json"), keys.public_base64()},
                                              "0.1.8", inst.target);
    if (!made) throw std::runtime_error(made.error().message());
    updater = std::move(*made);
  }
};

TEST_F(Window, AnUpdateIsCheckedDownloadedVerifiedAndInstalledFromThePage) {
  ReleaseFixture rel;
  auto& [keys, host, inst, good, updater] = rel;
  tw::platform::Shell updating(*ctx, *table, updater.get());
  bool loaded = false;
  g_signal_connect(updating.view(), "load-changed",
                   G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent ev, gpointer p) {
                     if (ev == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(p) = true;
                   }),
                   &loaded);
  updating.load("index.html");
  ASSERT_TRUE(run_until([&] { return loaded; }));

  const char* flow = R"(
    const events = [];
    const offer = await window.__TARNWICK__.updater.check();
    let error = null;
    try { await offer.downloadAndInstall(e => events.push(e)); }
    catch (e) { error = e instanceof Error ? e.message : {thrown: e}; }
    const hung = Date.now() + 120000;
    while (!events.some(e => e.event === 'Finished') && Date.now() < hung) {
      await new Promise(r => setTimeout(r, 10));
    }
    const progress = events.filter(e => e.event === 'Progress');
    return {version: offer.version, body: offer.body, date: offer.date, error,
            first: events[0], last: events[events.length - 1],
            bytes: progress.reduce((n, e) => n + e.data.chunkLength, 0)};)";
  // A tampered download is refused and nothing is replaced.
  auto bad = page_call(updating.view(), flow);
  ASSERT_TRUE(bad.ok) << bad.error;
  ASSERT_TRUE(bad.value["error"].is_string()) << bad.value.dump();
  EXPECT_NE(bad.value["error"].get<std::string>().find("signature is not valid"),
            std::string::npos);
  EXPECT_EQ(tw::testing::slurp(inst.target), "old build 0.1.8");

  host.artefact = good;
  auto ok = page_call(updating.view(), flow);
  ASSERT_TRUE(ok.ok) << ok.error;
  EXPECT_EQ(ok.value["error"], nullptr) << ok.value.dump();
  EXPECT_EQ(ok.value["version"], "0.1.9");
  EXPECT_EQ(ok.value["body"], "Faster maps");
  EXPECT_EQ(ok.value["date"], "2026-12-01T00:00:00Z");
  EXPECT_EQ(ok.value["first"],
            (Json{{"event", "Started"}, {"data", {{"contentLength", good.size()}}}}));
  EXPECT_EQ(ok.value["last"], (Json{{"event", "Finished"}}));
  EXPECT_EQ(ok.value["bytes"], good.size());
  EXPECT_EQ(tw::testing::slurp(inst.target), good);
}

// A key press delivered to the window as GTK delivers a real one.
void press(GtkWindow* window, guint keyval, guint state) {
  GdkEvent* ev = gdk_event_new(GDK_KEY_PRESS);
  ev->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(GTK_WIDGET(window))));
  ev->key.send_event = TRUE;
  ev->key.time = GDK_CURRENT_TIME;
  ev->key.keyval = keyval;
  ev->key.state = state;
  gdk_event_set_device(
      ev, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_main_do_event(ev);
  gdk_event_free(ev);
}

TEST_F(Window, ZoomKeysChangeThePageZoomAndTheNextWindowKeepsIt) {
  press(shell->window(), GDK_KEY_plus, GDK_CONTROL_MASK);
  EXPECT_DOUBLE_EQ(webkit_web_view_get_zoom_level(view()), 1.1);
  press(shell->window(), GDK_KEY_equal, GDK_CONTROL_MASK | GDK_SHIFT_MASK);
  EXPECT_DOUBLE_EQ(webkit_web_view_get_zoom_level(view()), 1.25);
  EXPECT_EQ(tw::platform::read_window_prefs(state->data_dir / "window.json").zoom, 1.25);
  {
    tw::platform::Shell next(*ctx, *table, nullptr, {});
    EXPECT_DOUBLE_EQ(webkit_web_view_get_zoom_level(next.view()), 1.25);
  }
  press(shell->window(), GDK_KEY_0, GDK_CONTROL_MASK);
  EXPECT_DOUBLE_EQ(webkit_web_view_get_zoom_level(view()), 1.0);
  EXPECT_EQ(tw::platform::read_window_prefs(state->data_dir / "window.json").zoom, 1.0);
}

// The page's right-click menu as WebKit would offer it on a link in an editable selection.
std::vector<int> menu_after_filter(WebKitWebView* v) {
  WebKitContextMenu* menu = webkit_context_menu_new();
  for (auto action : {WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, WEBKIT_CONTEXT_MENU_ACTION_RELOAD}) {
    webkit_context_menu_append(menu, webkit_context_menu_item_new_from_stock_action(action));
  }
  webkit_context_menu_append(menu, webkit_context_menu_item_new_separator());
  for (auto action : {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK, WEBKIT_CONTEXT_MENU_ACTION_COPY,
                      WEBKIT_CONTEXT_MENU_ACTION_PASTE}) {
    webkit_context_menu_append(menu, webkit_context_menu_item_new_from_stock_action(action));
  }
  webkit_context_menu_append(menu, webkit_context_menu_item_new_separator());
  webkit_context_menu_append(menu, webkit_context_menu_item_new_from_stock_action(
                                       WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT));
  gboolean handled = FALSE;
  g_signal_emit_by_name(v, "context-menu", menu, nullptr, nullptr, &handled);
  std::vector<int> out;
  for (GList* l = webkit_context_menu_get_items(menu); l != nullptr; l = l->next) {
    auto* item = static_cast<WebKitContextMenuItem*>(l->data);
    out.push_back(webkit_context_menu_item_is_separator(item)
                      ? -1
                      : webkit_context_menu_item_get_stock_action(item));
  }
  g_object_unref(menu);
  return out;
}

TEST_F(Window, TheRightClickMenuKeepsEditingAndLinksButNoReloadOrInspector) {
  unsetenv("TARNWICK_DEVTOOLS");
  // Back and Reload go, the separators around them with them; Inspect Element goes.
  EXPECT_EQ(menu_after_filter(view()),
            (std::vector<int>{WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK, WEBKIT_CONTEXT_MENU_ACTION_COPY,
                              WEBKIT_CONTEXT_MENU_ACTION_PASTE}));
  setenv("TARNWICK_DEVTOOLS", "1", 1);
  EXPECT_EQ(menu_after_filter(view()).size(), 8u);
  unsetenv("TARNWICK_DEVTOOLS");
}

TEST_F(Window, TheWindowTitleFollowsThePageTitle) {
  for (const auto& [route, title] :
       {std::pair{"#/help", "Help · Tarnwick"}, std::pair{"#/guides", "Guides · Tarnwick"}}) {
    settle(view(), std::string("(async () => { location.hash = '") + route + "'; return 1; })()");
    EXPECT_TRUE(run_until(
        [&, want = std::string(title)] { return gtk_window_get_title(shell->window()) == want; },
        10))
        << route << ": " << gtk_window_get_title(shell->window());
  }
  settle(view(), "(async () => { location.hash = '#/plan'; return 1; })()");
}

TEST_F(Window, TheTitleBarFollowsThePageTheme) {
  GtkSettings* gs = gtk_settings_get_default();
  auto prefer_dark = [&] {
    gboolean dark = FALSE;
    g_object_get(gs, "gtk-application-prefer-dark-theme", &dark, nullptr);
    return dark != FALSE;
  };
  // The page's own theme switch, as a click on it would.
  auto toggle = [&] {
    settle(view(),
           "(async () => { document.querySelector('.theme-switch, [role=switch]').click(); return "
           "1; })()");
  };
  auto page_dark = [&] {
    return settle(view(),
                  "(async () => document.documentElement.dataset.theme === 'dark')()")["ok"] ==
           true;
  };
  for (int i = 0; i < 2; ++i) {
    bool before = page_dark();
    toggle();
    ASSERT_NE(page_dark(), before);
    EXPECT_TRUE(run_until([&] { return prefer_dark() == !before; }))
        << "after switching to " << (before ? "light" : "dark");
  }
  settle(view(), "(async () => { localStorage.removeItem('tarnwick.theme.v2'); return 1; })()");
}

// The built executable in its own environment (data, runtime and cache folders of a test).
struct App {
  TempDir home;
  std::vector<std::string> env;
  GPid pid = 0;

  App() {
    fs::create_directories(home.path / "run");
    fs::permissions(home.path / "run", fs::perms::owner_all);
    for (char** e = environ; *e != nullptr; ++e) {
      std::string kv = *e;
      if (kv.rfind("XDG_", 0) == 0 || kv.rfind("TARNWICK_", 0) == 0) continue;
      env.push_back(kv);
    }
    env.push_back("XDG_DATA_HOME=" + (home.path / "data").string());
    env.push_back("XDG_CACHE_HOME=" + (home.path / "cache").string());
    env.push_back("XDG_RUNTIME_DIR=" + (home.path / "run").string());
  }
  ~App() {
    if (pid != 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  std::vector<char*> envp() {
    std::vector<char*> out;
    for (auto& e : env) out.push_back(e.data());
    out.push_back(nullptr);
    return out;
  }
  void start() {
    std::string exe = TW_TARNWICK_EXE;
    char* argv[] = {exe.data(), nullptr};
    auto ep = envp();
    GError* e = nullptr;
    ASSERT_TRUE(g_spawn_async(nullptr, argv, ep.data(), G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr,
                              &pid, &e))
        << (e != nullptr ? e->message : "");
  }
  // A second launch: runs to its end and answers the exit status.
  int second_launch(std::string* err_out) {
    std::string exe = TW_TARNWICK_EXE;
    char* argv[] = {exe.data(), nullptr};
    auto ep = envp();
    gchar* err = nullptr;
    gint wait = 0;
    EXPECT_TRUE(g_spawn_sync(nullptr, argv, ep.data(), G_SPAWN_DEFAULT, nullptr, nullptr, nullptr,
                             &err, &wait, nullptr));
    if (err_out != nullptr) *err_out = err != nullptr ? err : "";
    g_free(err);
    return WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
  }
};

std::string window_of(GPid pid) {
  std::string id;
  run_until([&] {
    id = run_capture({"xdotool", "search", "--all", "--onlyvisible", "--pid", std::to_string(pid),
                      "--classname", "^com\\.tarnwick\\.desktop$"});
    return !id.empty();
  });
  return id.substr(0, id.find('\n'));
}

TEST_F(Window, TheIntroReelPlaysOnAFirstVisitToTheDesigner) {
  // No plan deployed, the designer's first opening in this page: the title screen shows; after
  // its first button the reel's film runs, played from the page's own media addresses.
  auto r = settle(view(), R"((async () => {
    localStorage.removeItem('tarnwick.sim.deploy');
    localStorage.removeItem('tarnwick.sim.autosave');
    location.hash = '#/sim';
    const poll = async (find) => {
      for (const until = Date.now() + 50000; Date.now() < until;
           await new Promise((done) => setTimeout(done, 100))) {
        const found = find();
        if (found) return found;
      }
      return null;
    };
    const begin = await poll(() => document.querySelector('.tw-title-begin'));
    if (!begin) return {stage: 'title'};
    begin.click();
    const film = await poll(() => {
      const v = document.querySelector('video.tw-reel-film');
      return v && v.currentTime > 0.5 ? v : null;
    });
    const v = document.querySelector('video.tw-reel-film');
    return {stage: film ? 'playing' : 'film', src: v ? v.src.slice(0, 5) : '',
            error: v && v.error ? v.error.code : 0};
  })())");
  settle(view(), R"((async () => {
    localStorage.removeItem('tarnwick.sim.deploy');
    location.hash = '#/plan';
    return 1;
  })())");
  ASSERT_TRUE(r["ok"].is_object()) << r.dump();
  EXPECT_EQ(r["ok"]["stage"], "playing") << r.dump();
  EXPECT_EQ(r["ok"]["src"], "blob:") << r.dump();
  EXPECT_EQ(r["ok"]["error"], 0) << r.dump();
}

TEST_F(Window, TheDesignerDrawsItsLotOnAWebGL2Canvas) {
  // The Simulator route in the window: the designer mounts, draws on WebGL 2 and starts from its
  // stage 5 lot (13 things in the autosave).
  auto r = settle(view(), R"((async () => {
    localStorage.removeItem('tarnwick.sim.autosave');
    location.hash = '#/sim';
    for (const hung = Date.now() + 120000; Date.now() < hung;) {
      const canvas = document.querySelector('.sim-root canvas.sim-canvas');
      const saved = localStorage.getItem('tarnwick.sim.autosave');
      if (canvas && saved) return { webgl2: canvas.getContext('webgl2') !== null, things: JSON.parse(saved).items.length };
      await new Promise((done) => setTimeout(done, 100));
    }
    return null;
  })())");
  ASSERT_TRUE(r["ok"].is_object()) << r.dump();
  EXPECT_EQ(r["ok"]["webgl2"], true);
  EXPECT_EQ(r["ok"]["things"], 13);
  settle(view(), "(async () => { location.hash = '#/plan'; return 1; })()");
}

TEST_F(Window, TheMapRouteDrawsTheUsMapInItsWorker) {
  // The US map in the window: its base drawing is painted by the map's worker (an OffscreenCanvas
  // handed over as bitmaps) and put up on the main canvas. Once the drawings stop, a grid of the
  // canvas's pixels is read: the map covers a good part of it, in more than a few colours, and the
  // canvas's corners, outside the nation, are left clear.
  auto r = settle(view(), R"((async () => {
    location.hash = '#/map';
    const pause = () => new Promise((done) => setTimeout(done, 400));
    let draws = '';
    for (const hung = Date.now() + 120000; Date.now() < hung; await pause()) {
      const now = document.querySelector('.map-canvas')?.dataset.draws ?? '';
      if (now !== '' && now === draws) break;
      draws = now;
    }
    const canvas = document.querySelector('.map-canvas');
    const main = canvas?.querySelector('.map-main');
    if (!main || main.width === 0) return null;
    const { data, width, height } =
        main.getContext('2d').getImageData(0, 0, main.width, main.height);
    const at = (x, y) => data.slice((y * width + x) * 4, (y * width + x) * 4 + 4);
    const steps = 40;
    let drawn = 0;
    const colours = new Set();
    for (let j = 0; j < steps; j++) {
      for (let i = 0; i < steps; i++) {
        const px = at(Math.floor(((i + 0.5) * width) / steps), Math.floor(((j + 0.5) * height) / steps));
        if (px[3] > 0) drawn++;
        colours.add(px.join(','));
      }
    }
    const corners = [at(0, 0), at(width - 1, 0), at(0, height - 1), at(width - 1, height - 1)];
    return { painter: canvas.dataset.painter, draws: Number(canvas.dataset.draws),
             drawn: drawn / (steps * steps), colours: colours.size,
             corners: corners.map((px) => px[3]) };
  })())");
  settle(view(), "(async () => { location.hash = '#/plan'; return 1; })()");
  ASSERT_TRUE(r["ok"].is_object()) << r.dump();
  EXPECT_EQ(r["ok"]["painter"], "worker") << r.dump();
  EXPECT_GE(r["ok"]["draws"].get<int>(), 1) << r.dump();
  EXPECT_GT(r["ok"]["drawn"].get<double>(), 0.2) << r.dump();
  EXPECT_GT(r["ok"]["colours"].get<int>(), 4) << r.dump();
  EXPECT_EQ(r["ok"]["corners"], Json::array({0, 0, 0, 0})) << r.dump();
}

TEST_F(Window, TheExecutableFitsItsWindowAndASecondLaunchFocusesIt) {
  if (g_find_program_in_path("xdotool") == nullptr) GTEST_SKIP() << "xdotool is not installed";
  App app;
  app.start();
  std::string wid = window_of(app.pid);
  ASSERT_FALSE(wid.empty());

  // The fit follows the monitor: 1353.6 × 810 (rounded) on a 1440 × 900 screen.
  GdkMonitor* mon = gdk_display_get_primary_monitor(gdk_display_get_default());
  if (mon == nullptr) mon = gdk_display_get_monitor(gdk_display_get_default(), 0);
  GdkRectangle geo;
  gdk_monitor_get_geometry(mon, &geo);
  auto place = tw::platform::placement_for(
      {geo.x, geo.y, geo.width, geo.height, gdk_monitor_get_scale_factor(mon)});
  int want_w = place ? place->width : 1380, want_h = place ? place->height : 880;
  // Resized windows are centred on their monitor (without a window manager, as placed).
  std::string want_pos =
      place ? "X=" + std::to_string(place->x) + "\nY=" + std::to_string(place->y) : "";
  if (geo.width == 1440 && geo.height == 900) {
    EXPECT_EQ(want_w, 1354);
    EXPECT_EQ(want_h, 810);
  }
  std::string shape;
  ASSERT_TRUE(run_until(
      [&] {
        shape = run_capture({"xdotool", "getwindowgeometry", "--shell", wid});
        return shape.find("WIDTH=" + std::to_string(want_w) +
                          "\nHEIGHT=" + std::to_string(want_h)) != std::string::npos;
      },
      10))
      << shape;
  EXPECT_NE(shape.find(want_pos), std::string::npos) << shape;

  // Focus elsewhere, then launch again: the second run ends with 0 and the first comes forward.
  shell->focus();
  std::string other;
  ASSERT_TRUE(run_until(
      [&] {
        other = run_capture({"xdotool", "getwindowfocus"});
        return other != wid;
      },
      10));
  std::string err;
  EXPECT_EQ(app.second_launch(&err), 0) << err;
  EXPECT_EQ(err, "");
  std::string focused;
  EXPECT_TRUE(run_until(
      [&] {
        focused = run_capture({"xdotool", "getwindowfocus"});
        return focused == wid;
      },
      10))
      << focused << " vs " << wid;
  EXPECT_EQ(kill(app.pid, 0), 0);  // the first is still running
}

// The window's shape as the display server has it: "X=…\nY=…\nWIDTH=…\nHEIGHT=…".
std::string window_shape(const std::string& wid) {
  std::string shape = run_capture({"xdotool", "getwindowgeometry", "--shell", wid});
  auto at = shape.find("X=");
  auto screen = shape.find("\nSCREEN=");
  if (at == std::string::npos || screen == std::string::npos || screen < at) return shape;
  return shape.substr(at, screen - at);
}

// Ends the program with Ctrl+Q and answers its exit status.
int quit_with_ctrl_q(App& app, const std::string& wid) {
  run_capture({"xdotool", "windowfocus", "--sync", wid});
  run_capture({"xdotool", "key", "--clearmodifiers", "ctrl+q"});
  int status = -1;
  bool ended = false;
  run_until([&] { return ended || (ended = waitpid(app.pid, &status, WNOHANG) == app.pid); });
  if (!ended) return -1;
  app.pid = 0;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(Window, TheNextStartPutsTheWindowBackWhereItWasClosed) {
  if (g_find_program_in_path("xdotool") == nullptr) GTEST_SKIP() << "xdotool is not installed";
  App app;
  app.start();
  std::string wid = window_of(app.pid);
  ASSERT_FALSE(wid.empty());
  // Moved and resized as a window manager would; the program learns of it from the display.
  run_capture({"xdotool", "windowsize", "--sync", wid, "1180", "720"});
  run_capture({"xdotool", "windowmove", "--sync", wid, "130", "95"});
  const std::string want = "X=130\nY=95\nWIDTH=1180\nHEIGHT=720";
  std::string shape;
  ASSERT_TRUE(run_until([&] { return (shape = window_shape(wid)) == want; })) << shape;
  ASSERT_EQ(quit_with_ctrl_q(app, wid), 0);

  app.start();
  wid = window_of(app.pid);
  ASSERT_FALSE(wid.empty());
  EXPECT_TRUE(run_until([&] { return (shape = window_shape(wid)) == want; })) << shape;
  // The file keeps the place beside the zoom, with the monitor it was on.
  auto prefs = tw::platform::read_window_prefs(app.home.path / "data" / "com.tarnwick.desktop" /
                                               "window.json");
  ASSERT_TRUE(prefs.bounds.has_value());
  EXPECT_EQ(prefs.bounds->width, 1180);
  EXPECT_FALSE(prefs.bounds->maximized);
  EXPECT_EQ(quit_with_ctrl_q(app, wid), 0);
}

TEST_F(Window, HelpAndVersionAnswerOnStandardOutput) {
  const std::string exe = TW_TARNWICK_EXE;
  int status = -1;
  std::string help = run_capture({exe, "--help"}, &status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(help.find("usage: tarnwick"), std::string::npos) << help;
  EXPECT_NE(help.find("--headless"), std::string::npos) << help;
  EXPECT_EQ(run_capture({exe, "--version"}, &status), std::string("tarnwick ") + TW_CMAKE_VERSION);
  EXPECT_EQ(status, 0);
  // Anything else is a usage error, told on standard error only.
  EXPECT_EQ(run_capture({exe, "--frobnicate"}, &status), "");
  EXPECT_EQ(status, 2);
}

TEST_F(Window, ControlQEndsTheProgramWithSuccess) {
  if (g_find_program_in_path("xdotool") == nullptr) GTEST_SKIP() << "xdotool is not installed";
  App app;
  app.start();
  std::string wid = window_of(app.pid);
  ASSERT_FALSE(wid.empty());
  run_capture({"xdotool", "windowfocus", "--sync", wid});
  run_capture({"xdotool", "key", "--clearmodifiers", "ctrl+q"});
  int status = -1;
  bool ended = false;
  ASSERT_TRUE(
      run_until([&] { return ended || (ended = waitpid(app.pid, &status, WNOHANG) == app.pid); }));
  app.pid = 0;
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(Window, ADataFolderThatCannotBeMadeStopsTheStart) {
  App app;
  std::ofstream(app.home.path / "file") << "not a folder";
  for (auto& e : app.env) {
    if (e.rfind("XDG_DATA_HOME=", 0) == 0)
      e = "XDG_DATA_HOME=" + (app.home.path / "file" / "data").string();
  }
  std::string err;
  EXPECT_NE(app.second_launch(&err), 0);
  EXPECT_NE(err.find("error while running Tarnwick"), std::string::npos) << err;
}

TEST_F(Window, AnUnresolvableDataFolderStopsTheStartEvenWithALockInTheTemporaryFolder) {
  // No home, no data or runtime folder: the start fails with its message instead of taking a
  // lock held in the shared temporary folder for a running instance.
  App app;
  fs::path tmp = app.home.path / "tmp";
  fs::create_directories(tmp);
  auto held = tw::platform::InstanceGuard::acquire(tmp / "com.tarnwick.desktop.sock");
  ASSERT_TRUE(held) << held.error().message();
  std::erase_if(app.env, [](const std::string& e) {
    return e.rfind("HOME=", 0) == 0 || e.rfind("XDG_", 0) == 0 || e.rfind("TMPDIR=", 0) == 0;
  });
  app.env.push_back("TMPDIR=" + tmp.string());
  std::string err;
  EXPECT_NE(app.second_launch(&err), 0);
  EXPECT_NE(err.find("error while running Tarnwick"), std::string::npos) << err;
}

TEST_F(Window, ASecondLaunchLeavesTheRunningStateAlone) {
  // This process plays the running instance with its open pack.
  App app;
  auto guard =
      tw::platform::InstanceGuard::acquire(app.home.path / "run" / "com.tarnwick.desktop.sock");
  ASSERT_TRUE(guard) << guard.error().message();
  ASSERT_EQ((*guard)->role(), tw::platform::InstanceGuard::Role::Primary);
  std::atomic<int> asked{0};
  (*guard)->serve([&] { ++asked; });
  sqlite3* before = nullptr;
  {
    std::lock_guard lock(state->pack_mutex);
    ASSERT_TRUE(state->pack);
    before = state->pack->conn.get();
  }
  std::string err;
  EXPECT_EQ(app.second_launch(&err), 0) << err;
  EXPECT_EQ(asked.load(), 1);
  std::lock_guard lock(state->pack_mutex);
  ASSERT_TRUE(state->pack);
  EXPECT_EQ(state->pack->conn.get(), before);
  EXPECT_EQ(state->pack->year, 2026);
  EXPECT_FALSE(fs::exists(app.home.path / "data"));  // the second run made no data folder
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // No session bus: reveal falls back to opening the folder, and nothing starts a bus.
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  unsetenv("XDG_RUNTIME_DIR");
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "no display: run these tests under xvfb-run\n");
    return 1;
  }
  return RUN_ALL_TESTS();
}

// The frame's own update card against a loopback release host: it appears after the first check,
// reports a failed install on the card, and installs and relaunches on the retry.
TEST_F(Window, TheFrameOffersAnUpdateAndInstallsItFromItsCard) {
  ReleaseFixture rel;
  auto& [keys, host, inst, good, updater] = rel;
  int relaunches = 0;
  tw::platform::ShellHooks hooks;
  hooks.relaunch = [&relaunches]() -> tw::Status {
    ++relaunches;
    return {};
  };
  tw::platform::Shell updating(*ctx, *table, updater.get(), hooks);
  updating.load("index.html");
  auto card_text = [&](const char* selector) {
    auto r =
        page_call(updating.view(), std::string("const e = document.querySelector('.update-card ") +
                                       selector + "'); return e ? e.textContent : null;");
    return r.ok ? r.value : Json(nullptr);
  };
  // The first check runs 8 s after start.
  ASSERT_TRUE(run_until([&] { return card_text("h3").is_string(); }));
  EXPECT_EQ(card_text("h3"), "A new version of Tarnwick is ready");
  EXPECT_EQ(card_text("p"), "Version 0.1.9: Faster maps");
  EXPECT_EQ(card_text(".btn-primary"), "Restart to update");

  ASSERT_TRUE(page_call(updating.view(),
                        "document.querySelector('.update-card .btn-primary').click(); return true;")
                  .ok);
  ASSERT_TRUE(run_until([&] { return card_text(".btn-primary") == "Try again"; }));
  std::string note = card_text("p").get<std::string>();
  EXPECT_EQ(note.rfind("The update didn't finish (", 0), 0u) << note;
  EXPECT_NE(note.find("). You can also download it from tarnwick.app."), std::string::npos) << note;
  EXPECT_EQ(tw::testing::slurp(inst.target), "old build 0.1.8");
  EXPECT_EQ(relaunches, 0);

  host.artefact = good;
  ASSERT_TRUE(page_call(updating.view(),
                        "document.querySelector('.update-card .btn-primary').click(); return true;")
                  .ok);
  ASSERT_TRUE(run_until([&] { return relaunches == 1; }));
  EXPECT_EQ(card_text(".btn-primary"), "Installing…");
  EXPECT_EQ(tw::testing::slurp(inst.target), good);
}
