// One smart-fill run: the household's people set on the lot, the home fitted out inside, then up
// to 14 rounds of adding what the household balance still lacks, each thing at the spot its kind
// prefers. The whole run is one history step; an error stops it part way, and what was added stays.
import type { Catalog } from '../catalog';
import type { DesignLayout, PlacedItem } from '../design/types';
import { peopleStep } from '../interact/lot';
import { isPerson } from '../solvane';
import type { CatalogItem } from '../types';

export const MAX_ROUNDS = 14;
const MAX_PICKS = 2;
const MAX_BEDS = 6;
const BED_ID = 'bed';
const NEED_ORDER = ['water', 'power', 'sanitation', 'heat', 'shelter', 'food'];
const SHOWN_ADDITIONS = 4;

export interface NeedRow {
  key: string;
  label: string;
  status: 'short' | 'tight' | 'met' | 'na';
  suggest: readonly { id: string; name?: string }[];
}

export interface FillHost {
  readonly catalog: Catalog;
  state(): DesignLayout;
  busy(): boolean;
  setBusy(on: boolean): void;
  snapshot(): string;
  /** Records the run as one history step. */
  commit(before: string): void;
  /** Brings the scene in line with the state (no history). */
  redraw(): void;
  needRows(): readonly NeedRow[];
  spotNear(homeUid: string, item: CatalogItem): { x: number; z: number };
  fillHome(homeUid: string, people: number): Promise<void>;
  newUid(): string;
  random(): number;
  toast(text: string): void;
  log(message: string, detail?: unknown): void;
  /** Closes the warning card and stops placing and connecting. */
  calm(): void;
  /** Selects the home, when still there, and redraws the math. */
  finish(homeUid: string | null): void;
  undoKey(): string;
}

export const whoNeeds = (n: number): string => (n === 1 ? 'one person needs' : `${n} people need`);
const whoFor = (n: number): string => (n === 1 ? 'one person' : `${n} people`);

function ordered(rows: readonly NeedRow[]): NeedRow[] {
  const rank = (k: string): number => {
    const i = NEED_ORDER.indexOf(k);
    return i < 0 ? NEED_ORDER.length : i;
  };
  return rows
    .map((r, i) => ({ r, i }))
    .sort((a, b) => rank(a.r.key) - rank(b.r.key) || a.i - b.i)
    .map((x) => x.r);
}

function hasBed(state: DesignLayout, catalog: Catalog): boolean {
  return state.items.some((p) => {
    if (p.id === BED_ID) return true;
    const item = catalog.byId.get(p.id);
    return item?.builder === 'kit' && /\bbed\b/i.test(item.name);
  });
}

function place(host: FillHost, homeUid: string, item: CatalogItem, rot = 0): void {
  const spot = host.spotNear(homeUid, item);
  const p: PlacedItem = { uid: host.newUid(), id: item.id, x: spot.x, z: spot.z, rot };
  host.state().items.push(p);
  host.redraw();
}

/** Matches the people on the lot to the count: the last placed goes, or a man or woman comes. */
function matchPeople(host: FillHost, homeUid: string, people: number): void {
  const state = host.state();
  state.people = people;
  for (;;) {
    const persons = state.items.filter((p) => isPerson(p.id));
    if (persons.length > people) {
      const last = persons[persons.length - 1];
      state.items = state.items.filter((p) => p.uid !== last.uid);
      continue;
    }
    if (persons.length === people) break;
    const sex =
      (peopleStep(1, { ...state, people: persons.length }) as { add?: 'man' | 'woman' } | null)
        ?.add ?? 'man';
    const item = host.catalog.byId.get(sex);
    if (!item) break;
    place(host, homeUid, item, 45 * Math.floor(host.random() * 8));
  }
  host.redraw();
}

export async function runSmartFill(
  host: FillHost,
  homeUid: string,
  people: number,
  inside: boolean,
  outside: boolean,
): Promise<void> {
  if (host.busy()) return;
  if (!host.state().items.some((p) => p.uid === homeUid)) {
    host.toast("That home isn't on the lot any more");
    return;
  }
  const before = host.snapshot();
  host.setBusy(true);
  host.calm();
  host.toast(`Smart fill: working out what ${whoNeeds(people)}…`);
  const added: string[] = [];
  let stopped = false;
  try {
    matchPeople(host, homeUid, people);
    if (inside) await host.fillHome(homeUid, people);
    if (outside) {
      const picks = new Map<string, number>();
      let garden = false;
      for (let round = 0; round < MAX_ROUNDS; round++) {
        const rows = ordered(host.needRows());
        const row =
          rows.find(
            (r) =>
              r.status === 'short' && r.suggest.length > 0 && (picks.get(r.key) ?? 0) < MAX_PICKS,
          ) ??
          rows.find(
            (r) =>
              r.status === 'tight' &&
              (r.key === 'water' || r.key === 'heat') &&
              r.suggest.length > 0 &&
              !picks.has(r.key),
          );
        let id: string;
        if (row) {
          const n = picks.get(row.key) ?? 0;
          id = row.suggest[n % row.suggest.length].id;
          picks.set(row.key, n + 1);
        } else if (
          host.catalog.byId.has(BED_ID) &&
          !garden &&
          !hasBed(host.state(), host.catalog)
        ) {
          id = BED_ID;
          garden = true;
        } else break;
        const item = host.catalog.byId.get(id);
        if (!item) continue;
        const qty = id === BED_ID ? Math.min(MAX_BEDS, Math.max(1, people)) : 1;
        for (let k = 0; k < qty; k++) place(host, homeUid, item);
        added.push(qty > 1 ? `${qty} × ${item.name}` : item.name);
      }
    }
  } catch (e) {
    host.log('[sim] smart fill stopped', e);
    stopped = true;
  } finally {
    host.setBusy(false);
    host.redraw();
    host.commit(before);
    host.finish(host.state().items.some((p) => p.uid === homeUid) ? homeUid : null);
  }
  if (stopped) {
    host.toast(`Smart fill stopped part way · ${host.undoKey()} takes back what it added`);
    return;
  }
  let text = `Filled for ${whoFor(people)}`;
  if (added.length) {
    text += `: added ${added.slice(0, SHOWN_ADDITIONS).join(', ')}`;
    if (added.length > SHOWN_ADDITIONS) text += ` and ${added.length - SHOWN_ADDITIONS} more`;
  }
  const short = host
    .needRows()
    .filter((r) => r.status === 'short')
    .map((r) => r.label.toLowerCase());
  text += short.length ? `. Still short: ${short.join(', ')}.` : '. Every basic need is covered.';
  host.toast(text);
}
