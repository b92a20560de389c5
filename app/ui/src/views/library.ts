// The Library view: the data packs with their state, opening a year, installing a pack file from
// disk, and whether the user is signed in.
import { signInDialog } from '../account';
import {
  accentText,
  bus,
  chooseOpenPath,
  currentSession,
  DESKTOP_ONLY_TEXT,
  downloadPack,
  el,
  errorText,
  figureLabel,
  formatInt,
  iconElement,
  importPackFile,
  isDesktop,
  isHeadless,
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
export const DOWNLOAD_LABEL = 'Download from the Tarnwick service';
export const FILE_LABEL = 'Install from file…';

/** What each way of installing a year does. */
export function downloadText(year: number): string {
  return `Fetches the ${year} pack from the Tarnwick service, keeps it on this computer and opens it.`;
}
export const FILE_TEXT = 'Installs a pack file (.twpack) you already have on this computer.';

/** The command that installs a pack file where a page has no file chooser (headless mode). */
export const TWPIPE_COMMAND =
  'twpipe invoke import_pack_file \'{"packPath":"/full/path/to/us-2026.twpack"}\'';
export const HEADLESS_FILE_TEXT =
  'This page is served by tarnwick --headless, which has no file chooser. To install a pack ' +
  'file, run this on the computer that runs Tarnwick, as the same user:';
export const HEADLESS_FILE_AFTER = 'Then reload this page and press Open on the pack.';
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
      el('p', { class: 'pack-card-note muted' }, FREE_PACK_TEXT),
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

/** How a page without a file chooser installs a pack file: the command and what follows. */
export function headlessFileNote(): HTMLElement {
  return el(
    'div',
    { class: 'lib-headless-note', role: 'note' },
    el('p', null, HEADLESS_FILE_TEXT),
    el('pre', { class: 'lib-command' }, el('code', null, TWPIPE_COMMAND)),
    el('p', null, HEADLESS_FILE_AFTER),
  );
}

/** The two ways to install a year that is not on this computer, each saying what it does. */
export function installWays(
  year: number,
  download: (button: HTMLButtonElement) => void,
  fromFile: () => void,
): HTMLElement {
  const downloadButton = el(
    'button',
    {
      type: 'button',
      class: 'btn btn-primary btn-sm pack-download',
      title: isDesktop ? null : DESKTOP_ONLY_TEXT,
      disabled: !isDesktop,
    },
    iconElement('download', 14),
    el('span', null, DOWNLOAD_LABEL),
  );
  downloadButton.addEventListener('click', () => download(downloadButton));
  const file = el(
    'button',
    {
      type: 'button',
      class: 'btn btn-sm pack-file',
      title: isDesktop ? null : DESKTOP_ONLY_TEXT,
      disabled: !isDesktop,
    },
    el('span', null, FILE_LABEL),
  );
  file.addEventListener('click', fromFile);
  return el(
    'div',
    { class: 'pack-ways', hidden: true },
    el(
      'div',
      { class: 'pack-way' },
      downloadButton,
      el('p', { class: 'muted' }, downloadText(year)),
    ),
    el('div', { class: 'pack-way' }, file, el('p', { class: 'muted' }, FILE_TEXT)),
  );
}

/** What a pack card's buttons do. */
export interface CardActions {
  open: (year: number, button: HTMLButtonElement) => void;
  goBack: (year: number, button: HTMLButtonElement) => void;
  download: (year: number, button: HTMLButtonElement) => void;
  fromFile: () => void;
}

/** The card of one year's pack: Open when it is installed, else Install with its two ways. */
export function packCard(
  pack: PackEntry,
  status: LibraryStatus,
  actions: CardActions,
): HTMLElement {
  const button = el(
    'button',
    { type: 'button', class: pack.installed ? 'btn btn-primary pack-open' : 'btn pack-install' },
    pack.installed ? 'Open' : 'Install',
  );
  const ways = pack.installed
    ? null
    : installWays(pack.year, (b) => actions.download(pack.year, b), actions.fromFile);
  if (ways) {
    // "Install" opens the choice of how; the file isn't here to open yet.
    button.setAttribute('aria-expanded', 'false');
    button.addEventListener('click', () => {
      ways.hidden = !ways.hidden;
      button.setAttribute('aria-expanded', String(!ways.hidden));
    });
  } else button.addEventListener('click', () => actions.open(pack.year, button));
  const active = pack.installed && pack.year === status.active_year;
  const goBack = pack.previous ? goBackButton(pack.year, actions) : null;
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
    ways,
  );
}

