// @vitest-environment jsdom
// The Library view against a fake shell: pack cards, opening and installing with their toasts,
// the failures, the browser form and the account panel.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { TarnwickShell } from '../shell';
import { fakeShell as fakeShellOf, handlerInvoke, type Handler } from '../../tests/fake-shell';
import type { LibraryStatus } from '../lib/types';

type LibraryModule = typeof import('./library');

function fakeShell(handlers: Record<string, Handler>, openPath: string | null = null) {
  const calls: Array<[string, Record<string, unknown>]> = [];
  const open = vi.fn(() => Promise.resolve(openPath));
  const shell = fakeShellOf(handlerInvoke(handlers, calls), { dialog: { save: vi.fn(), open } });
  return { shell, calls, open };
}

const status = (over: Partial<LibraryStatus> = {}): LibraryStatus => ({
  active_year: 2026,
  free: false,
  packs: [
    { installed: false, pack_id: 'us-2025', year: 2025 },
    { installed: true, pack_id: 'us-2026', year: 2026 },
  ],
  server: 'https://example.test',
  ...over,
});

async function load(shell: TarnwickShell | null) {
  vi.resetModules();
  if (shell) window.__TARNWICK__ = shell;
  else delete window.__TARNWICK__;
  const lib = await import('./library');
  const session = await import('../lib/session');
  const bus = (await import('../lib/bus')).bus;
  return { lib, session, bus };
}

async function mount(lib: LibraryModule) {
  const container = document.createElement('div');
  document.body.append(container);
  await lib.Library(container, { params: [], query: {} });
  return container;
}

const cardTexts = (root: ParentNode) =>
  Array.from(root.querySelectorAll<HTMLElement>('.pack-card'), (c) => ({
    tile: c.querySelector('.pack-tile')!.textContent,
    title: c.querySelector('.pack-title')!.textContent,
    dot: c.querySelector('.dot')!.className,
    status: c.querySelector('.pack-status-text')!.textContent,
    id: c.querySelector('.pack-id')!.textContent,
    button: c.querySelector('button')!.textContent,
  }));
const toastList = () =>
  Array.from(document.querySelectorAll('.toast'), (t) => [
    t.className.replace(/ in$/, ''),
    t.textContent,
  ]);

beforeEach(() => {
  document.body.innerHTML = '';
  localStorage.clear();
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  delete window.__TARNWICK__;
});

