// The design document with its history: every change to the lot goes through here, is recorded
// as one undo step, written to the autosave and published as the summary the master plan reads.
import { PRESETS, type Catalog } from '../catalog';
import { History } from './history';
import { computeDesignMath, buildSummary, type DesignMath, type MathInputs } from './math';
import {
  clearedLayout,
  heldToast,
  newUid,
  normaliseLayout,
  presetLayout,
  type LoadResult,
} from './normalise';
import { snapshotText, withView } from './snapshot';
import {
  AUTOSAVE_KEY,
  SUMMARY_KEY,
  emptyLayout,
  type BuildConfig,
  type DesignLayout,
  type ViewSave,
} from './types';

export const CLEAR_PRESET = '__clear';
/** How long after a load the held-back toast waits, so that it follows the load's own toasts. */
export const HELD_TOAST_MS = 1500;
/** Fields a restore drops when the restored text lacks them. */
const DROPPED_WHEN_ABSENT = [
  'unjoined',
  'joined',
  'builds',
  'garden',
  'clear',
  'trees',
  'seasonDone',
  'held',
] as const;

/** Raw text storage that never throws: a failing read is missing, a failing write is ignored. */
export type { TextStore } from '../../lib/storage';
import type { TextStore } from '../../lib/storage';

/** What the document needs of the designer around it. */
export interface DocumentHooks {
  store: TextStore;
  /** True in review mode: nothing is autosaved. */
  review(): boolean;
  viewSave(): ViewSave;
  /** The configuration of an id that is a configured build of this mount. */
  configOf(id: string): BuildConfig | undefined;
  registerConfig(id: string, config: BuildConfig): void;
  knownBiome(id: string): boolean;
  countyKey(): string;
  math(): MathInputs;
  /** True while a bulk operation runs: undo and redo wait. */
  busy(): boolean;
  /** Brings the 3D scene in line with the state. */
  sync(): void;
  /** A load replaced the state: lot size, landscape, time, day and selection follow. */
  loaded(result: LoadResult): void;
  /** A restore merged a history text over the state; `acresChanged` when the lot size moved. */
  restored(acresChanged: boolean): void;
  /** Every view follows the state; the math of this change is given. */
  changed(math: DesignMath): void;
  historyChanged(canUndo: boolean, canRedo: boolean): void;
  toast(text: string): void;
  /** Runs `fn` after `ms`; the designer clears it at disposal. */
  later(ms: number, fn: () => void): void;
  log(message: string, detail?: unknown): void;
  now(): number;
  random(): number;
}

export class DesignDocument {
  state: DesignLayout = emptyLayout();
  readonly history = new History();
  /** The math of the last change. */
  lastMath: DesignMath | null = null;

  /** `catalog` resolves the ids of placed things. */
  constructor(
    private readonly hooks: DocumentHooks,
    readonly catalog: Catalog,
  ) {}

  snapshot(): string {
    return snapshotText(this.state, (id) => this.hooks.configOf(id));
  }

  newUid(): string {
    return newUid(() => this.hooks.random());
  }

  /** Records one history step when `before` differs from now; answers whether it did. */
  commit(before: string): boolean {
    const now = this.snapshot();
    if (!this.history.record(before, now)) return false;
    this.afterChange(now);
    return true;
  }

  /** Runs a change as one history step. */
  mutate(change: (state: DesignLayout) => void): boolean {
    const before = this.snapshot();
    change(this.state);
    this.hooks.sync();
    return this.commit(before);
  }

  undo(): void {
    if (this.hooks.busy()) return;
    const text = this.history.undo(this.snapshot());
    if (text !== null) this.restore(text);
  }

  redo(): void {
    if (this.hooks.busy()) return;
    const text = this.history.redo(this.snapshot());
    if (text !== null) this.restore(text);
  }