function goBackButton(year: number, actions: CardActions): HTMLButtonElement {
  const button = el(
    'button',
    { type: 'button', class: 'link-button pack-previous', title: GO_BACK_TOOLTIP },
    GO_BACK_TEXT,
  );
  button.addEventListener('click', () => actions.goBack(year, button));
  return button;
}

export interface LibraryOptions {
  /** The page has no file chooser (headless mode): installing from a file explains the command. */
  headless?: boolean;
}

/** The Account panel: who is signed in, with the way to the account or to sign in or out. */
function accountPanel(redraw: () => void): HTMLElement {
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
              .finally(redraw);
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
              redraw();
            },
          },
          'Sign out',
        ),
      )
    : null;
  return el(
    'section',
    { class: 'panel lib-panel' },
    figureLabel('9b', 'Account'),
    el('div', { class: 'lib-kv' }, el('span', { class: 'lib-kv-key' }, 'Connect'), value),
    actions,
  );
}

function installFileButton(install: () => void): HTMLButtonElement {
  return el(
    'button',
    {
      type: 'button',
      class: 'btn btn-sm btn-ghost lib-install-file',
      title: isDesktop ? INSTALL_FILE_TOOLTIP : DESKTOP_ONLY_TEXT,
      disabled: !isDesktop,
      onclick: install,
    },
    iconElement('download', 14),
    el('span', null, FILE_LABEL),
  );
}

/** The page's head and grid around the pack list and the side panels. */
function libraryLayout(parts: {
  install: HTMLElement;
  headlessNote: HTMLElement;
  packArea: HTMLElement;
  side: HTMLElement;
}): HTMLElement {
  return el(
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
          parts.install,
        ),
        parts.headlessNote,
        parts.packArea,
      ),
      parts.side,
    ),
  );
}

/** The page's pack list and account panel, and what each pack button does. */
class LibraryPage {
  readonly packArea = el('div', { class: 'lib-packs' });
  readonly side = el('div', { class: 'lib-side' });
  readonly headlessNote = el('div', { class: 'lib-headless-host' });
  private readonly actions: CardActions = {
    open: (year, button) => void this.openYear(year, button),
    goBack: (year, button) => void this.goBackTo(year, button),
    download: (year, button) => void this.downloadYear(year, button),
    fromFile: () => void this.installFromFile(),
  };

  constructor(private readonly headless: boolean) {}

  element(): HTMLElement {
    return libraryLayout({
      install: installFileButton(() => void this.installFromFile()),
      headlessNote: this.headlessNote,
      packArea: this.packArea,
      side: this.side,
    });
  }

  private drawAccount(): void {
    this.side.replaceChildren(accountPanel(() => this.drawAccount()));
  }

  async loadAndDraw(): Promise<void> {
    let status: LibraryStatus;
    try {
      status = await libraryStatus();
    } catch (e) {
      this.packArea.replaceChildren(el('div', { class: 'empty-hatch' }, errorText(e)));
      return;
    }
    this.draw(status);
  }

  private draw(status: LibraryStatus): void {
    this.packArea.replaceChildren(
      ...(status.free ? [freePackCard()] : []),
      ...packsNewestFirst(status.packs).map((p) => packCard(p, status, this.actions)),
    );
    this.drawAccount();
  }

  private async openYear(year: number, button: HTMLButtonElement): Promise<void> {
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
    await this.loadAndDraw();
  }

  private async goBackTo(year: number, button: HTMLButtonElement): Promise<void> {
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
    await this.loadAndDraw();
  }

  private async downloadYear(year: number, button: HTMLButtonElement): Promise<void> {
    button.disabled = true;
    button.setAttribute('aria-busy', 'true');
    let status: LibraryStatus;
    try {
      status = await downloadPack(year);
    } catch (e) {
      toast(errorText(e), 'error', IMPORT_ERROR_TOAST_MS);
      button.disabled = false;
      button.removeAttribute('aria-busy');
      return;
    }
    toast(`${year} pack downloaded and open`, 'ok', INSTALLED_TOAST_MS);
    bus.emit('library');
    this.draw(status);
  }

  private async installFromFile(): Promise<void> {
    if (this.headless) {
      // No file chooser here: say how a pack file is installed instead.
      this.headlessNote.replaceChildren(headlessFileNote());
      this.headlessNote.scrollIntoView?.({ block: 'nearest' });
      return;
    }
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
    await this.loadAndDraw();
  }
}

/** Builds the Library page into `container` and draws the status once before it settles. */
export async function Library(
  container: HTMLElement,
  route: RouteArgs,
  options: LibraryOptions = {},
): Promise<void> {
  void route;
  const page = new LibraryPage(options.headless ?? isHeadless);
  container.append(page.element());
  await page.loadAndDraw();
}
