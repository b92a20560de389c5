// The shell interface over HTTP, for pages served by `tarnwick --headless`: commands are POSTed
// to the served IPC path with the run's token; the services that need a window answer as a
// window-less shell can (dialogs are cancelled, no updates, files do not open).
import type { InvokeOptions, InvokePayload, TarnwickShell } from '../shell';
import { APP_VERSION } from './config';
import { errorText as errorTextOf, shellError } from './errors';

export type HttpFetch = (url: string, init: RequestInit) => Promise<Response>;

/** The reply header that names a failed command's kind of failure (`no_pack` …). */
const ERROR_CODE_HEADER = 'x-tarnwick-error-code';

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

/** Caller headers of a raw-body command: a plain object or {headers}. */
function headerObject(options: InvokeOptions | undefined): Record<string, string> {
  if (!options || typeof options !== 'object') return {};
  const inner = (options as { headers?: unknown }).headers;
  const source =
    inner && typeof inner === 'object'
      ? (inner as Record<string, unknown>)
      : (options as Record<string, unknown>);
  const out: Record<string, string> = {};
  for (const [k, v] of Object.entries(source)) {
    // The token and the body's type are the bridge's own.
    if (/^(x-tarnwick-token|content-type)$/i.test(k)) continue;
    out[k] = String(v);
  }
  return out;
}

/**
 * The shell for a page served in headless mode. `base` is the IPC path the page was given
 * (same origin only), `token` the run's token.
 */
export function httpShell(
  base: string,
  token: string,
  fetchImpl: HttpFetch = (u, i) => fetch(u, i),
): TarnwickShell {
  const prefix = base.endsWith('/') ? base : base + '/';
  return {
    async invoke(
      cmd: string,
      args: InvokePayload = {},
      options: InvokeOptions = {},
    ): Promise<unknown> {
      const raw = args instanceof ArrayBuffer || ArrayBuffer.isView(args);
      const init: RequestInit = {
        method: 'POST',
        headers: {
          ...headerObject(options),
          'Content-Type': raw ? 'application/octet-stream' : 'application/json',
          'x-tarnwick-token': token,
        },
        body: raw ? (args as BodyInit) : JSON.stringify(args ?? {}),
        credentials: 'same-origin',
        cache: 'no-store',
      };
      let res: Response;
      try {
        res = await fetchImpl(prefix + encodeURIComponent(cmd), init);
      } catch (e) {
        throw shellError(errorTextOf(e));
      }
      if (!res.ok) throw shellError(await errorText(res, cmd), res.headers.get(ERROR_CODE_HEADER));
      const type = res.headers.get('Content-Type') ?? '';
      if (type.startsWith('application/json')) {
        const text = await res.text();
        return text === '' ? null : JSON.parse(text);
      }
      return new Uint8Array(await res.arrayBuffer());
    },
    // No window: a dialog is as good as cancelled.
    dialog: {
      open: () => Promise.resolve(null),
      save: () => Promise.resolve(null),
    },
    opener: {
      openUrl(url: string) {
        window.open(url, '_blank', 'noopener');
        return Promise.resolve(null);
      },
      openPath: () => Promise.reject(shellError('Files open in the desktop app')),
    },
    process: {
      relaunch() {
        location.reload();
        return Promise.resolve();
      },
    },
    app: {
      getVersion: () => Promise.resolve(APP_VERSION),
    },
    // Headless runs are never updated in place.
    updater: {
      check: () => Promise.resolve(null),
    },
  };
}