describe('pack cards', () => {
  it('shows the packs newest first with tile, title, dot, status, id and button', async () => {
    const { lib } = await load(fakeShell({ library_status: () => status() }).shell);
    const root = await mount(lib);
    expect(cardTexts(root)).toEqual([
      {
        tile: '26',
        title: 'United States 2026',
        dot: 'dot dot-leaf',
        status: 'Active',
        id: 'us-2026',
        button: 'Open',
      },
      {
        tile: '25',
        title: 'United States 2025',
        dot: 'dot dot-sun',
        status: lib.NOT_INSTALLED_TEXT,
        id: 'us-2025',
        button: 'Install',
      },
    ]);
    expect(root.querySelector('.page-head .fig-n')!.textContent).toBe('9');
    expect(root.querySelector('.lib-section-title')!.textContent).toBe('Data packs');
    const install = root.querySelector<HTMLButtonElement>('.lib-install-file')!;
    expect(install.disabled).toBe(false);
    expect(install.title).toBe(lib.INSTALL_FILE_TOOLTIP);
  });

  it.each([
    [{ installed: true, pack_id: 'us-2025', year: 2025 }, 2026, 'Installed'],
    [{ installed: true, pack_id: 'us-2026', year: 2026 }, null, 'Installed'],
    [{ installed: false, pack_id: 'us-2026', year: 2026 }, 2026, 'Not on this computer yet'],
  ])('status of %j with active year %j is %j', async (pack, active, want) => {
    const { lib } = await load(null);
    expect(lib.packStatusText(pack, active)).toBe(want);
  });

  it('lists the free data that comes with the app while it is the open pack', async () => {
    const free = status({
      active_year: null,
      free: true,
      packs: [{ installed: false, pack_id: 'us-2026', year: 2026 }],
    });
    const { lib } = await load(fakeShell({ library_status: () => free }).shell);
    const root = await mount(lib);
    const card = root.querySelector('.pack-card-free')!;
    expect(card.querySelector('.pack-title')!.textContent).toBe('Free 2026 data · built in');
    expect(card.querySelector('.pack-status-text')!.textContent).toBe('Active');
    expect(root.querySelector('.lib-packs')!.firstElementChild).toBe(card);
    expect(cardTexts(root).map((c) => c.status)).toEqual([lib.NOT_INSTALLED_TEXT]);
    // A year pack open: the free data is not.
    const { lib: again } = await load(fakeShell({ library_status: () => status() }).shell);
    expect((await mount(again)).querySelector('.pack-card-free')).toBeNull();
  });

  it('never speaks of owning or buying in its own texts', async () => {
    const { lib } = await load(fakeShell({ library_status: () => status() }).shell);
    const root = await mount(lib);
    const own = [root.textContent ?? '', lib.NOT_INSTALLED_TEXT, lib.INSTALL_FILE_TOOLTIP].join(
      ' ',
    );
    expect(own).not.toMatch(/\b(own|owned|owning|buy|buying|bought|purchase\w*)\b/i);
  });

  it('leaves the head and a hatched box with the error when the status call fails', async () => {
    const { lib } = await load(
      fakeShell({ library_status: () => Promise.reject('The shell is not answering') }).shell,
    );
    const root = await mount(lib);
    expect(root.querySelector('.page-title')).not.toBeNull();
    const hatch = root.querySelectorAll('.lib-packs > .empty-hatch');
    expect(hatch.length).toBe(1);
    expect(hatch[0].textContent).toBe('The shell is not answering');
    expect(root.querySelector('.pack-card')).toBeNull();
  });
});

describe('opening a year', () => {
  it('toasts the counts grouped en-US from the answer, emits library and redraws', async () => {
    let active: number | null = null;
    const fake = fakeShell({
      library_status: () => status({ active_year: active }),
      open_pack: (a) => {
        active = a.year as number;
        return { counts: { cities: 31120, counties: 3143, states: 51 }, year: a.year };
      },
    });
    const { lib, bus } = await load(fake.shell);
    const heard = vi.fn();
    bus.on('library', heard);
    const root = await mount(lib);
    expect(cardTexts(root)[0].status).toBe('Installed');
    root.querySelector<HTMLButtonElement>('.pack-open')!.click();
    await vi.waitFor(() => expect(cardTexts(root)[0].status).toBe('Active'));
    expect(fake.calls).toContainEqual(['open_pack', { year: 2026 }]);
    expect(toastList()).toEqual([
      ['toast toast-ok', '2026 pack open: 3,143 counties, 31,120 cities'],
    ]);
    expect(heard).toHaveBeenCalledOnce();
  });

  it('shows a failed open as an error and leaves the button usable', async () => {
    const fake = fakeShell({
      library_status: () =>
        status({ packs: [{ installed: true, pack_id: 'us-2026', year: 2026 }] }),
      open_pack: () => Promise.reject('file is not a database'),
    });
    const { lib, bus } = await load(fake.shell);
    const heard = vi.fn();
    bus.on('library', heard);
    const root = await mount(lib);
    const open = root.querySelector<HTMLButtonElement>('.pack-open')!;
    open.click();
    expect(open.disabled).toBe(true);
    await vi.waitFor(() => expect(open.disabled).toBe(false));
    expect(toastList()).toEqual([['toast toast-error', 'file is not a database']]);
    expect(open.isConnected).toBe(true);
    expect(heard).not.toHaveBeenCalled();
  });
});

