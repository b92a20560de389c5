// The Library view: the data packs with their state, opening a year, installing a pack file from
// disk, and whether the user is signed in.
import { signInDialog } from '../account';
import {
  accentText,
  bus,
  chooseOpenPath,
  currentSession,
  DESKTOP_ONLY_TEXT,
  el,
  errorText,
  figureLabel,
  formatInt,
  iconElement,
  importPackFile,
  isDesktop,
  libraryStatus,
  navigate,
  openPack,
  restorePreviousPack,
  signOut,
  toast,
  type LibraryStatus,
  type PackCounts,
  type PackEntry,
} from '../lib';
import type { RouteArgs } from '../lib/view';
import './views.css';
import './library.css';

export const NOT_INSTALLED_TEXT = 'Not on this computer yet';
export const INSTALL_FILE_TOOLTIP = 'Install a data pack file (.twpack) from this computer';
export const GO_BACK_TEXT = 'Go back to the earlier pack';
export const GO_BACK_TOOLTIP =
  'Open the pack this one replaced; the one there now is kept as the earlier pack';
const INSTALLED_TOAST_MS = 5000;
const IMPORT_ERROR_TOAST_MS = 6000;

export const FREE_PACK_TITLE = 'Free 2026 data · built in';
export const FREE_PACK_TEXT =
  'Comes with the app: county figures from public tables, with modelled estimates marked “est.”';

/** The card of the free data that comes with the app, shown while it is the open pack. */
export function freePackCard(): HTMLElement {
  return el(
    'article',
    { class: 'panel pack-card-free', dataset: { pack: 'free' } },
    el('div', { class: 'pack-tile', 'aria-hidden': 'true' }, '26'),
    el(
      'div',
      { class: 'pack-body' },
      el('h3', { class: 'pack-title' }, FREE_PACK_TITLE),
      el(
        'div',
        { class: 'pack-status' },
        el('span', { class: 'dot dot-leaf' }),
        el('span', { class: 'pack-status-text' }, 'Active'),
      ),
      el('p', { class: 'pack-note muted' }, FREE_PACK_TEXT),
    ),
  );
}

/** The status line of a pack card. */
export function packStatusText(pack: PackEntry, activeYear: number | null): string {
  if (!pack.installed) return NOT_INSTALLED_TEXT;
  return pack.year === activeYear ? 'Active' : 'Installed';
}

/** "2026 pack open: 3,143 counties, 31,120 cities" and its "installed" and "restored" twins. */
export function countsText(result: PackCounts, verb: 'open' | 'installed' | 'restored'): string {
  return `${result.year} pack ${verb}: ${formatInt(result.counts.counties)} counties, ${formatInt(result.counts.cities)} cities`;
}

/** The packs newest first (a copy). */
export function packsNewestFirst(packs: readonly PackEntry[]): PackEntry[] {
  return [...packs].sort((a, b) => b.year - a.year);
}

