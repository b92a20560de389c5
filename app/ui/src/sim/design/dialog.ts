// "Your designs": name and save the design on this device or in the account, and load, delete
// or move saved ones. Account calls run one at a time; their failures show in the dialog.
import { el } from '../../lib/dom';
import type { DesignListing } from '../../lib/designs';
import type { SimDeps } from '../app/ports';
import type { DesignDocument } from './document';
import {
  cleanName,
  NAME_MAX,
  newCid,
  readSaved,
  removeFromDevice,
  saveOnDevice,
  savedNewestFirst,
} from './saved';
import { DEFAULT_DESIGN_LIMIT } from '../../lib/designs';
import type { DesignLayout, SavedDesign, ViewSave } from './types';

export const ACCOUNT_UNREACHABLE =
  "Can't reach your account right now. Designs on this device still work.";
export const CANT_OPEN = "That design couldn't be opened.";

/** The design being worked on, page-wide: on the device by name, or in the account by id and name. */
export type CurrentDesign =
  { where: 'device'; name: string } | { where: 'account'; id: number; name: string };
let current: CurrentDesign | null = null;

export function currentDesign(): CurrentDesign | null {
  return current;
}

export function setCurrentDesign(c: CurrentDesign | null): void {
  current = c;
}

interface DialogState {
  signedIn: boolean;
  account: DesignListing[] | null;
  limit: number;
  checking: boolean;
  error: string;
  busy: boolean;
  closed: boolean;
  pending: string;
}

const plural = (n: number, one: string): string => `${n} ${one}${n === 1 ? '' : 's'}`;

/** "<n> items · <acres> acres · <date>". */
export function rowMeta(items: number, acres: unknown, date: number | string | null): string {
  const parts = [plural(items, 'item')];
  if (typeof acres === 'number') parts.push(`${acres} acre${acres === 1 ? '' : 's'}`);
  if (date !== null && date !== '') {
    const d = new Date(date);
    if (!Number.isNaN(d.getTime()))
      parts.push(
        d.toLocaleDateString(undefined, { month: 'short', day: 'numeric', year: 'numeric' }),
      );
  }
  return parts.join(' · ');
}

/** What the designs dialog uses of the designer. */
export interface LayoutsApp {
  readonly deps: SimDeps;
  readonly doc: DesignDocument;
  toast(text: string): void;
  openModal(content: Node | string, label?: string, onClose?: () => void): void;
  closeModal(): void;
  frameAll(instant?: boolean): void;
}

/** The document a save stores: the snapshot with the view fields and the save time. */
/** One saved design in a list: what the row shows and what its buttons do. */
interface SavedRow {
  name: string;
  meta: string;
  current: boolean;
  /** Load and delete wait while the account is busy. */
  busy: boolean;
  load: () => void;
  remove: () => void;
  /** A button between Load and delete. */
  more?: HTMLElement | null;
}

/** A saved design's row: its name and facts, Load, any further button, and delete. */
function savedRow(r: SavedRow): HTMLElement {
  return el(
    'li',
    { class: `sim-lay-row${r.current ? ' is-current' : ''}` },
    el('div', { class: 'sim-lay-text' }, el('strong', {}, r.name), el('span', {}, r.meta)),
    el('button', { type: 'button', class: 'sim-btn', disabled: r.busy, onclick: r.load }, 'Load'),
    r.more ?? null,
    el(
      'button',
      {
        type: 'button',
        class: 'sim-btn sim-btn-del',
        'aria-label': `Delete ${r.name}`,
        title: `Delete ${r.name}`,
        disabled: r.busy,
        onclick: r.remove,
      },
      '×',
    ),
  );
}

/** A list of saved designs under its heading, or its line for an empty list. */
function savedList(title: string, rows: HTMLElement[], empty: string): HTMLElement {
  return el(
    'section',
    { class: 'sim-lay-list' },
    el('h3', {}, title),
    rows.length ? el('ul', {}, rows) : el('p', { class: 'sim-lay-empty' }, empty),
  );
}

function storedDocument(app: LayoutsApp): DesignLayout & ViewSave & { savedAt: number } {
  const doc = JSON.parse(app.doc.autosaveText()) as DesignLayout & ViewSave;
  return { ...doc, savedAt: app.deps.now() };
}

export function openLayouts(app: LayoutsApp): DialogController {
  const c = new DialogController(app);
  c.open();
  return c;
}

export class DialogController {
  readonly st: DialogState;
  private readonly body = el('div', { class: 'sim-layouts-body' });