describe('installing a year that is not on this computer', () => {
  it('offers the download and the file, each saying what it does; the download installs and opens it', async () => {
    let installed = false;
    const now = () =>
      status({
        packs: [{ installed, pack_id: 'us-2026', year: 2026 }],
        active_year: installed ? 2026 : null,
        free: !installed,
      });
    const fake = fakeShell({
      library_status: now,
      download_pack: () => {
        installed = true;
        return now();
      },
    });
    const { lib, bus } = await load(fake.shell);
    const heard = vi.fn();
    bus.on('library', heard);
    const root = await mount(lib);
    const install = root.querySelector<HTMLButtonElement>('.pack-install')!;
    const ways = root.querySelector<HTMLElement>('.pack-ways')!;
    expect(ways.hidden).toBe(true);
    install.click();
    expect(install.getAttribute('aria-expanded')).toBe('true');
    expect(Array.from(ways.querySelectorAll('.pack-way'), (w) => w.textContent)).toEqual([
      lib.DOWNLOAD_LABEL + lib.downloadText(2026),
      lib.FILE_LABEL + lib.FILE_TEXT,
    ]);
    // Nothing is opened before a way is chosen: the file isn't here yet.
    expect(fake.calls.map(([c]) => c)).toEqual(['library_status']);
    ways.querySelector<HTMLButtonElement>('.pack-download')!.click();
    await vi.waitFor(() => expect(cardTexts(root)[0].status).toBe('Active'));
    expect(fake.calls).toContainEqual(['download_pack', { year: 2026 }]);
    expect(toastList()).toEqual([['toast toast-ok', '2026 pack downloaded and open']]);
    expect(heard).toHaveBeenCalledOnce();
  });

  it("shows the service's failure and leaves the download usable", async () => {
    const fake = fakeShell({
      library_status: () => status(),
      download_pack: () => Promise.reject('download failed (HTTP 404 Not Found)'),
    });
    const { lib } = await load(fake.shell);
    const root = await mount(lib);
    root.querySelector<HTMLButtonElement>('.pack-install')!.click();
    const download = root.querySelector<HTMLButtonElement>('.pack-download')!;
    download.click();
    await vi.waitFor(() =>
      expect(toastList()).toEqual([['toast toast-error', 'download failed (HTTP 404 Not Found)']]),
    );
    expect(download.disabled).toBe(false);
  });

  it('explains the twpipe command where the page has no file chooser (headless mode)', async () => {
    const fake = fakeShell({ library_status: () => status() });
    const { lib } = await load(fake.shell);
    const container = document.createElement('div');
    document.body.append(container);
    await lib.Library(container, { params: [], query: {} }, { headless: true });
    for (const button of ['.lib-install-file', '.pack-file']) {
      container.querySelector('.lib-headless-note')?.remove();
      container.querySelector<HTMLButtonElement>(button)!.click();
      await vi.waitFor(() => expect(container.querySelector('.lib-headless-note')).not.toBeNull());
      expect(container.querySelector('.lib-command')?.textContent).toBe(lib.TWPIPE_COMMAND);
    }
    expect(lib.TWPIPE_COMMAND).toContain('import_pack_file');
    expect(fake.open).not.toHaveBeenCalled();
  });
});

