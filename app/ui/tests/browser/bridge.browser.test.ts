// The toolkit and bridge in headless Chromium: against the browser preview (sample files) and
// against `tarnwick --headless` (the real command table over HTTP).
import { spawn, type ChildProcess } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import {
  bundleHarness,
  CHROMIUM,
  type HarnessBundle,
  HOOK_MS,
  launch,
  openHarness,
  repoRoot,
  servePublic,
} from './support';

const TARNWICK = process.env.TARNWICK_BIN ?? join(repoRoot, 'build/bin/tarnwick');

type Tw = typeof import('../../src/lib/index');
declare global {
  interface Window {
    tw: Tw;
  }
}

/** Runs a bridge call in the page; answers {ok, value} or {ok: false, error} (the rejection's message). */
function settle(page: Page, call: string, arg?: unknown) {
  return page.evaluate(
    async ([name, a]) => {
      const fn = (window.tw as unknown as Record<string, (x?: unknown) => Promise<unknown>>)[name];
      try {
        return { ok: true, value: await fn(a) };
      } catch (e) {
        // The wrappers reject with Errors; anything else shows up as a mismatch.
        return {
          ok: false,
          error: e instanceof Error ? e.message : 'not an Error: ' + JSON.stringify(e),
        };
      }
    },
    [call, arg] as const,
  );
}

let bundle: HarnessBundle = { js: '', css: '' };
let browser: Browser | null = null;

beforeAll(async () => {
  if (!existsSync(CHROMIUM)) return;
  bundle = await bundleHarness();
  browser = await launch();
}, HOOK_MS);

afterAll(async () => {
  await browser?.close();
});

describe.skipIf(!existsSync(CHROMIUM))('in a browser, with the preview', () => {
  const ORIGIN = 'http://preview.test';
  let page: Page;
  const sampleHits = new Map<string, number>();

  beforeAll(async () => {
    page = await openHarness(await browser!.newContext(), ORIGIN, bundle, {
      extra: (route, path) => {
        const m = /^\/sample\/([a-z]+\.json)$/.exec(path);
        if (!m) return undefined;
        const served = servePublic(route, path, 'application/json');
        if (served) sampleHits.set(m[1], (sampleHits.get(m[1]) ?? 0) + 1);
        return served;
      },
    });
  }, HOOK_MS);

  it('is a browser page', async () => {
    expect(await page.evaluate(() => [window.tw.isDesktop, window.tw.isBrowser])).toEqual([
      false,
      true,
    ]);
  });

  it('answers the preview library status', async () => {
    expect(await settle(page, 'libraryStatus')).toEqual({
      ok: true,
      value: {
        active_year: null,
        free: false,
        packs: [
          { installed: false, pack_id: 'us-2026', year: 2026 },
          { installed: false, pack_id: 'us-2025', year: 2025 },
        ],
        server: 'https://tarnwick.app',
      },
    });
  });

  it('answers from the sample files, each fetched once', async () => {
    const hits = (await settle(page, 'searchPlaces', 'tn')) as {
      ok: boolean;
      value: Array<{ kind: string; id: string }>;
    };
    expect(hits.value[0]).toMatchObject({ kind: 'state', id: 'TN' });
    expect(await settle(page, 'getCounty', '99999')).toEqual({
      ok: false,
      error: 'County 99999 is not in this pack',
    });
    const sevier = (await settle(page, 'getCounty', '47155')) as {
      value: { full_name: string; rank: unknown };
    };
    expect(sevier.value.full_name).toBe('Sevier County');
    await settle(page, 'countyMetrics', 'population');
    expect(sampleHits.get('counties.json')).toBe(1);
    expect(sampleHits.get('states.json')).toBe(1);
  });

  it('refuses what needs the desktop app', async () => {
    expect(await settle(page, 'exportPlan')).toEqual({
      ok: false,
      error: 'PDF export runs in the Tarnwick app.',
    });
    expect(await settle(page, 'openFile', '/tmp/x.pdf')).toEqual({
      ok: false,
      error: 'Files open in the desktop app',
    });
  });

  it('runs the toolkit in a real page', async () => {
    const result = await page.evaluate(async () => {
      const { modal, toast, el, accentText } = window.tw;
      const closed: string[] = [];
      modal(el('button', null, 'OK'), { onClose: () => closed.push('a') });
      modal('second', { onClose: () => closed.push('b') });
      document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
      toast('<i>hi</i>', 'ok');
      await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
      return {
        closed,
        toastText: document.querySelector('.toast')?.textContent,
        toastIn: document.querySelector('.toast')?.classList.contains('in'),
        accent: accentText('Join *Tarnwick.*').innerHTML,
      };
    });
    expect(result).toEqual({
      closed: ['a', 'b'],
      toastText: '<i>hi</i>',
      toastIn: true,
      accent: 'Join <em class="accent">Tarnwick.</em>',
    });
  });

  it.each([
    [
      'no-preference',
      { name: 'tw-spin', duration: '2.4s', timing: 'ease-in-out', count: 'infinite' },
    ],
    ['reduce', { name: 'none' }],
  ] as const)('turns the loading mark with motion preference %s', async (reducedMotion, want) => {
    await page.emulateMedia({ reducedMotion });
    const got = await page.evaluate(() => {
      const box = window.tw.loadingIndicator();
      document.body.appendChild(box);
      const cs = getComputedStyle(box.querySelector('.tw-spin')!);
      const out = {
        name: cs.animationName,
        duration: cs.animationDuration,
        timing: cs.animationTimingFunction,
        count: cs.animationIterationCount,
      };
      box.remove();
      return out;
    });
    expect(got).toMatchObject(want);
  });
});

