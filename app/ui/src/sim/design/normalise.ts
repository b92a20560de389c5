// Loading a stored document: every field is checked and brought into its allowed range, and
// things whose catalog entry is unknown are held back with the lot instead of failing the load.
import type { FitOut, Preset } from '../types';
import {
  ACRE_CHOICES,
  BUILD_KINDS,
  FOUNDATIONS,
  LAYOUT_VERSION,
  MAX_PEOPLE,
  MIN_PEOPLE,
  SEASON_DONE_MAX,
  TREE_KINDS,
  type BuildConfig,
  type DesignLayout,
  type DrawnBuild,
  type ExtraLine,
  type Foundation,
  type HeldBack,
  type PlacedItem,
  type TreeKind,
} from './types';

const UID_CHARS = 8;
const BASE36 = 36;

/** Eight random base-36 characters. */
export function newUid(random: () => number = Math.random): string {
  let s = '';
  for (let i = 0; i < UID_CHARS; i++) s += Math.floor(random() * BASE36).toString(BASE36);
  return s;
}

/** What a load needs to know of the running designer. */
export interface LoadContext {
  /** True when the catalog knows the id. */
  known(id: string): boolean;
  /** True for a landscape id the designer has. */
  knownBiome(id: string): boolean;
  /** Registers a saved configured build; throws when it cannot. */
  registerConfig(id: string, config: BuildConfig): void;
  /** The design's current level and landscape, kept when the stored document has none. */
  current: Pick<DesignLayout, 'level' | 'biome' | 'biomeFor'>;
  newUid(): string;
  log(message: string, detail?: unknown): void;
}

export interface LoadResult {
  layout: DesignLayout;
  /** Things held back in this load (shown to the user as one toast). */
  heldCount: number;
  /** The stored time of day, when it is a number. */
  time?: number;
  /** The fixed day of the year, when the document fixes one; else the day follows today. */
  doy?: number;
}

const isObject = (v: unknown): v is Record<string, unknown> =>
  typeof v === 'object' && v !== null && !Array.isArray(v);
const isText = (v: unknown): v is string => typeof v === 'string';
const finite = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);
const numberOr0 = (v: unknown): number => (finite(v) ? v : 0);

/** The lot size a stored value loads as. */
export function normaliseAcres(v: unknown): number {
  if (!finite(v) || v <= 0) return 1;
  if ((ACRE_CHOICES as readonly number[]).includes(v)) return v;
  return ACRE_CHOICES.find((a) => a >= v) ?? ACRE_CHOICES[ACRE_CHOICES.length - 1];
}

/** The household size a stored value loads as: rounded, then kept within 1..12. */
export function normalisePeople(v: unknown): number {
  if (!finite(v)) return MIN_PEOPLE;
  return Math.min(MAX_PEOPLE, Math.max(MIN_PEOPLE, Math.round(v)));
}

function isConfig(v: unknown): v is BuildConfig {
  return isObject(v) && isText(v.b) && isObject(v.dims) && 'on' in v && 'pick' in v;
}

function isFitOut(v: unknown): v is FitOut {
  return isObject(v) && Array.isArray(v.items) && Array.isArray(v.fixtures);
}

/** A stored thing as a placed thing; null when it has no text id. */
export function normalisePlaced(raw: unknown, uid: () => string): PlacedItem | null {
  if (!isObject(raw) || !isText(raw.id)) return null;
  const p: PlacedItem = {
    uid: isText(raw.uid) && raw.uid !== '' ? raw.uid : uid(),
    id: raw.id,
    x: numberOr0(raw.x),
    z: numberOr0(raw.z),
    rot: numberOr0(raw.rot),
  };
  if (isText(raw.clip) && raw.clip !== '') p.clip = raw.clip;
  if (isText(raw.owner) && raw.owner !== '') p.owner = raw.owner;
  if (isFitOut(raw.interior)) p.interior = raw.interior;
  const m = raw.mount;
  if (isObject(m) && isText(m.on) && finite(m.y))
    p.mount = { on: m.on, y: m.y, tilt: finite(m.tilt) ? m.tilt : 0 };
  if ((FOUNDATIONS as readonly unknown[]).includes(raw.found)) p.found = raw.found as Foundation;
  return p;
}

function textList(v: unknown): string[] {
  return Array.isArray(v) ? v.filter(isText) : [];
}

/** The configurations to register: those inside `held`, then the top-level ones, which win. */
function gatherConfigs(doc: Record<string, unknown>): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  const held = doc.held;
  if (isObject(held) && isObject(held.cfgs)) Object.assign(out, held.cfgs);
  if (isObject(doc.cfgs)) Object.assign(out, doc.cfgs);
  return out;
}

