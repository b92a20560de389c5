// One command list: every native command the page names is registered in the native command
// table, and every registered command is called by the page, apart from the names listed below.
// The page side is read from the TypeScript syntax trees of src/ (calls of `nativeOrFallback` and
// of a shell's `invoke`), the native side from the `table.add("name", ...)` registrations in
// app/desktop/src/*_commands.cpp.
import { readdirSync, readFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import ts from 'typescript';
import { describe, expect, it } from 'vitest';

const UI = join(import.meta.dirname, '..');
const SRC = join(UI, 'src');
const NATIVE_SRC = join(UI, '../desktop/src');

/** Commands the page calls that the native table does not register yet. */
const STILL_TO_BUILD: string[] = [];

/** Registered commands no page code calls, each with its reason. */
const NATIVE_ONLY: Record<string, string> = {
  // The guides read the stages from the pack themselves; no view lists them yet.
  kvth_stages: 'no view lists the stages',
  // A raw-body command for recorded audio; no view records yet.
  encode_aac: 'no view records audio',
};

/** The functions whose first argument names a native command. */
const CALLS = new Set(['nativeOrFallback', 'invoke']);

interface CallSite {
  /** The command name, or null when the first argument is not a string literal. */
  name: string | null;
  /** file:line, for the failure message. */
  where: string;
}

function pageSources(): string[] {
  return readdirSync(SRC, { recursive: true, withFileTypes: true })
    .filter((e) => e.isFile() && e.name.endsWith('.ts') && !e.name.endsWith('.test.ts'))
    .map((e) => join(e.parentPath, e.name));
}

function calleeName(call: ts.CallExpression): string | null {
  const callee = call.expression;
  if (ts.isIdentifier(callee)) return callee.text;
  if (ts.isPropertyAccessExpression(callee)) return callee.name.text;
  return null;
}

/** Every call of `nativeOrFallback(...)` or `<shell>.invoke(...)` in one source text. */
function commandCalls(file: string, text: string): CallSite[] {
  const source = ts.createSourceFile(file, text, ts.ScriptTarget.Latest, true);
  const found: CallSite[] = [];
  const visit = (node: ts.Node): void => {
    if (ts.isCallExpression(node)) {
      const callee = calleeName(node);
      const first = node.arguments[0];
      if (callee !== null && CALLS.has(callee) && first !== undefined) {
        const line = source.getLineAndCharacterOfPosition(node.getStart()).line + 1;
        found.push({
          name: ts.isStringLiteralLike(first) ? first.text : null,
          where: `${relative(UI, file)}:${line}`,
        });
      }
    }
    ts.forEachChild(node, visit);
  };
  visit(source);
  return found;
}

/** The names registered with `table.add("name", ...)` in one native source text. */
function registrations(text: string): string[] {
  return Array.from(text.matchAll(/\btable\.add\(\s*"([^"]+)"/g), (m) => m[1]);
}

let parsed: CallSite[] | undefined;

/** The command calls of every page source (parsed once for the whole file). */
function pageCalls(): CallSite[] {
  parsed ??= pageSources().flatMap((file) => {
    const text = readFileSync(file, 'utf8');
    // Only a file that spells one of the names can call it: the others need no parse.
    return Array.from(CALLS).some((name) => text.includes(name)) ? commandCalls(file, text) : [];
  });
  return parsed;
}

function nativeCommands(): Set<string> {
  const files = readdirSync(NATIVE_SRC).filter((f) => f.endsWith('_commands.cpp'));
  return new Set(files.flatMap((f) => registrations(readFileSync(join(NATIVE_SRC, f), 'utf8'))));
}

const sorted = (names: Iterable<string>): string[] => Array.from(new Set(names)).sort();

describe('one command list', () => {
  it('reads the names from both kinds of source', () => {
    const page = `
      const a = nativeOrFallback<unknown>('pack_notes', undefined, () => x);
      shell.invoke(
        'save_bytes', bytes, {});
      nativeOrFallback(command, args, fallback);
      other('not_a_command');`;
    expect(commandCalls('x.ts', page)).toEqual([
      { name: 'pack_notes', where: expect.stringMatching(/x\.ts:2$/) as unknown },
      { name: 'save_bytes', where: expect.stringMatching(/x\.ts:3$/) as unknown },
      { name: null, where: expect.stringMatching(/x\.ts:5$/) as unknown },
    ]);
    const cpp = `
      table.add("list_states", Runs::Dispatch, plain(county::list_states));
      table.add(
          "export_plan", Runs::Task, [](AppState& state, const Request& req) {
      commands_.add("not_registered_here");`;
    expect(registrations(cpp)).toEqual(['list_states', 'export_plan']);
  });

  it('names every command by a string literal, except inside the generic wrapper', () => {
    const unnamed = pageCalls()
      .filter((c) => c.name === null)
      .map((c) => c.where.replace(/:\d+$/, ''));
    // nativeOrFallback passes its caller's name on; everywhere else a name is written out, so
    // that this test sees it.
    expect(unnamed).toEqual(['src/lib/bridge.ts']);
  });

  it('the page calls only registered commands, apart from those still to be built', () => {
    const native = nativeCommands();
    const calls = pageCalls().filter((c) => c.name !== null);
    const unknown = calls.filter((c) => !native.has(c.name!));
    expect(sorted(unknown.map((c) => c.name!))).toEqual(sorted(STILL_TO_BUILD));
  });

  it('every registered command is called by the page, apart from the native-only list', () => {
    const called = new Set(pageCalls().map((c) => c.name));
    const uncalled = Array.from(nativeCommands()).filter((name) => !called.has(name));
    expect(sorted(uncalled)).toEqual(sorted(Object.keys(NATIVE_ONLY)));
  });

  it('finds the registrations of every command file', () => {
    // A command file whose registrations stopped matching would shrink the native side
    // silently; each of them registers at least one command.
    for (const f of readdirSync(NATIVE_SRC).filter((n) => n.endsWith('_commands.cpp'))) {
      expect(registrations(readFileSync(join(NATIVE_SRC, f), 'utf8')), f).not.toEqual([]);
    }
  });
});
