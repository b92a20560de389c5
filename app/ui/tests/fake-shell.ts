// A shell object for page tests: every service a stub, commands answered by the test.
import { vi } from 'vitest';
import { shellError } from '../src/lib/errors';
import type { TarnwickShell } from '../src/shell';

export type Invoke = (cmd: string, args: Record<string, unknown>) => Promise<unknown>;
export type Handler = (args: Record<string, unknown>) => unknown;

/** The shell with `invoke` as given; `parts` replace whole services (dialogs, opener …). */
export function fakeShell(invoke: Invoke, parts: Partial<TarnwickShell> = {}): TarnwickShell {
  return {
    invoke: vi.fn(invoke),
    dialog: { save: vi.fn(), open: vi.fn() },
    opener: { openUrl: vi.fn(), openPath: vi.fn() },
    process: { relaunch: vi.fn() },
    app: { getVersion: vi.fn() },
    updater: { check: vi.fn() },
    ...parts,
  };
}

/** A command's failure as the shells give it: an `Error` of the text, with the reply's code. */
export function rejectWith(text: string, code?: string): Promise<never> {
  return Promise.reject(shellError(text, code));
}

/** Answers each command from its handler and records the call; an unknown command fails. */
export function handlerInvoke(
  handlers: Record<string, Handler>,
  calls: Array<[string, Record<string, unknown>]>,
): Invoke {
  return (cmd, args = {}) => {
    calls.push([cmd, args]);
    const h = handlers[cmd];
    if (!h) return rejectWith(`unexpected command ${cmd}`);
    try {
      return Promise.resolve(h(args));
    } catch (e) {
      return Promise.reject(e);
    }
  };
}
