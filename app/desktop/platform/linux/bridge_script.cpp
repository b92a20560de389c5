// The script the window injects into the application's own pages before any of their scripts.
#include "bridge_script.hpp"

#include <nlohmann/json.hpp>

namespace tw::platform {

namespace {

// The service's address goes in where the script names API_BASE, as a JSON string literal.
constexpr std::string_view kApiMarker = "API_BASE";
// The GL renderer's name goes in where the script names RENDERER_NAME: a JSON string literal,
// or null when the shell has none.
constexpr std::string_view kRendererMarker = "RENDERER_NAME";

constexpr std::string_view kScript = R"JS(
/*
 * window.__TARNWICK__: the desktop shell's page-side interface (its TypeScript type is
 * TarnwickShell in app/ui/src/shell.ts). Present only in the desktop window and only on the
 * application's own origin (tarnwick://localhost); the page's bridge detects the desktop by
 * its presence. Every method answers a Promise; a failure rejects with an Error whose message
 * is the error text and whose code is the reply's error code (x-tarnwick-error-code: "no_pack",
 * "not_found", "invalid_args"), undefined when the reply has none.
 *
 *   invoke(cmd, payload?, options?) -> Promise<any>
 *     cmd      a command of the native table ("library_status", "open_pack", ...)
 *     payload  an object of camelCase arguments (sent as JSON), or a Uint8Array / ArrayBuffer
 *              sent as the raw request body (save_bytes, encode_aac)
 *     options  { headers?: Record<string, string> } (a plain header object is accepted too);
 *              save_bytes reads its percent-encoded target path from "x-path"
 *     resolves with the JSON result, or a Uint8Array for raw results (encode_aac)
 *   api: string                               the Tarnwick service's address (no trailing
 *                                              slash); the page appends "/api/v1"
 *   glRenderer?: string                        the GL renderer this machine draws with, as the
 *                                              shell's own OpenGL ES context names it; absent
 *                                              when the shell could not make one (WebKitGTK
 *                                              shows pages a masked name)
 *   app.getVersion() -> Promise<string>
 *   dialog.open({ title?, filters?: [{ name, extensions: string[] }], multiple?, directory?,
 *                 defaultPath? }) -> Promise<string | string[] | null>
 *   dialog.save({ title?, filters?, defaultPath? }) -> Promise<string | null>
 *   dialog.message(message, { title?, kind?: "info" | "warning" | "error" }?) -> Promise<null>
 *   opener.openUrl(url) -> Promise<null>         mailto:, tel:, http: and https: only
 *   opener.openPath(path) -> Promise<null>       files under the data directory's guides/
 *   opener.revealItemInDir(path) -> Promise<null>
 *   process.relaunch() -> Promise<never>         restarts the application
 *   updater.check() -> Promise<null | { version, currentVersion, date, body,
 *                                       downloadAndInstall(onEvent?) -> Promise<void> }>
 *     date and body (the release notes) are null when the manifest has none; onEvent receives
 *     { event: "Started", data: { contentLength } } (0 when unknown), then
 *     { event: "Progress", data: { chunkLength } } per chunk, then { event: "Finished" } once
 *     the download is complete; the promise settles after the signature check and install.
 */
(() => {
  'use strict';
  if (window.__TARNWICK__ !== undefined) return;
  if (location.protocol !== 'tarnwick:' || location.host !== 'localhost') return;

  const isBytes = (v) => v instanceof ArrayBuffer || ArrayBuffer.isView(v);
  const failure = (text, code) => (code ? Object.assign(new Error(text), { code }) : new Error(text));

  async function call(name, payload, options) {
    const headers = {};
    let extra = options;
    if (options && typeof options === 'object' && options.headers && typeof options.headers === 'object') {
      extra = options.headers;
    }
    let body;
    if (isBytes(payload)) {
      body = payload;
      headers['Content-Type'] = 'application/octet-stream';
    } else {
      body = JSON.stringify(payload === undefined || payload === null ? {} : payload);
      headers['Content-Type'] = 'application/json';
    }
    if (extra && typeof extra === 'object') {
      for (const [k, v] of Object.entries(extra)) {
        if (k.toLowerCase() !== 'content-type' || isBytes(payload)) headers[k] = String(v);
      }
    }
    let res;
    try {
      res = await fetch('ipc://localhost/' + encodeURIComponent(name), {
        method: 'POST', body, headers, cache: 'no-store',
      });
    } catch (e) {
      throw failure(String(e && e.message ? e.message : e));
    }
    const type = res.headers.get('Content-Type') || '';
    if (res.ok) {
      if (type.startsWith('application/json')) return res.json();
      return new Uint8Array(await res.arrayBuffer());
    }
    let text;
    try {
      text = await res.json();
    } catch (_) {
      text = 'Request failed (' + res.status + ')';
    }
    throw failure(typeof text === 'string' ? text : JSON.stringify(text),
                  res.headers.get('x-tarnwick-error-code'));
  }

  const shell = (service, args) => call('shell:' + service, args || {});
  const listeners = new Map();
  let nextChannel = 1;

  const install = async (onEvent) => {
    const channel = nextChannel++;
    if (typeof onEvent === 'function') listeners.set(channel, onEvent);
    try {
      await shell('updater.install', { channel });
    } finally {
      listeners.delete(channel);
    }
  };

  const api = {
    api: API_BASE,
    invoke: (cmd, payload, options) => call(String(cmd), payload, options),
    app: Object.freeze({
      getVersion: () => shell('version'),
    }),
    dialog: Object.freeze({
      open: (options) => shell('dialog.open', options),
      save: (options) => shell('dialog.save', options),
      message: (message, options) => shell('dialog.message', Object.assign({}, options, { message: String(message) })),
    }),
    opener: Object.freeze({
      openUrl: (url) => shell('opener.openUrl', { url: String(url) }),
      openPath: (path) => shell('opener.openPath', { path: String(path) }),
      revealItemInDir: (path) => shell('opener.reveal', { path: String(path) }),
    }),
    process: Object.freeze({
      relaunch: () => shell('process.relaunch'),
    }),
    updater: Object.freeze({
      check: async () => {
        const found = await shell('updater.check');
        if (!found) return null;
        return Object.freeze({
          version: found.version,
          currentVersion: found.currentVersion,
          date: found.date || null,
          body: found.notes || null,
          downloadAndInstall: install,
        });
      },
    }),
  };
  const glRenderer = RENDERER_NAME;
  if (typeof glRenderer === 'string') api.glRenderer = glRenderer;
  // The shell delivers progress events through this entry.
  Object.defineProperty(api, '__event', {
    value: (channel, event) => {
      const fn = listeners.get(channel);
      if (fn) {
        try { fn(event); } catch (e) { console.error(e); }
      }
    },
  });
  Object.defineProperty(window, '__TARNWICK__', {
    value: Object.freeze(api), writable: false, configurable: false, enumerable: false,
  });
})();
)JS";

}  // namespace

