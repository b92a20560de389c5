// The smart-fill part of the designer: the card (people, the two switches, Fill it), the home it
// works on, and the run wired to the lot: one history step under the designer's bulk mark, spots
// chosen round the home with the siting rules, the inside fitted with the interior fitter.
import './smartfill.css';
import type { Object3D } from 'three';

import type { Catalog } from '../catalog';
import { computeDesignMath, householdSize, type MathInputs } from '../design/math';
import type { DesignLayout } from '../design/types';
import { interiorOf } from '../interior/component';
import { joinsOf } from '../joins/ops';
import { lotOf } from '../panels/component';
import { html, iconMarkup, setHtml } from '../panels/html';
import { simIcon } from '../panels/icons';
import { isMacPlatform, shortcutText } from '../../lib/shortcuts';
import type { CatalogItem } from '../types';
import { warningsOf } from '../warn/component';
import { fillHome, type FillHomeHost } from './fillhome';
import { mainHomeUid } from './home';
import { homePlan, type PlanApp } from './plan';
import { runSmartFill, whoNeeds, type FillHost } from './run';
import { spotNear } from './spots';

export interface SmartFillApp extends PlanApp {
  readonly catalog: Catalog;
  readonly root: HTMLElement;
  readonly doc: {
    state: DesignLayout;
    mutate(change: (s: DesignLayout) => void): boolean;
    snapshot(): string;
    commit(before: string): boolean;
    newUid(): string;
    renderMath(): unknown;
  };
  readonly objects: ReadonlyMap<string, Object3D>;
  readonly world: { readonly half: number; readonly quality: string };
  readonly deps: PlanApp['deps'] & {
    random(): number;
    log(message: string, detail?: unknown): void;
  };
  readonly opts: {
    county?: {
      name?: string | null;
      state?: string | null;
      lat?: number | null;
      lng?: number | null;
    } | null;
  };
  readonly parts: ReadonlyMap<string, unknown>;
  readonly ground: { groundY(x: number, z: number): number };
  bulk: boolean;
  selected: string | null;
  mathInputs(): MathInputs;
  sync(): void;
  select(uid: string | null): void;
  toast(text: string): void;
  q<T extends HTMLElement = HTMLElement>(selector: string): T;
}

const MIN_PEOPLE = 1;
const MAX_PEOPLE = 12;

interface Card {
  uid: string;
  people: number;
  inside: boolean;
  outside: boolean;
}

function radiusOf(item: CatalogItem, app: SmartFillApp): number {
  const shapes = joinsOf(app)?.shapes;
  if (!shapes) return 1;
  const s = shapes.shapeOf(item);
  return (Math.max(s.maxX - s.minX, s.maxZ - s.minZ) * (item.scale ?? 1)) / 2;
}

