// The page-to-native interface. Inside the desktop window the shell injects an object of this
// shape as `window.__TARNWICK__` before any page script runs; the bridge (lib/bridge.ts) is its
// only reader. In headless mode the bridge builds the same shape over HTTP (lib/shell-http.ts).
// Every method answers a promise; a failure rejects with an `Error` whose message is the error
// text and whose `code` is the reply's error code, if any (`ShellError` in lib/errors.ts).

/** A JSON arguments object (camelCase keys) or, for the raw-body commands, the bytes themselves. */
export type InvokePayload = Record<string, unknown> | Uint8Array | ArrayBuffer;

/** Request headers of a raw-body command ("x-path" for save_bytes), plain or as {headers}. */
export type InvokeOptions = Record<string, string> | { headers?: Record<string, string> };

/** One file-type filter of a dialog: a label and extensions without the dot ("pdf"). */
export interface DialogFilter {
  name: string;
  extensions: string[];
}

export interface SaveDialogOptions {
  title?: string;
  /** Suggested file name or path. */
  defaultPath?: string;
  filters?: DialogFilter[];
}

export interface OpenDialogOptions extends SaveDialogOptions {
  multiple?: boolean;
  directory?: boolean;
}

export interface MessageDialogOptions {
  title?: string;
  kind?: 'info' | 'warning' | 'error';
}

/** Progress of an update download: its total size first (null or 0 when unknown), each chunk, the end. */
export type UpdateDownloadEvent =
  | { event: 'Started'; data: { contentLength: number | null } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: 'Finished' };

/** An update the release manifest offers. */
export interface UpdateOffer {
  version: string;
  /** Publication date as the manifest gives it, if any. */
  date: string | null;
  /** Release notes, if any. */
  body: string | null;
  /** Downloads, verifies the signature and installs; rejects with the error text. */
  downloadAndInstall(onEvent?: (event: UpdateDownloadEvent) => void): Promise<void>;
}

export interface TarnwickShell {
  /** The address of the Tarnwick service this run talks to (no trailing slash). */
  readonly api?: string;
  /**
   * The GL renderer the window draws with, as the shell's own GL reports it. WebKitGTK shows
   * pages a masked name ("Apple GPU"), so a software-rendered window needs this to be told apart.
   */
  readonly glRenderer?: string;
  /**
   * Runs a native command. Resolves with its JSON result (raw bytes as a Uint8Array for a command
   * that answers bytes); rejects with an `Error` of the command's error text and error code.
   * Raw-body commands take the bytes as payload and their request headers in the options.
   */
  invoke(cmd: string, args?: InvokePayload, options?: InvokeOptions): Promise<unknown>;
  dialog: {
    /** The chosen path, or null when the user cancels. */
    save(options: SaveDialogOptions): Promise<string | null>;
    /** The chosen path(s), or null when the user cancels. */
    open(options: OpenDialogOptions): Promise<string | string[] | null>;
    /** A message box (the page's own toasts and modals serve the views). */
    message?(message: string, options?: MessageDialogOptions): Promise<unknown>;
  };
  opener: {
    /** Opens a mailto:, tel:, http: or https: URL with the system; anything else is refused. */
    openUrl(url: string): Promise<unknown>;
    /** Opens a file with its default application (the shell enforces its allowed folders). */
    openPath(path: string): Promise<unknown>;
    /** Shows a file in its folder. */
    revealItemInDir?(path: string): Promise<unknown>;
  };
  process: {
    /** Ends this process and starts the application again. */
    relaunch(): Promise<void>;
  };
  app: {
    getVersion(): Promise<string>;
  };
  updater: {
    /** The offered update, or null when the running version is current. */
    check(): Promise<UpdateOffer | null>;
  };
}

declare global {
  interface Window {
    __TARNWICK__?: TarnwickShell;
  }
}