  constructor(private readonly app: LayoutsApp) {
    const signedIn = app.deps.account.signedIn();
    this.st = {
      signedIn,
      account: null,
      limit: DEFAULT_DESIGN_LIMIT,
      checking: signedIn,
      error: '',
      busy: false,
      closed: false,
      pending: current?.name ?? '',
    };
  }

  get usingAccount(): boolean {
    return this.st.signedIn && this.st.account !== null;
  }

  get full(): boolean {
    return this.usingAccount && (this.st.account?.length ?? 0) >= this.st.limit;
  }

  open(): void {
    const card = el(
      'div',
      { class: 'sim-layouts' },
      el(
        'div',
        { class: 'sim-modal-h' },
        el('h2', {}, 'Your designs'),
        el(
          'button',
          { type: 'button', class: 'sim-ub', 'data-close': '', 'aria-label': 'Close' },
          '×',
        ),
      ),
      this.body,
    );
    this.app.openModal(card, 'Your designs', () => {
      this.st.closed = true;
    });
    this.render(true);
    if (this.st.signedIn) void this.reload();
  }

  /** Fetches the account list; a failure leaves the dialog with the device alone. */
  async reload(): Promise<void> {
    try {
      const list = await this.app.deps.account.designs.list();
      this.st.account = list.designs;
      this.st.limit = list.limit;
    } catch {
      this.st.account = null;
      this.st.error = ACCOUNT_UNREACHABLE;
    }
    this.st.checking = false;
    this.render();
  }

  /** Runs one account operation; others asked for meanwhile are ignored. */
  private async run(op: () => Promise<void>): Promise<void> {
    if (this.st.busy) return;
    this.st.busy = true;
    this.st.error = '';
    this.render();
    try {
      await op();
    } catch (e) {
      this.st.error = e instanceof Error ? e.message : String(e);
    }
    this.st.busy = false;
    this.render();
  }

  async save(typed: string): Promise<void> {
    const name = cleanName(typed);
    if (name === '') return;
    this.st.pending = name;
    if (!this.usingAccount) {
      saveOnDevice(this.app.deps.store, name, storedDocument(this.app), this.app.deps.now(), () =>
        this.app.deps.random(),
      );
      current = { where: 'device', name };
      this.app.toast(`Saved “${name}” on this device`);
      this.render();
      return;
    }
    const over = this.st.account?.find((d) => d.name.toLowerCase() === name.toLowerCase());
    if (!over && this.full) {
      this.st.error = `All ${this.st.limit} designs are in use. Delete one, or type an existing name to save over it.`;
      this.render();
      return;
    }
    const isCurrent = over && current?.where === 'account' && current.id === over.id;
    if (over && !isCurrent && !this.app.deps.confirm(`Save over “${over.name}” in your account?`))
      return;
    await this.run(async () => {
      const saved = await this.app.deps.account.designs.save({
        ...(over ? { id: over.id } : {}),
        name,
        layout: storedDocument(this.app),
      });
      current = { where: 'account', id: saved.id, name: saved.name };
      this.app.toast(`Saved “${saved.name}” to your account`);
      await this.reload();
    });
  }

  private applyLoaded(layout: unknown): void {
    this.st.closed = true;
    this.app.closeModal();
    this.app.doc.applyLayout(layout, true);
    this.app.frameAll();
  }

  loadDevice(name: string): void {
    const entry = readSaved(this.app.deps.store)[name];
    if (!entry) return;
    current = { where: 'device', name };
    this.applyLoaded(entry);
  }

  async loadAccount(row: DesignListing): Promise<void> {
    await this.run(async () => {
      const d = await this.app.deps.account.designs.get(row.id);
      if (!d.layout || typeof d.layout !== 'object') throw new Error(CANT_OPEN);
      current = { where: 'account', id: d.id, name: d.name };
      this.applyLoaded(d.layout);
    });
  }

  deleteDevice(name: string): void {
    if (!this.app.deps.confirm(`Delete “${name}” from this device?`)) return;
    removeFromDevice(this.app.deps.store, name);
    if (current?.where === 'device' && current.name === name) current = null;
    this.render();
  }

  async deleteAccount(row: DesignListing): Promise<void> {
    if (this.st.busy) return;
    if (!this.app.deps.confirm(`Delete “${row.name}” from your account? This can't be undone.`))
      return;
    await this.run(async () => {
      await this.app.deps.account.designs.remove(row.id);
      if (current?.where === 'account' && current.id === row.id) current = null;
      this.app.toast(`Deleted “${row.name}”`);
      await this.reload();
    });
  }

