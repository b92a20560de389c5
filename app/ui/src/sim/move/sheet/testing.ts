// Test help for the move-plan sheet: a fake designer host on a manual clock, its calls recorded,
// and the sheets a test file opens over such hosts.
import { createCatalog } from '../../catalog';
import { MemoryStore } from '../../design/testing';
import { ManualTimers } from '../../app/testing';
import type { CountyClimate, PlaceHit } from '../../app/options';
import { layoutFromInputs } from '../site';
import type { PlacedForRoad } from '../roadmap';
import type { MoveInputs } from '../types';
import type { DeployHost } from './host';
import { DeploySheet } from './sheet';

/** A county record with every value null but the ones given. */
export function testCounty(over: Partial<CountyClimate> = {}): CountyClimate {
  return {
    name: null,
    state: null,
    rainfall_in: null,
    temp_min_f: null,
    temp_max_f: null,
    lat: null,
    solar_kwh_m2_day: null,
    lng: null,
    temp_mean_f: null,
    snowfall_in: null,
    settlement: null,
    rucc: null,
    pop_density: null,
    terrain: null,
    fips: null,
    thow_status: null,
    composting_status: null,
    min_sq_ft: null,
    land_cost_per_acre: null,
    freeze_months: null,
    hazards: null,
    elevation_m: null,
    lean: null,
    pres_year: null,
    ...over,
  };
}

export const SEVIER = testCounty({
  name: 'Sevier',
  state: 'TN',
  fips: '47155',
  lat: 35.79,
  lng: -83.52,
  rainfall_in: 50,
  land_cost_per_acre: 9000,
  freeze_months: 3,
});

export interface FakeHost extends DeployHost {
  readonly timers: ManualTimers;
  readonly toasts: string[];
  readonly deployed: MoveInputs[];
  readonly files: { name: string; text: string }[];
  placed: PlacedForRoad[];
  current: CountyClimate | undefined;
}

/** A host whose deploy lays the answers out as the scene, on a manual clock starting at `start`. */
export function fakeHost(
  over: Partial<DeployHost> = {},
  start = Date.UTC(2026, 11, 17, 12),
): FakeHost {
  const root = document.createElement('div');
  document.body.append(root);
  const catalog = createCatalog();
  const timers = new ManualTimers();
  const host: FakeHost = {
    root,
    store: new MemoryStore(),
    timers,
    toasts: [],
    deployed: [],
    files: [],
    placed: [],
    current: SEVIER,
    now: () => start + timers.now,
    later: (ms, fn) => timers.set(fn, ms),
    clear: (id) => timers.clear(id),
    county: () => host.current,
    findPlace: (text: string): Promise<PlaceHit[]> =>
      Promise.resolve(/sevier/i.test(text) ? [{ id: '47155', label: 'Sevier', sub: 'TN' }] : []),
    pickPlace: (id: string) => Promise.resolve(id === '47155'),
    deploy: (inputs) => {
      host.deployed.push(inputs);
      const layout = layoutFromInputs(inputs, host.current);
      host.placed = layout.items.flatMap((i) => {
        const item = catalog.byId.get(i.id);
        return item ? [{ item, ...(i.owner ? { owner: i.owner } : {}) }] : [];
      });
      return Promise.resolve();
    },
    scene: () => host.placed,
    feed: () => null,
    mainHome: () => null,
    turnHome: () => undefined,
    checks: () => [],
    openShopping: () => undefined,
    open: () => undefined,
    toast: (t) => host.toasts.push(t),
    shown: () => undefined,
    fundsChanged: () => undefined,
    saveFile: (name, bytes) => {
      host.files.push({ name, text: new TextDecoder().decode(bytes) });
      return Promise.resolve(true);
    },
    ...over,
  };
  return host;
}

/** The sheets a test file opened over fake hosts, closed after each case. */
export class OpenSheets {
  private readonly sheets: DeploySheet[] = [];

  /** A new sheet over a fake host changed by `over`. */
  open(over: Partial<DeployHost> = {}): { s: DeploySheet; host: FakeHost } {
    const host = fakeHost(over);
    const s = new DeploySheet(host);
    this.sheets.push(s);
    return { s, host };
  }

  /** Disposes every sheet opened and clears the page's storage and body. */
  closeAll(): void {
    for (const s of this.sheets.splice(0)) s.dispose();
    localStorage.clear();
    document.body.replaceChildren();
  }
}

/** Lets promise callbacks run. */
export const settle = async (): Promise<void> => {
  for (let i = 0; i < 5; i++) await Promise.resolve();
};

/** Answers the start sheet with `household` and deploys in the host's county. */
export async function deployHousehold(
  s: DeploySheet,
  household: MoveInputs['household'] = 'single',
): Promise<void> {
  s.showStart();
  clickAt(s.sheet, `[data-a="household"][data-v="${household}"]`);
  clickAt(s.sheet, '[data-a="deploy"]');
  await settle();
}

/** Clicks the element at `selector` under `root`; fails when there is none. */
export function clickAt(root: Element, selector: string): void {
  const el = root.querySelector<HTMLElement>(selector);
  if (!el) throw new Error(`nothing at ${selector}`);
  el.click();
}

/** Types into the field at `selector` and sends its input and change events. */
export function typeAt(root: Element, selector: string, text: string): void {
  const el = root.querySelector<HTMLInputElement>(selector);
  if (!el) throw new Error(`nothing at ${selector}`);
  el.value = text;
  el.dispatchEvent(new Event('input', { bubbles: true }));
  el.dispatchEvent(new Event('change', { bubbles: true }));
}
