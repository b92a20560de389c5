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
import { buildItems } from '../../shopping/builds';
import { joinItems } from '../../joins/extras';
import { joinsOf } from '../../joins/ops';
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
import type { LatLon } from '../../geodata/coords';
import type { NeighbourhoodInfo } from '../../geodata/place-data';
import type { TerrainInfo } from '../../terrain/info';
import { contourStepFor } from '../../world/contours';
import { radonLoader } from '../../land/radon';
import type { LookId } from './land-table';
import type { PinnedGround } from './host';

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
    fetch?: typeof fetch;
    now(): number;
    timers: { set(fn: () => void, ms: number): number; clear(id: number): void };
    log(message: string, detail?: unknown): void;
  };
  readonly sources: SourceFetch;
  readonly objects: ReadonlyMap<string, Object3D>;
  readonly isDisposed: boolean;
  readonly thumbs: ReadonlyMap<string, string>;
  readonly world: {
    setLook?(look: LookId): void;
    setContours?(step: number): void;
    readonly contours?: number;
  };
  readonly ground: { readonly info: TerrainInfo | null; relief(): number | null };
  showAerial?(pin: LatLon | null): Promise<boolean>;
  neighbourhoodInfo?(): NeighbourhoodInfo | null;
  watchNeighbourhood?(fn: () => void): void;
  setCounty(county: CountyClimate): void;
  lot?(): { addItemAuto(id: string): string | null } | undefined;
  mathInputs(): MathInputs;
  frameLot(): void;
  open(url: string): void;
  toast(text: string): void;
  later(ms: number, fn: () => void): number;
};

/**
 * What the plan prices: the placed things with their catalog items, then each take-off line of the
 * drawn paths, fences and drip lines and each part of the joins between things as items of their own.
 */
function sceneOf(app: DeployApp): PlacedForRoad[] {
  const built = buildItems(app.doc.state.builds ?? [], drawingTakeoff);
  const joined = joinItems(joinsOf(app)?.joins ?? []).map((item) => ({ item }));
  return [...placedOf(app), ...built, ...joined];
}

/** The placed things with their catalog items. */
function placedOf(app: DeployApp): PlacedForRoad[] {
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

/** The ground under the lot when it lies at the land pin. */
function pinnedGround(app: DeployApp): PinnedGround | null {
  const info = app.ground.info;
  return info?.exact
    ? { elev: info.elev, pct: info.pct, toward: info.toward, drop: info.drop, src: info.src }
    : null;
}

/** The designer's ground hooks of the land block. */
function groundHooks(app: DeployApp): Partial<DeployHost> {
  const fetchText = (path: string) =>
    (app.deps.fetch ?? fetch)(path).then((r) => {
      if (!r.ok) throw new Error(`${path} ${r.status}`);
      return r.text();
    });
  return {
    ...(app.showAerial ? { aerial: (pin: LatLon | null) => app.showAerial!(pin) } : {}),
    look: (mode) => app.world.setLook?.(mode),
    ground: () => pinnedGround(app),
    contours: (on) => {
      if (on !== undefined) app.world.setContours?.(on ? contourStepFor(app.ground.relief()) : 0);
      return (app.world.contours ?? 0) > 0;
    },
    neighbourhood: () => app.neighbourhoodInfo?.() ?? null,
    ...(app.watchNeighbourhood
      ? { watchNeighbourhood: (fn: () => void) => app.watchNeighbourhood!(fn) }
      : {}),
    radon: radonLoader(fetchText),
  };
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
    ...groundHooks(app),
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
    thumb: (builder) => app.thumbs.get(builder),
    feed: () => feedMonth(placedOf(app).map((p) => ({ builder: p.item.builder }))),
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
  // The designer's ground follows the move plan's pin and parcel (unless the page gave its own).
  app.opts.landPlan ??= () => {
    const i = sheet?.inputs;
    return i?.pin ? { pin: i.pin, parcel: i.parcel ?? null } : null;
  };
  sheet = new DeploySheet(hostOf(app, () => sheet));
  const s = sheet;
  s.mount(app.q('.sim-pane-deploy'));
  s.start();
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