describe.skipIf(!existsSync(CHROMIUM) || !existsSync(TARNWICK))(
  'in a page served by tarnwick --headless',
  () => {
    const token = randomBytes(12).toString('hex');
    const dataDir = mkdtempSync(join(tmpdir(), 'tw-bridge-'));
    let child: ChildProcess | null = null;
    let origin = '';
    let page: Page;

    async function direct(
      cmd: string,
      args: unknown,
    ): Promise<{ ok: boolean; value?: unknown; error?: string }> {
      const res = await fetch(`${origin}/ipc/${cmd}`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', 'x-tarnwick-token': token },
        body: JSON.stringify(args),
      });
      const body: unknown = await res.json();
      // A failed command answers its error text as a JSON string.
      return res.ok ? { ok: true, value: body } : { ok: false, error: body as string };
    }

    beforeAll(async () => {
      child = spawn(TARNWICK, ['--headless', '--port', '0'], {
        // A home of its own: nothing the app writes lands in the real one.
        env: {
          ...process.env,
          TARNWICK_TOKEN: token,
          HOME: dataDir,
          XDG_CONFIG_HOME: join(dataDir, '.config'),
          XDG_CACHE_HOME: join(dataDir, '.cache'),
          XDG_DATA_HOME: dataDir,
        },
        stdio: ['ignore', 'pipe', 'pipe'],
      });
      const lines = createInterface({ input: child.stdout! });
      origin = await new Promise<string>((ok, fail) => {
        child!.once('exit', (code) => fail(new Error(`tarnwick exited with ${code}`)));
        lines.once('line', (line) => {
          const m = /^listening on (http:\/\/127\.0\.0\.1:\d+)\/$/.exec(line);
          if (m) ok(m[1]);
          else fail(new Error('unexpected first line: ' + line));
        });
      });

      // The served entry page (for a request that shows the run's token) names the IPC path and
      // the token; the harness page carries the same tags on the same origin.
      const index = await (
        await fetch(origin + '/', { headers: { 'x-tarnwick-token': token } })
      ).text();
      const metas = index.match(/<meta name="tarnwick-(?:ipc|token)" content="[^"]*">/g) ?? [];
      expect(metas).toEqual([
        '<meta name="tarnwick-ipc" content="/ipc/">',
        `<meta name="tarnwick-token" content="${token}">`,
      ]);
      page = await openHarness(await browser!.newContext(), origin, bundle, {
        head: metas.join(''),
        passOn: true,
      });
    }, HOOK_MS);

    afterAll(() => {
      if (child && child.exitCode === null) child.kill('SIGTERM');
      rmSync(dataDir, { recursive: true, force: true });
    });

    it('counts as desktop', async () => {
      expect(await page.evaluate(() => [window.tw.isDesktop, window.tw.isBrowser])).toEqual([
        true,
        false,
      ]);
    });

    it('answers the native library status', async () => {
      const native = await direct('library_status', {});
      expect(native.ok).toBe(true);
      expect(await settle(page, 'libraryStatus')).toEqual(native);
      // not the preview's answer
      expect((native.value as { packs: unknown[] }).packs).toHaveLength(1);
    });

    it.each([
      ['getCounty', 'get_county', '99999', { fips: '99999' }],
      ['getState', 'get_state', 'TN', { abbr: 'TN' }],
      ['searchPlaces', 'search', '   ', { q: '   ' }],
    ])('%s gives what %s gives', async (wrapper, cmd, arg, args) => {
      expect(await settle(page, wrapper, arg)).toEqual(await direct(cmd, args));
    });

    it('reads the open pack notes and marks its modelled columns', async () => {
      const native = await direct('pack_notes', {});
      expect(native.ok).toBe(true);
      const got = await page.evaluate(async () => {
        const notes = await window.tw.packNotes();
        const { isEstimate, isDerived } = window.tw;
        return {
          notes,
          marks: [isEstimate('rent_median'), isDerived('score_overall'), isEstimate('population')],
        };
      });
      expect(got.notes).toEqual(native.value);
      expect(got.marks).toEqual([true, true, false]);
    });

    it('rejects an unknown command with an Error of the shell text and its code', async () => {
      const got = await page.evaluate(() =>
        window.tw.shell!.invoke('no_such_command', {}).then(
          () => 'resolved',
          (e: unknown) =>
            e instanceof Error ? { message: e.message, code: (e as { code?: unknown }).code } : e,
        ),
      );
      expect(got).toEqual({ message: 'Command no_such_command not found', code: 'not_found' });
    });
  },
);
