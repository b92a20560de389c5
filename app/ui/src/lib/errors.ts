// Failures as the interface handles them. The desktop shell and the headless shell reject with
// the error text as a plain string (their contract with the page); the wrappers above them turn
// every failure into an `Error`, and views show a failure through `errorText`.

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