/** Builds the Library page into `container` and draws the status once before it settles. */
export async function Library(container: HTMLElement, route: RouteArgs): Promise<void> {
  void route;
  const packArea = el('div', { class: 'lib-packs' });
  const side = el('div', { class: 'lib-side' });
  const installButton = el(
    'button',
    {
      type: 'button',
      class: 'btn btn-sm btn-ghost lib-install-file',
      title: isDesktop ? INSTALL_FILE_TOOLTIP : DESKTOP_ONLY_TEXT,
      disabled: !isDesktop,
    },
    iconElement('download', 14),
    el('span', null, 'Install from file…'),
  );
  installButton.addEventListener('click', () => void installFromFile());

  container.append(
    el(
      'div',
      { class: 'page library-page' },
      el(
        'header',
        { class: 'page-head' },
        figureLabel(9, 'Library'),
        el('h1', { class: 'page-title' }, accentText('County data, *on this computer.*')),
        el(
          'p',
          { class: 'page-lede' },
          'The data pack is what fills the Solvane Map, Explore and the county pages with real county detail. ' +
            'Each year’s pack is one file, read from this computer.',
        ),
      ),
      el(
        'div',
        { class: 'lib-grid' },
        el(
          'section',
          { class: 'lib-main' },
          el(
            'div',
            { class: 'lib-section-head' },
            el('h2', { class: 'lib-section-title' }, 'Data packs'),
            installButton,
          ),
          packArea,
        ),
        side,
      ),
    ),
  );

  function card(pack: PackEntry, status: LibraryStatus): HTMLElement {
    const button = el(
      'button',
      { type: 'button', class: pack.installed ? 'btn btn-primary pack-open' : 'btn pack-install' },
      pack.installed ? 'Open' : 'Install',
    );
    button.addEventListener('click', () => void openYear(pack.year, button));
    const active = pack.installed && pack.year === status.active_year;
    const goBack = pack.previous ? goBackButton(pack.year) : null;
    return el(
      'article',
      {
        class: active ? 'panel pack-card pack-active' : 'panel pack-card',
        dataset: { year: String(pack.year) },
      },
      el('div', { class: 'pack-tile', 'aria-hidden': 'true' }, String(pack.year).slice(2)),
      el(
        'div',
        { class: 'pack-body' },
        el('h3', { class: 'pack-title' }, `United States ${pack.year}`),
        el(
          'div',
          { class: 'pack-status' },
          el('span', { class: pack.installed ? 'dot dot-leaf' : 'dot dot-sun' }),
          el('span', { class: 'pack-status-text' }, packStatusText(pack, status.active_year)),
          el('span', { class: 'pack-id' }, pack.pack_id),
        ),
        goBack,
      ),
      button,
    );
  }

  function goBackButton(year: number): HTMLButtonElement {
    const button = el(
      'button',
      { type: 'button', class: 'link-button pack-previous', title: GO_BACK_TOOLTIP },
      GO_BACK_TEXT,
    );
    button.addEventListener('click', () => void goBackTo(year, button));
    return button;
  }

  function drawAccount(): void {
    const session = currentSession();
    const value = session
      ? el('span', { class: 'lib-kv-value' }, session.user.name)
      : el(
          'button',
          {
            type: 'button',
            class: 'link-button',
            onclick: () => {
              signInDialog()
                .catch(() => false)
                .finally(drawAccount);
            },
          },
          'Sign in',
        );
    const actions = session
      ? el(
          'div',
          { class: 'lib-actions' },
          el(
            'button',
            { type: 'button', class: 'btn btn-sm', onclick: () => navigate('/account') },
            'Your account and access',
          ),
          el(
            'button',
            {
              type: 'button',
              class: 'btn btn-sm btn-ghost',
              onclick: () => {
                signOut();
                drawAccount();
              },
            },
            'Sign out',
          ),
        )
      : null;
    side.replaceChildren(
      el(
        'section',
        { class: 'panel lib-panel' },
        figureLabel('9b', 'Account'),
        el('div', { class: 'lib-kv' }, el('span', { class: 'lib-kv-key' }, 'Connect'), value),
        actions,
      ),
    );
  }

  async function loadAndDraw(): Promise<void> {
    let status: LibraryStatus;
    try {
      status = await libraryStatus();
    } catch (e) {
      packArea.replaceChildren(el('div', { class: 'empty-hatch' }, errorText(e)));
      return;
    }
    packArea.replaceChildren(
      ...(status.free ? [freePackCard()] : []),
      ...packsNewestFirst(status.packs).map((p) => card(p, status)),
    );
    drawAccount();
  }

  async function openYear(year: number, button: HTMLButtonElement): Promise<void> {
    button.disabled = true;
    let result: PackCounts;
    try {
      result = await openPack(year);
    } catch (e) {
      toast(errorText(e), 'error');
      button.disabled = false;
      return;
    }
    toast(countsText(result, 'open'), 'ok');
    bus.emit('library');
    await loadAndDraw();
  }

  async function goBackTo(year: number, button: HTMLButtonElement): Promise<void> {
    button.disabled = true;
    let result: PackCounts;
    try {
      result = await restorePreviousPack(year);
    } catch (e) {
      toast(errorText(e), 'error', IMPORT_ERROR_TOAST_MS);
      button.disabled = false;
      return;
    }
    toast(countsText(result, 'restored'), 'ok', INSTALLED_TOAST_MS);
    bus.emit('library');
    await loadAndDraw();
  }

  async function installFromFile(): Promise<void> {
    const path = await chooseOpenPath('Tarnwick data pack', ['twpack']).catch(() => null);
    if (!path) return;
    let result: PackCounts;
    try {
      result = await importPackFile(path);
    } catch (e) {
      toast(errorText(e), 'error', IMPORT_ERROR_TOAST_MS);
      return;
    }
    toast(countsText(result, 'installed'), 'ok', INSTALLED_TOAST_MS);
    bus.emit('library');
    await loadAndDraw();
  }

  await loadAndDraw();
}
