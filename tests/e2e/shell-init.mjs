// A shell object for end-to-end pages, installed by an init script (test code only): commands go
// to the headless app's IPC path from the page's meta tags, and the save and open dialogs answer
// the paths the test queued in `window.__e2e` (null, a cancel, once the queue is empty). Opened
// files are recorded instead of opened.

/** Runs in the page before its scripts. */
export function installTestShell(queued) {
  const meta = (name) =>
    document.querySelector(`meta[name="${name}"]`)?.getAttribute('content') ?? null;
  const state = {
    saves: [...(queued?.saves ?? [])],
    opens: [...(queued?.opens ?? [])],
    saveAsked: [],
    openAsked: [],
    opened: [],
  };
  window.__e2e = state;
  window.__TARNWICK__ = {
    async invoke(cmd, args = {}) {
      const base = meta('tarnwick-ipc') ?? '/ipc/';
      const token = meta('tarnwick-token');
      const res = await fetch((base.endsWith('/') ? base : base + '/') + encodeURIComponent(cmd), {
        method: 'POST',
        headers: {
          'Content-Type': 'application/json',
          ...(token ? { 'x-tarnwick-token': token } : {}),
        },
        body: JSON.stringify(args),
        credentials: 'same-origin',
        cache: 'no-store',
      });
      const text = await res.text();
      if (!res.ok) {
        let error = text.trim() || `HTTP ${res.status}`;
        try {
          const parsed = JSON.parse(text);
          if (typeof parsed === 'string') error = parsed;
        } catch {
          // not JSON: the body is the text
        }
        // As the app's shells do: an Error of the text, with the reply's error code.
        const code = res.headers.get('x-tarnwick-error-code');
        throw code ? Object.assign(new Error(error), { code }) : new Error(error);
      }
      return text === '' ? null : JSON.parse(text);
    },
    dialog: {
      async save(options) {
        state.saveAsked.push(options);
        return state.saves.shift() ?? null;
      },
      async open(options) {
        state.openAsked.push(options);
        return state.opens.shift() ?? null;
      },
    },
    opener: {
      openUrl: async () => null,
      async openPath(path) {
        state.opened.push(path);
        return null;
      },
    },
    process: { relaunch: async () => location.reload() },
    app: { getVersion: async () => '0.0.0' },
    updater: { check: async () => null },
  };
}
