// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi, type Mock } from 'vitest';
import type { TarnwickShell } from '../shell';
import { errorCode, shellError } from './errors';

type Bridge = typeof import('./bridge');

async function loadBridge(): Promise<Bridge> {
  vi.resetModules();
  return import('./bridge');
}

function fakeShell(
  answers: Record<string, unknown> = {},
): TarnwickShell & { invoke: Mock<(cmd: string, args?: unknown) => Promise<unknown>> } {
  return {
    invoke: vi.fn(async (cmd: string) => {
      if (cmd in answers) return answers[cmd];
      throw 'Command ' + cmd + ' not found';
    }),
    dialog: { save: vi.fn(async () => null), open: vi.fn(async () => null) },
    opener: { openUrl: vi.fn(async () => null), openPath: vi.fn(async () => null) },
    process: { relaunch: vi.fn(async () => {}) },
    app: { getVersion: vi.fn(async () => '0.1.8') },
    updater: { check: vi.fn(async () => null) },
  };
}

beforeEach(() => {
  delete window.__TARNWICK__;
  document.head.innerHTML = '';
  document.documentElement.className = '';
});
afterEach(() => {
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe('isNoPackError', () => {
  it.each([
    ['a shell failure coded no_pack', shellError('No data pack is open', 'no_pack'), true],
    ['the code whatever the text says', shellError('Open a pack first', 'no_pack'), true],
    ['any object with the code', { code: 'no_pack' }, true],
    ['another code', shellError('Command nope not found', 'not_found'), false],
    ['the text alone, without its code', shellError('No data pack is open'), false],
    ['the text as a plain string', 'No data pack is open', false],
    ['a code that is not text', { code: 1 }, false],
    ['nothing', null, false],
    ['undefined', undefined, false],
  ])('%s', async (_why, error, want) => {
    const { isNoPackError } = await loadBridge();
    expect(isNoPackError(error)).toBe(want);
  });
});

describe('in a browser', () => {
  it('is not desktop', async () => {
    const b = await loadBridge();
    expect(b.isDesktop).toBe(false);
    expect(b.isBrowser).toBe(true);
    expect(b.DESKTOP_ONLY_TEXT).toBe('Available in the desktop app');
  });

  it.each([
    [
      'importPackFile',
      (b: Bridge) => b.importPackFile('/tmp/x.twpack'),
      'Installing from a file only works in the desktop app.',
    ],
    [
      'exportPlan',
      (b: Bridge) => b.exportPlan('{}', '/tmp/p.pdf'),
      'PDF export runs in the Tarnwick app.',
    ],
    ['openExportedPlan', (b: Bridge) => b.openExportedPlan(), 'Files open in the desktop app'],
    [
      'openSystemsGuide',
      (b: Bridge) => b.openSystemsGuide('solar'),
      'Systems guides open in the desktop app',
    ],
    ['openFile', (b: Bridge) => b.openFile('/tmp/a.pdf'), 'Files open in the desktop app'],
  ])('%s fails with its text', async (_name, call, text) => {
    const b = await loadBridge();
    const fetchSpy = vi.fn();
    vi.stubGlobal('fetch', fetchSpy);
    await expect(call(b)).rejects.toEqual(new Error(text));
    expect(fetchSpy).not.toHaveBeenCalled();
  });

  it('answers the preview status without fetching', async () => {
    const fetchSpy = vi.fn();
    vi.stubGlobal('fetch', fetchSpy);
    const b = await loadBridge();
    const s = await b.libraryStatus();
    expect(s.active_year).toBeNull();
    expect(s.server).toBe(b.SITE_URL);
    expect(fetchSpy).not.toHaveBeenCalled();
  });

  it('answers pack wrappers from /sample/', async () => {
    const fetchSpy = vi.fn(async (url: string) => {
      const body =
        url === '/sample/counties.json'
          ? {
              '47001': {
                state: 'TN',
                name: 'Anderson',
                full_name: 'Anderson County',
                hazards: 'Flood,Tornado',
              },
            }
          : url === '/sample/states.json'
            ? [{ abbr: 'TN', fips: '47', name: 'Tennessee' }]
            : {};
      return new Response(JSON.stringify(body));
    });
    vi.stubGlobal('fetch', fetchSpy);
    const b = await loadBridge();
    expect((await b.searchPlaces('tn'))[0]).toMatchObject({ kind: 'state', id: 'TN' });
    expect((await b.countyMetrics('hazards_count')).values).toEqual({ '47001': 2 });
    await expect(b.getCounty('99999')).rejects.toEqual(
      new Error('County 99999 is not in this pack'),
    );
    expect(await b.searchPlaces('  ')).toEqual([]);
    expect((await b.openPack(2026)).counts).toEqual({ cities: 0, counties: 1, states: 1 });
  });

  it('exports a county guide after about 900 ms; exportPlan fails at once', async () => {
    vi.useFakeTimers();
    const b = await loadBridge();
    let result: unknown = null;
    const p = b
      .exportGuide('guide:county:47001', '~/Downloads/anderson.pdf')
      .then((r) => (result = r));
    await vi.advanceTimersByTimeAsync(899);
    expect(result).toBeNull();
    await vi.advanceTimersByTimeAsync(1);
    await p;
    expect(result).toMatchObject({ path: '~/Downloads/anderson.pdf', pages: 8, preview: true });
    let failed = false;
    b.exportPlan('{}', 'x').catch(() => (failed = true));
    await Promise.resolve();
    await Promise.resolve();
    expect(failed).toBe(true);
  });

  it('chooses ~/Downloads for exports and nothing for opening', async () => {
    const b = await loadBridge();
    expect(await b.chooseExportPath('Tennessee.pdf')).toBe('~/Downloads/Tennessee.pdf');
    expect(await b.chooseOpenPath('Data pack', ['twpack'])).toBeNull();
  });

  it('opens outside links in a new tab, and only web, mail and phone links', async () => {
    const open = vi.spyOn(window, 'open').mockImplementation(() => null);
    const b = await loadBridge();
    expect(await b.openExternal('https://example.org/a?b=1')).toBe(true);
    expect(open).toHaveBeenCalledWith('https://example.org/a?b=1', '_blank', 'noopener');
    for (const url of [
      'javascript:alert(1)',
      'file:///etc/passwd',
      'data:text/html,x',
      '/relative',
      'ftp://x.org/',
    ]) {
      expect(await b.openExternal(url)).toBe(false);
    }
    expect(await b.openExternal('mailto:help@example.org')).toBe(true);
    expect(await b.openExternal('tel:+15555550100')).toBe(true);
    expect(open).toHaveBeenCalledTimes(3);
  });
});

describe('inside the desktop window', () => {
  it("invokes commands with camelCase arguments and turns failures into Errors with the shell's text", async () => {
    const shell = fakeShell({
      library_status: { active_year: 2026 },
      import_pack_file: { year: 2025 },
    });
    window.__TARNWICK__ = shell;
    const b = await loadBridge();
    expect(b.isDesktop).toBe(true);
    expect(await b.libraryStatus()).toEqual({ active_year: 2026 });
    expect(shell.invoke).toHaveBeenLastCalledWith('library_status', {});
    await b.importPackFile('/home/u/p.twpack');
    expect(shell.invoke).toHaveBeenLastCalledWith('import_pack_file', {
      packPath: '/home/u/p.twpack',
    });
    await expect(b.exportPlan('{"a":1}', '/tmp/p.pdf')).rejects.toEqual(
      new Error('Command export_plan not found'),
    );
    expect(shell.invoke).toHaveBeenLastCalledWith('export_plan', {
      planJson: '{"a":1}',
      path: '/tmp/p.pdf',
    });
  });

  it.each([
    ['openPack', (b: Bridge) => b.openPack(2026), 'open_pack', { year: 2026 }],
    [
      'countyMetrics',
      (b: Bridge) => b.countyMetrics('score_overall'),
      'county_metrics',
      { metric: 'score_overall' },
    ],
    [
      'countyCategories',
      (b: Bridge) => b.countyCategories('politics'),
      'county_categories',
      { field: 'politics' },
    ],
    ['getCounty', (b: Bridge) => b.getCounty('47001'), 'get_county', { fips: '47001' }],
    ['getState', (b: Bridge) => b.getState('TN'), 'get_state', { abbr: 'TN' }],
    ['searchPlaces', (b: Bridge) => b.searchPlaces('tn'), 'search', { q: 'tn' }],
    ['listStates', (b: Bridge) => b.listStates(), 'list_states', {}],
    ['listSystems', (b: Bridge) => b.listSystems(), 'list_systems', {}],
    [
      'exportGuide',
      (b: Bridge) => b.exportGuide('guide:state:TN', '/tmp/g.pdf'),
      'export_guide',
      { sku: 'guide:state:TN', path: '/tmp/g.pdf' },
    ],
    ['openExportedPlan', (b: Bridge) => b.openExportedPlan(), 'open_exported_plan', {}],
    ['downloadPack', (b: Bridge) => b.downloadPack(2026), 'download_pack', { year: 2026 }],
    [
      'openSystemsGuide',
      (b: Bridge) => b.openSystemsGuide('solar'),
      'systems_guide',
      { slug: 'solar' },
    ],
  ])('%s calls %s', async (_name, call, cmd, args) => {
    const shell = fakeShell({ [cmd]: 'ok' });
    window.__TARNWICK__ = shell;
    const b = await loadBridge();
    expect(await call(b)).toBe('ok');
    expect(shell.invoke).toHaveBeenCalledWith(cmd, args);
  });

  it('runs pack-switch listeners before opening or installing a pack', async () => {
    const order: string[] = [];
    const shell = fakeShell({ open_pack: {}, import_pack_file: {} });
    shell.invoke.mockImplementation(async (cmd: string) => {
      order.push(cmd);
      return {};
    });
    window.__TARNWICK__ = shell;
    const b = await loadBridge();
    const off = b.onPackSwitch(() => order.push('drop cache'));
    await b.openPack(2026);
    await b.importPackFile('/p');
    off();
    await b.openPack(2025);
    expect(order).toEqual([
      'drop cache',
      'open_pack',
      'drop cache',
      'import_pack_file',
      'open_pack',
    ]);
  });

  it('uses the save dialog in the wide layout; a cancel answers null', async () => {
    const shell = fakeShell();
    window.__TARNWICK__ = shell;
    const b = await loadBridge();
    expect(await b.chooseExportPath('Tennessee.pdf')).toBeNull();
    expect(shell.dialog.save).toHaveBeenCalledWith({
      defaultPath: 'Tennessee.pdf',
      filters: [{ name: 'PDF', extensions: ['pdf'] }],
    });
    (shell.dialog.save as ReturnType<typeof vi.fn>).mockResolvedValueOnce('/home/u/T.pdf');
    expect(await b.chooseExportPath('T.pdf')).toBe('/home/u/T.pdf');
  });

  it('uses export_path in the touch layout without a dialog', async () => {
    const shell = fakeShell({ export_path: '/home/u/Documents/Guides/T.pdf' });
    window.__TARNWICK__ = shell;
    document.documentElement.classList.add('m');
    const b = await loadBridge();
    expect(await b.chooseExportPath('T.pdf')).toBe('/home/u/Documents/Guides/T.pdf');
    expect(shell.invoke).toHaveBeenCalledWith('export_path', { name: 'T.pdf' });
    expect(shell.dialog.save).not.toHaveBeenCalled();
  });

  it.each([
    ['/a/pack.twpack', '/a/pack.twpack'],
    [['/a/pack.twpack'], '/a/pack.twpack'],
    [['/a', '/b'], null],
    [[], null],
    [null, null],
  ])('chooseOpenPath of dialog answer %j is %j', async (answer, want) => {
    const shell = fakeShell();
    (shell.dialog.open as ReturnType<typeof vi.fn>).mockResolvedValue(answer);
    window.__TARNWICK__ = shell;
    const b = await loadBridge();
    expect(await b.chooseOpenPath('Data pack', ['twpack', 'sqlite'])).toBe(want);
    expect(shell.dialog.open).toHaveBeenCalledWith({
      multiple: false,
      directory: false,
      filters: [{ name: 'Data pack', extensions: ['twpack', 'sqlite'] }],
    });
  });

  it('hands links and files to the opener service, refusing other schemes', async () => {
    const shell = fakeShell();
    window.__TARNWICK__ = shell;
    const open = vi.spyOn(window, 'open').mockImplementation(() => null);
    const b = await loadBridge();
    expect(await b.openExternal('https://example.org/')).toBe(true);
    expect(await b.openExternal('javascript:alert(1)')).toBe(false);
    expect(shell.opener.openUrl).toHaveBeenCalledTimes(1);
    expect(shell.opener.openUrl).toHaveBeenCalledWith('https://example.org/');
    await b.openFile('/home/u/.local/share/com.tarnwick.desktop/guides/solar.pdf');
    expect(shell.opener.openPath).toHaveBeenCalledWith(
      '/home/u/.local/share/com.tarnwick.desktop/guides/solar.pdf',
    );
    expect(open).not.toHaveBeenCalled();
  });
});

describe('in a page served by the headless mode', () => {
  function serveMeta(ipc: string, token = 'tok123') {
    document.head.innerHTML = `<meta name="tarnwick-ipc" content="${ipc}"><meta name="tarnwick-token" content="${token}">`;
  }

  function jsonResponse(status: number, body: unknown, headers: Record<string, string> = {}) {
    return new Response(JSON.stringify(body), {
      status,
      headers: { 'Content-Type': 'application/json', ...headers },
    });
  }

  it('counts as desktop and POSTs JSON to /ipc/<command> with the token', async () => {
    serveMeta('/ipc/');
    const fetchSpy = vi.fn(async () => jsonResponse(200, { active_year: null, free: true }));
    vi.stubGlobal('fetch', fetchSpy);
    const b = await loadBridge();
    expect(b.isDesktop).toBe(true);
    expect(await b.libraryStatus()).toEqual({ active_year: null, free: true });
    await b.getCounty('47001');
    const [url, init] = fetchSpy.mock.calls[1] as unknown as [string, RequestInit];
    expect(url).toBe('/ipc/get_county');
    expect(init.method).toBe('POST');
    expect(init.headers).toMatchObject({
      'Content-Type': 'application/json',
      'x-tarnwick-token': 'tok123',
    });
    expect(JSON.parse(init.body as string)).toEqual({ fips: '47001' });
  });

  it.each([
    [400, 'No data pack is open', 'no_pack'],
    [404, 'Command nope not found', 'not_found'],
    [400, 'invalid JSON arguments', 'invalid_args'],
    [403, 'forbidden', undefined],
  ])('rejects a %d with an Error of its JSON string and its code', async (status, text, code) => {
    serveMeta('/ipc/');
    const headers: Record<string, string> = code ? { 'x-tarnwick-error-code': code } : {};
    vi.stubGlobal(
      'fetch',
      vi.fn(async () => jsonResponse(status, text, headers)),
    );
    const b = await loadBridge();
    const direct: unknown = await b.shell!.invoke('nope', {}).catch((e: unknown) => e);
    expect(direct).toBeInstanceOf(Error);
    expect(direct).toMatchObject({ message: text });
    expect(errorCode(direct)).toBe(code);
    // The bridge's wrappers pass the shell's Error on as it is, code and all.
    const wrapped: unknown = await b.getCounty('47001').catch((e: unknown) => e);
    expect(errorCode(wrapped)).toBe(code);
    expect(b.isNoPackError(wrapped)).toBe(code === 'no_pack');
  });

  it('rejects with plain body text, or a status line for an empty body', async () => {
    serveMeta('/ipc/');
    const fetchSpy = vi
      .fn()
      .mockResolvedValueOnce(new Response('Bad gateway', { status: 502 }))
      .mockResolvedValueOnce(new Response('', { status: 500 }))
      .mockRejectedValueOnce(new TypeError('Failed to fetch'));
    vi.stubGlobal('fetch', fetchSpy);
    const b = await loadBridge();
    await expect(b.listStates()).rejects.toEqual(new Error('Bad gateway'));
    await expect(b.listStates()).rejects.toEqual(
      new Error('Command list_states failed (HTTP 500)'),
    );
    await expect(b.listStates()).rejects.toEqual(new Error('Failed to fetch'));
  });

  it('sends raw bodies with their headers and answers raw bytes', async () => {
    serveMeta('/ipc/');
    const fetchSpy = vi.fn(
      async () =>
        new Response(new Uint8Array([1, 2, 3]), {
          headers: { 'Content-Type': 'application/octet-stream' },
        }),
    );
    vi.stubGlobal('fetch', fetchSpy);
    const b = await loadBridge();
    const bytes = new Uint8Array([9, 8]);
    const out = await b.shell!.invoke('save_bytes', bytes, {
      'x-path': '%2Ftmp%2Fa.bin',
      'X-Tarnwick-Token': 'forged',
    });
    expect(out).toEqual(new Uint8Array([1, 2, 3]));
    await b.shell!.invoke('encode_aac', bytes.buffer, { headers: { 'x-note': 'a' } });
    expect((fetchSpy.mock.calls[1] as unknown as [string, RequestInit])[1].headers).toEqual({
      'x-note': 'a',
      'Content-Type': 'application/octet-stream',
      'x-tarnwick-token': 'tok123',
    });
    const [url, init] = fetchSpy.mock.calls[0] as unknown as [string, RequestInit];
    expect(url).toBe('/ipc/save_bytes');
    expect(init.body).toBe(bytes);
    expect(init.headers).toEqual({
      'x-path': '%2Ftmp%2Fa.bin',
      'Content-Type': 'application/octet-stream',
      'x-tarnwick-token': 'tok123',
    });
  });

  it('takes the export folder path from export_path, having no save dialog', async () => {
    serveMeta('/ipc/');
    const fetchSpy = vi.fn(async () => jsonResponse(200, '/home/u/Documents/Guides/T.pdf'));
    vi.stubGlobal('fetch', fetchSpy);
    const b = await loadBridge();
    expect(await b.chooseExportPath('T.pdf')).toBe('/home/u/Documents/Guides/T.pdf');
    const [url, init] = fetchSpy.mock.calls[0] as unknown as [string, RequestInit];
    expect(url).toBe('/ipc/export_path');
    expect(JSON.parse(init.body as string)).toEqual({ name: 'T.pdf' });
  });

  it('answers null for an empty JSON body', async () => {
    serveMeta('/ipc/');
    vi.stubGlobal(
      'fetch',
      vi.fn(async () => new Response('', { headers: { 'Content-Type': 'application/json' } })),
    );
    const b = await loadBridge();
    expect(await b.openExportedPlan()).toBeNull();
  });

  it.each([
    ['an IPC path on another origin', 'https://evil.example/ipc/', 'tok'],
    ['no token', '/ipc/', ''],
  ])('stays a browser page with %s', async (_case, ipc, token) => {
    serveMeta(ipc, token);
    const b = await loadBridge();
    expect(b.isDesktop).toBe(false);
  });

  it('prefers the injected window object to the meta tags', async () => {
    serveMeta('/ipc/');
    const shell = fakeShell({ list_states: [] });
    window.__TARNWICK__ = shell;
    const fetchSpy = vi.fn();
    vi.stubGlobal('fetch', fetchSpy);
    const b = await loadBridge();
    await b.listStates();
    expect(shell.invoke).toHaveBeenCalled();
    expect(fetchSpy).not.toHaveBeenCalled();
  });

  it('has no window: a save dialog answers null, files and updates stay in the desktop app', async () => {
    serveMeta('/ipc/');
    const b = await loadBridge();
    expect(await b.shell!.dialog.save({ defaultPath: 'a.pdf' })).toBeNull();
    expect(await b.chooseOpenPath('Data pack', ['twpack'])).toBeNull();
    await expect(b.openFile('/tmp/a.pdf')).rejects.toEqual(
      new Error('Files open in the desktop app'),
    );
    expect(await b.shell!.updater.check()).toBeNull();
    expect(await b.shell!.app.getVersion()).toBe('0.1.8');
  });
});