/** Brings a stored document into shape; `raw` may be anything. */
export function normaliseLayout(raw: unknown, ctx: LoadContext): LoadResult {
  const doc = isObject(raw) ? raw : {};

  // 1. configured builds first: things that use them must resolve.
  const configs = gatherConfigs(doc);
  for (const [id, config] of Object.entries(configs)) {
    if (!isConfig(config)) continue;
    try {
      ctx.registerConfig(id, config);
    } catch (e) {
      ctx.log('[sim] skipped a saved build', e);
    }
  }

  // 2. things: loaded when known or a pack system, else held back with their configurations.
  const held = isObject(doc.held) ? doc.held : {};
  const listOf = (v: unknown): unknown[] => (Array.isArray(v) ? (v as unknown[]) : []);
  const candidates = [...listOf(doc.items), ...listOf(held.items)];
  const items: PlacedItem[] = [];
  const heldItems: PlacedItem[] = [];
  const heldCfgs: Record<string, BuildConfig> = {};
  for (const c of candidates) {
    const p = normalisePlaced(c, () => ctx.newUid());
    if (!p) continue;
    if (ctx.known(p.id) || p.id.startsWith('pack:')) {
      items.push(p);
      continue;
    }
    ctx.log('[sim] kept back', p.id);
    heldItems.push(p);
    const cfg = configs[p.id];
    if (isObject(cfg)) heldCfgs[p.id] = cfg as BuildConfig;
  }

  // 4. the rest of the fields.
  const layout: DesignLayout = {
    v: LAYOUT_VERSION,
    acres: normaliseAcres(doc.acres),
    people: normalisePeople(doc.people),
    items,
    extras: Array.isArray(doc.extras)
      ? (doc.extras.filter(isObject) as unknown as ExtraLine[])
      : [],
    level: doc.level === 'typical' || doc.level === 'frugal' ? doc.level : ctx.current.level,
  };
  if (isText(doc.preset) && doc.preset !== '') layout.preset = doc.preset;
  if (isText(doc.biome) && ctx.knownBiome(doc.biome)) {
    layout.biome = doc.biome;
    if (isText(doc.biomeFor)) layout.biomeFor = doc.biomeFor;
  } else if (ctx.current.biome) {
    layout.biome = ctx.current.biome;
    if (ctx.current.biomeFor !== undefined) layout.biomeFor = ctx.current.biomeFor;
  }
  if (Array.isArray(doc.builds)) {
    const builds = doc.builds.filter(
      (b): b is DrawnBuild => isObject(b) && (BUILD_KINDS as readonly unknown[]).includes(b.kind),
    );
    if (builds.length > 0) layout.builds = builds;
  }
  const g = doc.garden;
  if (isObject(g) && finite(g.bedKcal) && finite(g.rowKcal))
    layout.garden = { bedKcal: g.bedKcal, rowKcal: g.rowKcal };
  const unjoined = textList(doc.unjoined);
  if (unjoined.length > 0) layout.unjoined = unjoined;
  const joined = textList(doc.joined);
  if (joined.length > 0) layout.joined = joined;
  if (doc.clear === true) layout.clear = true;
  if (isObject(doc.trees)) {
    const trees: Record<string, TreeKind> = {};
    for (const [id, kind] of Object.entries(doc.trees)) {
      if ((TREE_KINDS as readonly unknown[]).includes(kind)) trees[id] = kind as TreeKind;
    }
    if (Object.keys(trees).length > 0) layout.trees = trees;
  }
  const done = textList(doc.seasonDone).slice(0, SEASON_DONE_MAX);
  if (done.length > 0) layout.seasonDone = done;
  if (heldItems.length > 0) {
    const kept: HeldBack = { items: heldItems, cfgs: heldCfgs };
    layout.held = kept;
  }

  const result: LoadResult = { layout, heldCount: heldItems.length };
  if (finite(doc.time)) result.time = doc.time;
  if (finite(doc.doy) && Math.round(doc.doy) >= 1 && Math.round(doc.doy) <= 366)
    result.doy = Math.round(doc.doy);
  return result;
}

/** The toast that says how many saved things were held back. */
export function heldToast(count: number): string {
  const things = count === 1 ? 'One saved thing' : `${count} saved things`;
  return `${things} couldn't load. It's kept with the lot and will come back once it can.`;
}

/** The document of a preset: its lot, people and things with new uids; null for an unknown id. */
export function presetLayout(
  preset: Preset,
  current: Pick<DesignLayout, 'level'>,
  ctx: { newUid(): string; knownBiome(id: string): boolean; countyKey: string },
): DesignLayout {
  const layout: DesignLayout = {
    v: LAYOUT_VERSION,
    acres: preset.acres,
    people: preset.people,
    items: preset.items.map((it) => {
      const p: PlacedItem = { uid: ctx.newUid(), id: it.id, x: it.x, z: it.z, rot: it.rot ?? 0 };
      if (it.interior) p.interior = structuredClone(it.interior);
      return p;
    }),
    extras: preset.extras.map((e) => ({ ...e })),
    preset: preset.id,
    level: current.level,
  };
  if (preset.biome && ctx.knownBiome(preset.biome)) {
    layout.biome = preset.biome;
    layout.biomeFor = ctx.countyKey;
  }
  return layout;
}

/** The empty lot of "Empty lot": the current acres and people, nothing placed. */
export function clearedLayout(
  current: Pick<DesignLayout, 'acres' | 'people' | 'level'>,
): DesignLayout {
  return {
    v: LAYOUT_VERSION,
    acres: current.acres,
    people: current.people,
    items: [],
    extras: [],
    level: current.level,
  };
}
