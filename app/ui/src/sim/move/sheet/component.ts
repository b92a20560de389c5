// The move-plan sheet as a designer part: the host built from the designer, the card docked in
// the move-plan pane, the Roadmap, Location and Plan tabs showing its views (the start sheet
// until a plan is deployed), and Deploy laying the plan out on the lot.
import { getCounty, searchPlaces } from '../../../lib/bridge';
import { computeDesignMath, adjustChecks, type MathInputs } from '../../design/math';
import type { DesignLayout } from '../../design/types';
import type { Catalog } from '../../catalog';
import type { CountyClimate, SimOptions } from '../../app/options';
import { placeHooks } from '../../app/place-hooks';
import { MOVE_PLAN_TABS, type TabId } from '../../ui/template';

import { findParcel } from '../../geodata/parcels';
import { placeSearch } from '../../geodata/place-search';
import type { SourceFetch } from '../../geo/sources';
import { feedMonth } from '../../warn/feed';
import { openShopping, type ShoppingApp } from '../../shopping/component';
import { drawingTakeoff } from '../../draw/takeoff';
import { warningsOf } from '../../warn/component';
import type { GrowShow } from '../../app/grow-hooks';
import type { SimComponent } from '../../app/part';
import type { Object3D } from 'three';
import type { TextStore } from '../../../lib/storage';
import type { PlacedForRoad } from '../roadmap';
import { deployPlan } from './deploy-plan';
import type { CardView, DeployHost } from './host';
import { DeploySheet } from './sheet';
import { decodeVin, fuelEconomy } from '../helpers/vehicles';
import { reverseLookup } from '../helpers/reverse';
import { soilLookup } from '../helpers/soil';
import { solarClimateLoader } from '../../services/solar-climate';
import { wildlifeLoader } from '../../geodata/wildlife';
import { playMoveSound } from '../helpers/sounds';
import type { Sounds } from '../../app/sound';

export type DeployApp = ShoppingApp & {
  readonly catalog: Catalog;
  readonly state: DesignLayout;
  readonly root: HTMLElement;
  readonly parts: ReadonlyMap<string, unknown>;
  tab: TabId | null;
  openTab(tab: TabId, toggle?: boolean): void;
  q<T extends HTMLElement = HTMLElement>(selector: string): T;
  readonly doc: {
    readonly state: DesignLayout;
    applyLayout(layout: unknown, withHistory?: boolean): unknown;
    mutate(change: (s: DesignLayout) => void): boolean;
    newUid(): string;
    renderMath(): unknown;
  };
  readonly opts: SimOptions;
  readonly deps: {
    store: TextStore;
    now(): number;
    timers: { set(fn: () => void, ms: number): number; clear(id: number): void };
    log(message: string, detail?: unknown): void;
  };
  readonly sources: SourceFetch;
  readonly objects: ReadonlyMap<string, Object3D>;
  readonly isDisposed: boolean;
  setCounty(county: CountyClimate): void;
  lot?(): { addItemAuto(id: string): string | null } | undefined;
  mathInputs(): MathInputs;
  frameLot(): void;
  open(url: string): void;
  toast(text: string): void;
  later(ms: number, fn: () => void): number;
};

/** The placed things with their catalog items, priced for the roadmap. */
function sceneOf(app: DeployApp): PlacedForRoad[] {
  return app.doc.state.items.flatMap((p) => {
    const item = app.catalog.byId.get(p.id);
    if (!item) return [];
    return [
      {
        item,
        ...(p.interior ? { interior: p.interior } : {}),
        ...(p.owner ? { owner: p.owner } : {}),
      },
    ];
  });
}

