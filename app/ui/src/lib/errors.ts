// Failures as the interface handles them. The desktop shell and the headless shell reject with
// an `Error` whose message is the command's error text and whose `code` names the kind of
// failure when the reply gives one (their contract with the page); the wrappers above them turn
// every other failure into an `Error` too, views show a failure through `errorText` and tell
// kinds apart by `errorCode`, never by the text.

/** A failure of a shell call: the error text, and the reply's error code when it has one. */
export type ShellError = Error & { code?: string };

/** The shells' rejection: an `Error` with the text as its message and the code, if any. */
export function shellError(text: string, code?: string | null): ShellError {
  const error = new Error(text);
  return code ? Object.assign(error, { code }) : error;
}

/** The code of a failure (`no_pack`, `not_found`, `invalid_args` …); undefined without one. */
export function errorCode(error: unknown): string | undefined {
  if (typeof error !== 'object' || error === null || !('code' in error)) return undefined;
  return typeof error.code === 'string' ? error.code : undefined;
}

/** The text of a failure: an Error's message, a string as it stands, an object's `message`. */
export function errorText(error: unknown): string {
  if (typeof error === 'string') return error;
  if (error instanceof Error) return error.message;
  if (error === null || error === undefined) return '';
  if (typeof error === 'object' && 'message' in error) return errorText(error.message);
  if (typeof error === 'number' || typeof error === 'boolean' || typeof error === 'bigint')
    return String(error);
  try {
    return JSON.stringify(error) ?? typeof error;
  } catch {
    return typeof error;
  }
}

/** The failure as an `Error`: an Error passes through, anything else becomes one with its text. */
export function toError(error: unknown): Error {
  return error instanceof Error ? error : new Error(errorText(error));
}