  async moveToAccount(name: string): Promise<void> {
    const all = readSaved(this.app.deps.store);
    const entry: SavedDesign | undefined = all[name];
    if (!entry) return;
    await this.run(async () => {
      const { cid, ...layout } = entry;
      const clientId =
        typeof cid === 'string' ? cid : newCid(this.app.deps.now(), () => this.app.deps.random());
      const saved = await this.app.deps.account.designs.save({ name, layout, client_id: clientId });
      removeFromDevice(this.app.deps.store, name);
      if (current?.where === 'device' && current.name === name)
        current = { where: 'account', id: saved.id, name: saved.name };
      this.app.toast(`Moved “${name}” to your account`);
      await this.reload();
    });
  }

  // ---- drawing

  private statusLines(): HTMLElement[] {
    const out: HTMLElement[] = [];
    if (this.st.checking) out.push(el('p', { class: 'sim-lay-status' }, 'Checking your account…'));
    else if (this.usingAccount) {
      const used = this.st.account?.length ?? 0;
      out.push(
        el(
          'p',
          { class: 'sim-lay-status' },
          `Up to ${this.st.limit} designs, saved to your account on every device.`,
        ),
        el(
          'p',
          { class: `sim-lay-count${this.full ? ' is-full' : ''}` },
          `${used} of ${this.st.limit} used`,
        ),
      );
      if (this.full) {
        out.push(
          el(
            'p',
            { class: 'sim-lay-hint' },
            `All ${this.st.limit} designs are in use. Save over one by typing its name, or delete one to make room.`,
          ),
        );
      }
    }
    if (this.st.error) out.push(el('p', { class: 'sim-lay-error', role: 'alert' }, this.st.error));
    return out;
  }

  private form(focus: boolean): HTMLElement {
    const input = el('input', {
      class: 'sim-lay-name',
      type: 'text',
      placeholder: 'Name this design',
      maxlength: String(NAME_MAX),
      required: true,
      'aria-label': 'Name this design',
      value: this.st.pending,
    });
    const button = el(
      'button',
      {
        type: 'submit',
        class: 'sim-btn sim-btn-primary',
        disabled: this.st.busy || this.st.checking,
      },
      this.usingAccount ? 'Save to account' : 'Save',
    );
    const form = el('form', { class: 'sim-lay-form' }, input, button);
    form.addEventListener('submit', (e) => {
      e.preventDefault();
      void this.save(input.value);
    });
    input.addEventListener('input', () => {
      this.st.pending = input.value;
    });
    if (focus) {
      queueMicrotask(() => {
        input.focus();
        input.select();
      });
    }
    return form;
  }

  private accountList(): HTMLElement | null {
    if (!this.usingAccount) return null;
    const rows = (this.st.account ?? []).map((d) =>
      savedRow({
        name: d.name,
        meta: rowMeta(d.item_count, d.acres, d.updated_at),
        current: current?.where === 'account' && current.id === d.id,
        busy: this.st.busy,
        load: () => void this.loadAccount(d),
        remove: () => void this.deleteAccount(d),
      }),
    );
    return savedList('In your account', rows, 'Nothing saved to your account yet.');
  }

  private deviceList(): HTMLElement | null {
    const entries = savedNewestFirst(readSaved(this.app.deps.store));
    if (entries.length === 0 && this.usingAccount) return null;
    const rows = entries.map(([name, d]) => {
      const items = Array.isArray(d.items) ? d.items.length : 0;
      const move = this.usingAccount
        ? el(
            'button',
            {
              type: 'button',
              class: 'sim-btn',
              title: this.full ? 'Your account is full' : 'Move to your account',
              disabled: this.full || this.st.busy,
              onclick: () => void this.moveToAccount(name),
            },
            'Move to account',
          )
        : null;
      return savedRow({
        name,
        meta: rowMeta(items, d.acres, typeof d.savedAt === 'number' ? d.savedAt : null),
        current: current?.where === 'device' && current.name === name,
        busy: false,
        load: () => this.loadDevice(name),
        remove: () => this.deleteDevice(name),
        more: move,
      });
    });
    return savedList(
      'On this device',
      rows,
      'No saved design yet. Name this one above to keep it.',
    );
  }

  render(focus = false): void {
    if (this.st.closed) return;
    if (this.st.pending === '' && current) this.st.pending = current.name;
    this.body.replaceChildren(
      ...this.statusLines(),
      this.form(focus),
      ...[this.accountList(), this.deviceList()].filter((x) => x !== null),
    );
  }
}