function hostOf(app: DeployApp, sheet: () => DeploySheet | null): DeployHost {
  const place = placeHooks(app);
  const sources = app.sources;
  const loadSun = solarClimateLoader({ sources, store: app.deps.store });
  const loadWildlife = wildlifeLoader({
    sources,
    log: (m, d) => app.deps.log(m, d),
    now: () => app.deps.now(),
  });
  const fill = () =>
    app.parts.get('smartFill') as
      { fillHome?(uid: string, people: number): Promise<void> } | undefined;
  return {
    root: app.root,
    store: app.deps.store,
    now: () => app.deps.now(),
    later: (ms, fn) => app.later(ms, fn),
    clear: (id) => app.deps.timers.clear(id),
    county: () => app.opts.county,
    ...(place.findPlace ? { findPlace: (q: string) => place.findPlace!(q) } : {}),
    ...(place.pickPlace ? { pickPlace: (id: string) => place.pickPlace!(id) } : {}),
    deploy: (inputs) =>
      deployPlan(
        {
          doc: app.doc,
          newUid: () => app.doc.newUid(),
          frameLot: () => app.frameLot(),
          county: () => app.opts.county,
          fillHome: (uid, people) => fill()?.fillHome?.(uid, people) ?? Promise.resolve(),
          setView: (v) => {
            const s = sheet();
            if (s) s.view = v;
          },
        },
        inputs,
      ),
    scene: () => sceneOf(app),
    feed: () => feedMonth(sceneOf(app).map((p) => ({ builder: p.item.builder }))),
    mainHome: () => place.mainHome(),
    turnHome: (uid, rot) => place.turnHome(uid, rot),
    placeSearch: (text) => placeSearch(text, { sources, pack: { searchPlaces, getCounty } }),
    findParcel: (pin, address) =>
      findParcel(pin.lat, pin.lon, address, { sources, log: (m, d) => app.deps.log(m, d) }),
    checks: () => {
      const dm = computeDesignMath(app.doc.state, app.catalog, app.mathInputs());
      return adjustChecks(dm.math.checks, dm.balance);
    },
    openShopping: () => openShopping(app),
    open: (url) => app.open(url),
    toast: (text) => app.toast(text),
    copy: (text) => navigator.clipboard.writeText(text).then(() => true),
    shown: (view) => {
      if (view && app.tab !== view) app.openTab(view, false);
    },
    fundsChanged: () => void app.doc.renderMath(),
    reverse: (pin) => reverseLookup(pin, sources),
    decodeVin: (vin) => decodeVin(vin, sources),
    fuelEconomy: (year, make, model) => fuelEconomy(year, make, model, sources),
    soil: (pin) => soilLookup(pin, sources),
    wildlife: (county) => loadWildlife(county),
    catalogItem: (id) => app.catalog.byId.get(id),
    fireIssues: () => warningsOf(app)?.fireZoneIssues() ?? [],
    sunHours: (lat, lon) => loadSun(lat, lon).then((c) => c.tilted.ANN ?? null),
    // The designer's one audio context, kept by the pulses part (which follows the Sounds switch).
    sound: (name) => {
      const shared = (app.parts.get('pulses') as { sounds?: Sounds } | undefined)?.sounds;
      if (shared) playMoveSound(shared, name);
    },
    buildMaterials: () =>
      (app.doc.state.builds ?? []).flatMap((b) => drawingTakeoff(b)?.lines ?? []),
    fenceDrawn: () => (app.doc.state.builds ?? []).some((b) => b.kind === 'fence'),
    fireZones: (on) => {
      const w = warningsOf(app);
      if (!w) return false;
      const show = on ?? !w.fireZones;
      w.setFireZones(show);
      return show;
    },
    addItem: (id) => !!app.lot?.()?.addItemAuto(id),
    garden: (plan, day) =>
      (app.parts.get('grow') as Pick<GrowShow, 'showGrow'> | undefined)?.showGrow(plan, day),
    // The walk, made after this one, runs the guided questions (the survey alone without it).
    survey: () => {
      const walk = app.parts.get('walk') as { startWalk?(): void } | undefined;
      if (walk?.startWalk) walk.startWalk();
      else (app.parts.get('survey') as { start?(): void } | undefined)?.start?.();
    },
  };
}

export interface DeployPart extends SimComponent {
  readonly sheet: DeploySheet;
}

/** The part: one sheet for the designer, its card docked in the move-plan pane and hidden. */
export function createDeploy(app: DeployApp): DeployPart {
  let sheet: DeploySheet | null = null;
  sheet = new DeploySheet(hostOf(app, () => sheet));
  const s = sheet;
  s.mount(app.q('.sim-pane-deploy'));
  return {
    sheet: s,
    tabShown: (tab: TabId) => {
      if (!MOVE_PLAN_TABS.includes(tab)) return;
      if (!s.deployed) {
        if (s.sheet.hidden) s.showStart();
        return;
      }
      if (s.view !== tab || s.card.hidden) s.showView(tab as CardView);
    },
    changed: () => s.refresh(),
    holdsKeys: () => !s.sheet.hidden,
    dispose: () => s.dispose(),
  };
}

/** The designer's move-plan sheet, when the part is present. */
export function deployOf(app: { parts: ReadonlyMap<string, unknown> }): DeploySheet | undefined {
  return (app.parts.get('deploy') as DeployPart | undefined)?.sheet;
}