describe('going back to the earlier pack', () => {
  it('offers it only where one is kept, restores it, toasts the counts and redraws', async () => {
    let previous = true;
    const fake = fakeShell({
      library_status: () =>
        status({
          packs: [
            { installed: true, pack_id: 'us-2025', year: 2025 },
            { installed: true, pack_id: 'us-2026', previous, year: 2026 },
          ],
        }),
      restore_previous_pack: (a) => {
        previous = false;
        return { counts: { cities: 31120, counties: 3143, states: 51 }, year: a.year };
      },
    });
    const { lib, bus } = await load(fake.shell);
    const heard = vi.fn();
    bus.on('library', heard);
    const root = await mount(lib);
    const backs = root.querySelectorAll<HTMLButtonElement>('.pack-previous');
    expect(backs.length).toBe(1);
    expect(backs[0].closest<HTMLElement>('.pack-card')!.dataset.year).toBe('2026');
    expect(backs[0].textContent).toBe(lib.GO_BACK_TEXT);
    backs[0].click();
    await vi.waitFor(() => expect(root.querySelector('.pack-previous')).toBeNull());
    expect(fake.calls).toContainEqual(['restore_previous_pack', { year: 2026 }]);
    expect(toastList()).toEqual([
      ['toast toast-ok', '2026 pack restored: 3,143 counties, 31,120 cities'],
    ]);
    expect(heard).toHaveBeenCalledOnce();
  });

  it('shows a refused earlier pack as an error and leaves the button usable', async () => {
    const fake = fakeShell({
      library_status: () =>
        status({ packs: [{ installed: true, pack_id: 'us-2026', previous: true, year: 2026 }] }),
      restore_previous_pack: () => Promise.reject("The pack's counties table has no rows"),
    });
    const { lib } = await load(fake.shell);
    const root = await mount(lib);
    const back = root.querySelector<HTMLButtonElement>('.pack-previous')!;
    back.click();
    expect(back.disabled).toBe(true);
    await vi.waitFor(() => expect(back.disabled).toBe(false));
    expect(toastList()).toEqual([['toast toast-error', "The pack's counties table has no rows"]]);
    expect(back.isConnected).toBe(true);
  });
});

describe('installing from a file', () => {
  it('installs the chosen file, toasts for 5 s and redraws', async () => {
    let installed = false;
    const fake = fakeShell(
      {
        library_status: () =>
          status({
            packs: [{ installed, pack_id: 'us-2026', year: 2026 }],
            active_year: installed ? 2026 : null,
            free: !installed,
          }),
        import_pack_file: () => {
          installed = true;
          return { counts: { cities: 1200, counties: 3143, states: 51 }, year: 2026 };
        },
      },
      '/home/u/us-2026.twpack',
    );
    const { lib } = await load(fake.shell);
    const root = await mount(lib);
    vi.useFakeTimers();
    root.querySelector<HTMLButtonElement>('.lib-install-file')!.click();
    await vi.advanceTimersByTimeAsync(20);
    expect(fake.open).toHaveBeenCalledWith({
      multiple: false,
      directory: false,
      filters: [{ name: 'Tarnwick data pack', extensions: ['twpack'] }],
    });
    expect(fake.calls).toContainEqual(['import_pack_file', { packPath: '/home/u/us-2026.twpack' }]);
    expect(cardTexts(root)[0].status).toBe('Active');
    const t = document.querySelector('.toast-ok')!;
    expect(t.textContent).toBe('2026 pack installed: 3,143 counties, 1,200 cities');
    await vi.advanceTimersByTimeAsync(4900);
    expect(t.classList.contains('in')).toBe(true);
    await vi.advanceTimersByTimeAsync(400);
    expect(t.isConnected).toBe(false);
  });

  it('shows a file that is no pack for 6 s with the cards unchanged', async () => {
    const fake = fakeShell(
      {
        library_status: () => status(),
        import_pack_file: () => Promise.reject('file is not a database'),
      },
      '/home/u/notes.twpack',
    );
    const { lib } = await load(fake.shell);
    const root = await mount(lib);
    const cardsBefore = Array.from(root.querySelectorAll('.pack-card'));
    vi.useFakeTimers();
    root.querySelector<HTMLButtonElement>('.lib-install-file')!.click();
    await vi.advanceTimersByTimeAsync(20);
    const t = document.querySelector('.toast-error')!;
    expect(t.textContent).toBe('file is not a database');
    expect(Array.from(root.querySelectorAll('.pack-card'))).toEqual(cardsBefore);
    expect(cardsBefore.every((c) => c.isConnected)).toBe(true);
    await vi.advanceTimersByTimeAsync(5900);
    expect(t.classList.contains('in')).toBe(true);
    await vi.advanceTimersByTimeAsync(400);
    expect(t.isConnected).toBe(false);
    expect(fake.calls.filter(([c]) => c === 'library_status').length).toBe(1);
  });

  it('does nothing when the dialog is cancelled', async () => {
    const fake = fakeShell({ library_status: () => status() }, null);
    const { lib } = await load(fake.shell);
    const root = await mount(lib);
    root.querySelector<HTMLButtonElement>('.lib-install-file')!.click();
    await new Promise((r) => setTimeout(r, 10));
    expect(fake.open).toHaveBeenCalledOnce();
    expect(fake.calls.map(([c]) => c)).toEqual(['library_status']);
    expect(toastList()).toEqual([]);
  });
});