export function createSmartFill(app: SmartFillApp) {
  const holder = app.q('.sim-smartfill-card');
  let card: Card | null = null;
  const mac = isMacPlatform();

  const homeName = (uid: string): string => {
    const p = app.doc.state.items.find((t) => t.uid === uid);
    const name = (p && app.catalog.byId.get(p.id)?.name) ?? 'home';
    return name.replace(/\s*[([][^)\]]*[)\]]\s*$/, '');
  };

  const render = (): void => {
    if (card && !app.doc.state.items.some((p) => p.uid === card?.uid)) card = null;
    holder.hidden = !card;
    if (!card) {
      holder.replaceChildren();
      return;
    }
    const c = card;
    setHtml(
      holder,
      html`<div class="sim-sf" role="dialog" aria-label="Smart fill"><div class="sim-sf-h">${iconMarkup(simIcon('plus', 18))}<b>Smart fill</b><button type="button" data-sf="close" aria-label="Close">×</button></div>
<p>Everything ${whoNeeds(c.people)} at the ${homeName(c.uid)}: the inside fitted out, then water, power, a toilet, heat and a garden around it, each in a sensible spot.</p>
<div class="sim-sf-people"><span>People living here</span><button type="button" data-sf="fewer" aria-label="Fewer"${c.people <= MIN_PEOPLE ? html` disabled` : html``}>−</button><b>${c.people}</b><button type="button" data-sf="more" aria-label="More"${c.people >= MAX_PEOPLE ? html` disabled` : html``}>+</button></div>
<label><input type="checkbox" data-sf="inside"${c.inside ? html` checked` : html``}> Fit out the inside</label>
<label><input type="checkbox" data-sf="outside"${c.outside ? html` checked` : html``}> Add what's missing around it</label>
<div class="sim-sf-acts"><button type="button" class="sim-act" data-sf="close">Cancel</button><button type="button" class="sim-act is-primary" data-sf="fill">${iconMarkup(simIcon('plus', 14))}Fill it</button></div></div>`,
    );
  };

  const open = (uid?: string | null): void => {
    const home = uid ?? mainHomeUid(app.doc.state, app.catalog, app.selected);
    if (!home) {
      app.toast('Add a home first: Systems › Shelter, or build one in the Build tab');
      return;
    }
    card = { uid: home, people: householdSize(app.doc.state), inside: true, outside: true };
    render();
  };

  const fillHost: FillHomeHost = {
    plan: (uid) => homePlan(app, uid),
    rackSpot: (uid, n, product) => interiorOf(app)?.hooks.rackSpot(uid, n, product) ?? null,
    store: (uid, fill) => {
      const change = (s: DesignLayout): void => {
        const t = s.items.find((p) => p.uid === uid);
        if (t) t.interior = fill;
      };
      if (app.bulk) {
        change(app.doc.state);
        app.sync();
      } else app.doc.mutate(change);
    },
    toast: (t) => app.toast(t),
  };

  /** The county's place and its sun data (none when the county has no spot or the lookup fails). */
  const fillInside = async (uid: string, people: number): Promise<void> => {
    const c = app.opts.county;
    const place =
      c && typeof c.lat === 'number' && typeof c.lng === 'number'
        ? { name: `${c.name ?? ''}, ${c.state ?? ''}`, lat: c.lat, lon: c.lng }
        : null;
    const hooks = interiorOf(app)?.hooks;
    const sun =
      place && hooks ? await hooks.loadSun(place.lat, place.lon).catch(() => undefined) : undefined;
    await fillHome(fillHost, uid, place, sun, people);
  };

  const host: FillHost = {
    catalog: app.catalog,
    state: () => app.doc.state,
    busy: () => app.bulk,
    setBusy: (on) => (app.bulk = on),
    snapshot: () => app.doc.snapshot(),
    commit: (before) => void app.doc.commit(before),
    redraw: () => app.sync(),
    needRows: () => {
      joinsOf(app)?.refresh(false);
      return computeDesignMath(app.doc.state, app.catalog, app.mathInputs()).balance;
    },
    spotNear: (homeUid, item) => {
      const w = warningsOf(app);
      const ctx = w ? w.pctx(true, true) : null;
      const home = ctx?.list.find((t) => t.uid === homeUid);
      if (!ctx || !home) return lotOf(app)?.freeSpotFor(item) ?? { x: 0, z: 0 };
      return spotNear({
        ctx,
        home,
        item,
        half: app.world.half,
        radius: (i) => radiusOf(i, app),
        groundAt: (x, z) => app.ground.groundY(x, z),
        random: () => app.deps.random(),
        freeSpot: (i) => lotOf(app)?.freeSpotFor(i) ?? { x: 0, z: 0 },
      });
    },
    fillHome: (uid, people) => fillInside(uid, people),
    newUid: () => app.doc.newUid(),
    random: () => app.deps.random(),
    toast: (t) => app.toast(t),
    log: (m, d) => app.deps.log(m, d),
    calm: () => {
      warningsOf(app)?.hideWarn();
      (app.parts.get('interact') as { escape?(): boolean } | undefined)?.escape?.();
    },
    finish: (uid) => {
      app.select(uid);
      app.doc.renderMath();
    },
    undoKey: () => shortcutText('Z', mac).shown,
  };

  const onClick = (e: Event): void => {
    const act = (e.target as Element).closest<HTMLElement>('[data-sf]')?.dataset.sf;
    if (!card || !act) return;
    if (act === 'close') card = null;
    else if (act === 'fewer') card.people = Math.max(MIN_PEOPLE, card.people - 1);
    else if (act === 'more') card.people = Math.min(MAX_PEOPLE, card.people + 1);
    else if (act === 'inside') card.inside = !card.inside;
    else if (act === 'outside') card.outside = !card.outside;
    else if (act === 'fill') {
      const c = card;
      card = null;
      render();
      void runSmartFill(host, c.uid, c.people, c.inside, c.outside);
      return;
    }
    render();
  };
  holder.addEventListener('click', onClick);
  const wand = app.q('.sim-smartfill');
  const onWand = (): void => open();
  wand.addEventListener('click', onWand);

  return {
    open,
    /** Fits out one home inside for `people`, sized to the county's sun when it loads. */
    fillHome: fillInside,
    run: (uid: string, people: number, inside = true, outside = true) =>
      runSmartFill(host, uid, people, inside, outside),
    holdsKeys: () => app.bulk,
    changed: () => {
      if (card) render();
    },
    escape: () => {
      if (!card) return false;
      card = null;
      render();
      return true;
    },
    dispose: () => {
      holder.removeEventListener('click', onClick);
      wand.removeEventListener('click', onWand);
    },
  };
}
