// The shell interface over HTTP, for pages served by `tarnwick --headless`: commands are POSTed
// to the served IPC path with the run's token; the services that need a window answer as a
// window-less shell can (dialogs are cancelled, no updates, files do not open).
import type { InvokePayload, TarnwickShell } from '../shell';
import { APP_VERSION } from './config';

export type HttpFetch = (url: string, init: RequestInit) => Promise<Response>;

/** The error text of a failed command response: a JSON string body, else the body itself. */
async function errorText(res: Response, cmd: string): Promise<string> {
  let body = '';
  try {
    body = await res.text();
  } catch {
    // fall through to the status text
  }
  try {
    const parsed: unknown = JSON.parse(body);
    if (typeof parsed === 'string') return parsed;
  } catch {
    // not JSON
  }
  return body.trim() || `Command ${cmd} failed (HTTP ${res.status})`;
}

/**
 * The shell for a page served in headless mode. `base` is the IPC path the page was given
 * (same origin only), `token` the run's token.
 */
export function httpShell(base: string, token: string, fetchImpl: HttpFetch = (u, i) => fetch(u, i)): TarnwickShell {
  const prefix = base.endsWith('/') ? base : base + '/';
  return {
    async invoke(cmd: string, args: InvokePayload = {}, headers: Record<string, string> = {}): Promise<unknown> {
      const raw = args instanceof Uint8Array;
      const init: RequestInit = {
        method: 'POST',
        headers: {
          ...headers,
          'Content-Type': raw ? 'application/octet-stream' : 'application/json',
          'x-tarnwick-token': token,
        },
        body: raw ? (args as Uint8Array<ArrayBuffer>) : JSON.stringify(args),
        credentials: 'same-origin',
        cache: 'no-store',
      };
      let res: Response;
      try {
        res = await fetchImpl(prefix + encodeURIComponent(cmd), init);
      } catch (e) {
        throw e instanceof Error ? e.message : String(e);
      }
      if (!res.ok) throw await errorText(res, cmd);
      const type = res.headers.get('Content-Type') ?? '';
      if (type.startsWith('application/json')) {
        const text = await res.text();
        return text === '' ? null : JSON.parse(text);
      }
      return new Uint8Array(await res.arrayBuffer());
    },
    dialog: {
      save: async () => null,
      open: async () => null,
    },
    opener: {
      async openUrl(url: string) {
        window.open(url, '_blank', 'noopener');
      },
      openPath: () => Promise.reject('Files open in the desktop app'),
    },
    process: {
      async relaunch() {
        location.reload();
      },
    },
    app: {
      getVersion: async () => APP_VERSION,
    },
    updater: {
      check: async () => null,
    },
  };
}