describe('in a browser', () => {
  it('lists the preview packs newest first and disables both ways of installing', async () => {
    vi.stubGlobal(
      'fetch',
      vi.fn((url: string) =>
        Promise.resolve(
          url.endsWith('states.json')
            ? new Response(JSON.stringify([{ abbr: 'TN', fips: '47', name: 'Tennessee' }]))
            : url.endsWith('counties.json')
              ? new Response(
                  JSON.stringify([
                    { fips: '47001', state: 'TN', name: 'Anderson', full_name: 'Anderson County' },
                  ]),
                )
              : new Response('missing', { status: 404 }),
        ),
      ),
    );
    const { lib } = await load(null);
    const root = await mount(lib);
    expect(cardTexts(root).map((c) => [c.title, c.button])).toEqual([
      ['United States 2026', 'Install'],
      ['United States 2025', 'Install'],
    ]);
    for (const button of root.querySelectorAll<HTMLButtonElement>(
      '.lib-install-file, .pack-download, .pack-file',
    )) {
      expect(button.disabled).toBe(true);
      expect(button.title).toBe('Available in the desktop app');
    }
  });
});

describe('account panel', () => {
  it('offers sign-in when signed out and the account and sign-out when signed in', async () => {
    const { lib, session } = await load(fakeShell({ library_status: () => status() }).shell);
    session.setSession({ token: 't', user: { id: 1, name: 'Robin Vale' } });
    const root = await mount(lib);
    const panel = () => root.querySelector('.lib-side .lib-panel')!;
    expect(panel().querySelector('.fig-n')!.textContent).toBe('9b');
    expect(panel().querySelector('.lib-kv-key')!.textContent).toBe('Connect');
    expect(panel().querySelector('.lib-kv-value')!.textContent).toBe('Robin Vale');
    const buttons = Array.from(panel().querySelectorAll('button'), (b) => b.textContent);
    expect(buttons).toEqual(['Your account and access', 'Sign out']);
    panel().querySelectorAll('button')[0].click();
    expect(location.hash).toBe('#/account');
    panel().querySelectorAll<HTMLButtonElement>('button')[1].click();
    expect(session.currentSession()).toBeNull();
    expect(Array.from(panel().querySelectorAll('button'), (b) => b.textContent)).toEqual([
      'Sign in',
    ]);
  });

  it('opens the sign-in dialog and redraws the panel when it closes', async () => {
    const { lib, session } = await load(fakeShell({ library_status: () => status() }).shell);
    const root = await mount(lib);
    const panel = () => root.querySelector('.lib-side .lib-panel')!;
    panel().querySelector<HTMLButtonElement>('.link-button')!.click();
    expect(document.querySelector('.modal[aria-label]')).not.toBeNull();
    // Signed in while the dialog is up (as its form does), then closed.
    session.setSession({ token: 't2', user: { id: 2, name: 'Ash Moreau' } });
    document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
    await vi.waitFor(() =>
      expect(panel().querySelector('.lib-kv-value')?.textContent).toBe('Ash Moreau'),
    );
    session.setSession(null);
  });
});
