// The text form of a design: one JSON text with the fields in document order, optional fields
// left out when empty. History entries, the autosave and saved designs are all this text.
import type { BuildConfig, DesignLayout, PlacedItem, ViewSave } from './types';
import { LAYOUT_VERSION } from './types';

function placedInOrder(p: PlacedItem): PlacedItem {
  const out: PlacedItem = { uid: p.uid, id: p.id, x: p.x, z: p.z, rot: p.rot };
  if (p.clip) out.clip = p.clip;
  if (p.owner) out.owner = p.owner;
  if (p.interior) out.interior = p.interior;
  if (p.mount) out.mount = p.mount;
  if (p.found) out.found = p.found;
  return out;
}

const filled = (list: readonly unknown[] | undefined): boolean =>
  list !== undefined && list.length > 0;
const hasKeys = (o: object | undefined): boolean => o !== undefined && Object.keys(o).length > 0;

/**
 * The document in field order. `configOf` answers the configuration of an id that is a
 * configured build of this mount; every placed one is written under `cfgs`.
 */
export function orderedLayout(
  state: DesignLayout,
  configOf: (id: string) => BuildConfig | undefined,
): DesignLayout {
  // Assigning in order keeps JSON.stringify's key order equal to the document's field order.
  const ordered: Record<string, unknown> = {
    v: LAYOUT_VERSION,
    acres: state.acres,
    people: state.people,
    items: state.items.map(placedInOrder),
    extras: state.extras,
  };
  if (state.preset) ordered.preset = state.preset;
  ordered.level = state.level;
  if (state.biome) {
    ordered.biome = state.biome;
    if (state.biomeFor !== undefined) ordered.biomeFor = state.biomeFor;
  }
  if (filled(state.builds)) ordered.builds = state.builds;
  if (state.garden) ordered.garden = state.garden;
  if (filled(state.unjoined)) ordered.unjoined = state.unjoined;
  if (filled(state.joined)) ordered.joined = state.joined;
  const cfgs: Record<string, BuildConfig> = {};
  for (const p of state.items) {
    const c = configOf(p.id);
    if (c) cfgs[p.id] = c;
  }
  if (hasKeys(cfgs)) ordered.cfgs = cfgs;
  if (state.clear === true) ordered.clear = true;
  if (hasKeys(state.trees)) ordered.trees = state.trees;
  if (filled(state.seasonDone)) ordered.seasonDone = state.seasonDone;
  if (state.held && (filled(state.held.items) || hasKeys(state.held.cfgs)))
    ordered.held = state.held;
  return ordered as unknown as DesignLayout;
}

/** The snapshot text of a document. */
export function snapshotText(
  state: DesignLayout,
  configOf: (id: string) => BuildConfig | undefined = () => undefined,
): string {
  return JSON.stringify(orderedLayout(state, configOf));
}

/** A snapshot text with the view fields added, as the autosave and saved designs keep it. */
export function withView(snapshot: string, view: ViewSave): string {
  let tail = `,"time":${JSON.stringify(view.time)}`;
  if (view.doy !== undefined) tail += `,"doy":${JSON.stringify(view.doy)}`;
  return snapshot.slice(0, -1) + tail + '}';
}

/** Number of placed things in a stored text; 0 when it does not parse. */
export function storedItemCount(text: string | null): number {
  if (!text) return 0;
  try {
    const doc = JSON.parse(text) as { items?: unknown };
    return Array.isArray(doc.items) ? doc.items.length : 0;
  } catch {
    return 0;
  }
}