namespace {

// Puts `value` as a JavaScript literal where the script names `marker` (once). dump() escapes
// quotes, backslashes and control characters (and replaces invalid UTF-8): a text stays one
// string literal.
void put_literal(std::string& script, std::string_view marker, const nlohmann::json& value) {
  // The search takes the first occurrence and knows nothing of JavaScript, so a marker word in a
  // comment or a longer identifier ahead of the intended place would be replaced instead. The
  // marker has to be present: without it find() gives npos, and replace() at that position throws
  // std::out_of_range rather than returning the script unchanged.
  auto at = script.find(marker);
  script.replace(at, marker.size(),
                 value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace

// Builds the script from the fixed template by two textual substitutions, the address first and
// the renderer second. Neither value is checked here: an empty address becomes an empty string
// literal, and a trailing slash stays, although the script's contract promises the page an address
// without one.
std::string bridge_script(std::string_view api_base,
                          const std::optional<std::string>& gl_renderer) {
  // The template is a read-only view shared by all calls, so each call edits a copy of its own,
  // which starts with both markers still in place.
  std::string out(kScript);
  // This goes first because api: API_BASE stands before the renderer's marker in the template. The
  // next search also runs over the text inserted here, so an address containing RENDERER_NAME
  // would be hit in place of the real marker. The renderer's text goes in last and is not searched
  // again, so it may contain anything.
  put_literal(out, kApiMarker, std::string(api_base));
  // Both arms are spelled out as json so that the conditional has a single type. Without a
  // renderer the script reads const glRenderer = null, its typeof test fails, and the api object
  // gets no glRenderer property at all, which is how the page tells that the name is unknown. An
  // empty but present name would still be a string and would be set as "".
  put_literal(out, kRendererMarker,
              gl_renderer ? nlohmann::json(*gl_renderer) : nlohmann::json(nullptr));
  return out;
}

}  // namespace tw::platform