  /** Puts a history text back over the state. */
  restore(text: string): void {
    let doc: Record<string, unknown>;
    try {
      doc = JSON.parse(text) as Record<string, unknown>;
    } catch {
      return;
    }
    const cfgs = doc.cfgs;
    if (cfgs && typeof cfgs === 'object') {
      for (const [id, config] of Object.entries(cfgs as Record<string, BuildConfig>)) {
        try {
          this.hooks.registerConfig(id, config);
        } catch (e) {
          this.hooks.log('[sim] skipped a saved build', e);
        }
      }
    }
    delete doc.cfgs;
    const acres = this.state.acres;
    const next = { ...this.state, ...doc } as DesignLayout & Record<string, unknown>;
    if (!('biome' in doc)) {
      delete next.biome;
      delete next.biomeFor;
    }
    for (const k of DROPPED_WHEN_ABSENT) if (!(k in doc)) delete next[k];
    if (!('preset' in doc)) delete next.preset;
    this.state = next;
    this.hooks.restored(next.acres !== acres);
    this.hooks.sync();
    this.afterChange();
  }

  /** Loads a stored document; with history it is one undo step. */
  applyLayout(layout: unknown, withHistory = true): LoadResult {
    const before = this.snapshot();
    const result = normaliseLayout(layout, {
      known: (id) => this.catalog.byId.has(id),
      knownBiome: (id) => this.hooks.knownBiome(id),
      registerConfig: (id, c) => this.hooks.registerConfig(id, c),
      current: { level: this.state.level, biome: this.state.biome, biomeFor: this.state.biomeFor },
      newUid: () => this.newUid(),
      log: (m, d) => this.hooks.log(m, d),
    });
    if (result.heldCount > 0) {
      const count = result.heldCount;
      this.hooks.later(HELD_TOAST_MS, () => this.hooks.toast(heldToast(count)));
    }
    this.state = result.layout;
    this.hooks.loaded(result);
    this.hooks.sync();
    if (withHistory) this.commit(before);
    else this.afterChange();
    return result;
  }

  /** Starts from a preset, or from an empty lot for "__clear"; answers false for an unknown id. */
  applyPreset(id: string, withHistory = true): boolean {
    if (id === CLEAR_PRESET) {
      this.applyLayout(clearedLayout(this.state), withHistory);
      return true;
    }
    const preset = PRESETS.find((p) => p.id === id);
    if (!preset) return false;
    const layout = presetLayout(preset, this.state, {
      newUid: () => this.newUid(),
      knownBiome: (b) => this.hooks.knownBiome(b),
      countyKey: this.hooks.countyKey(),
    });
    this.applyLayout(layout, withHistory);
    this.hooks.toast(`${preset.name} · ${preset.total}`);
    return true;
  }

  /** The stored copy: the snapshot with the view fields. */
  autosaveText(snapshot = this.snapshot()): string {
    return withView(snapshot, this.hooks.viewSave());
  }

  /** Writes the autosave, except in review mode. */
  writeAutosave(snapshot?: string): void {
    if (this.hooks.review()) return;
    this.hooks.store.set(AUTOSAVE_KEY, this.autosaveText(snapshot));
  }

  /** Every view follows the state: autosave, Undo and Redo, the math and the summary. */
  afterChange(snapshot?: string): void {
    this.writeAutosave(snapshot);
    this.hooks.historyChanged(this.history.canUndo, this.history.canRedo);
    this.renderMath();
  }

  /** Recomputes the math of the design and publishes the summary. */
  renderMath(): DesignMath {
    const inputs = this.hooks.math();
    const dm = computeDesignMath(this.state, this.catalog, inputs);
    this.lastMath = dm;
    this.publishSummary(dm, inputs);
    this.hooks.changed(dm);
    return dm;
  }

  publishSummary(dm: DesignMath, inputs: MathInputs = {}): void {
    const summary = buildSummary(this.state, dm, this.hooks.now(), inputs.moreExtras);
    this.hooks.store.set(SUMMARY_KEY, JSON.stringify(summary));
  }
}
