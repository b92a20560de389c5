// The panels as a part of the designer: the toolbox in the Systems tab, the inspector and the
// math panel, redrawn whole after every change, with their clicks turned into design changes.
import { listen } from '../../lib/dom';
import './panels.css';
import type { DesignMath } from '../design/math';
import type { DesignLayout } from '../design/types';
import { PRESETS, type Catalog } from '../catalog';
import { productUrl } from '../shoplinks';
import { getPriceMode, itemInMode, type PriceMode } from '../pricemode';
import type { LotInteraction } from '../interact/controller';
import { setHtml } from './html';
import { renderToolbox, ALL, type ToolboxFilter } from './toolbox';
import {
  clipOfChoice,
  groupCardHtml,
  inspectorHtml,
  type AnimalFacts,
  type PanelWarning,
} from './inspector';
import { mathHtml, type GroundFacts } from './math';
import { joinsOf } from '../joins/ops';
import { isClass } from '../rules/classes';
import { JOIN_PARTS_SEEN } from '../joins/parts';
import { chipOf, chosenCard, connectionCards, type ConnectionCard } from '../joins/cards';
import { connectionCardHtml, connectionListHtml } from './connection';
import type { Html } from './html';
import { isMacPlatform } from '../../lib/shortcuts';
import { effectiveIn } from '../interior/effective';
import { hasInterior } from '../models/detailed';
import type { FitOut } from '../types';

/** Tiles this far below (or above) the list's visible part ask for their pictures already. */
const TILE_LOOKAHEAD = '50% 0px';

/** What the panels use of the designer. */
export interface PanelsApp {
  readonly root: HTMLElement;
  readonly catalog: Catalog;
  readonly doc: {
    state: DesignLayout;
    lastMath: DesignMath | null;
    mutate(change: (s: DesignLayout) => void): boolean;
    renderMath(): unknown;
  };
  readonly thumbs: ReadonlyMap<string, string>;
  readonly mathOpen: Set<string>;
  readonly mathListeners: Set<(math: DesignMath) => void>;
  readonly selectListeners: Set<(uid: string | null) => void>;
  readonly thumbListeners: Set<(model: string, url: string) => void>;
  /** Asks for the pictures of these models. */
  wantThumbs(models: Iterable<string>): void;
  readonly parts: ReadonlyMap<string, unknown>;
  readonly chores: boolean;
  readonly opts: {
    county?: { name?: string | null; state?: string | null; lat?: number | null } | null;
  };
  selected: string | null;
  q<T extends HTMLElement = HTMLElement>(selector: string): T;
  open(url: string): void;
  toast(text: string): void;
  /** Configured builds by catalog id: their inspector offers "Edit build". */
  readonly configs?: ReadonlyMap<string, unknown>;
  /** Opens the Build tab on a placed configured build. */
  editConfigured?(uid: string): void;
  /** The Ground card's facts, once real ground is known. */
  readonly ground?: { facts(): GroundFacts | null };
}

/** The placement warnings' lines for a thing, when that part is present. */
function warnFacts(
  app: PanelsApp,
  uid: string,
): { warnings?: PanelWarning[]; animal?: AnimalFacts } {
  const part = app.parts.get('warnings') as
    | {
        warnings?: {
          inspectorFacts(uid: string): { warnings: PanelWarning[]; animal?: AnimalFacts };
        };
      }
    | undefined;
  const facts = part?.warnings?.inspectorFacts(uid);
  if (!facts) return {};
  return { warnings: facts.warnings, ...(facts.animal ? { animal: facts.animal } : {}) };
}

/** The interior editor of a designer, when it has one. */
/** The drawing tool's path toggle, when that part is present. */
function pathTool(
  app: PanelsApp,
): { onPath(uid: string): boolean; togglePathStop(uid: string): void } | undefined {
  return (app.parts.get('buildTools') as { tools?: ReturnType<typeof pathTool> } | undefined)
    ?.tools;
}

function interiorPart(app: PanelsApp): { enter?(uid: string): void } | undefined {
  const part = app.parts.get('interior') as { enter?(uid: string): void } | undefined;
  return part?.enter ? part : undefined;
}

/** Whether a home's fit-out holds anything: its button edits it, else fills it. */
function fitState(fit: FitOut | undefined): 'empty' | 'filled' {
  return fit && (fit.items.length > 0 || fit.fixtures.length > 0 || fit.solar) ? 'filled' : 'empty';
}

/** The lot interaction of a designer, when it has one. */
export function lotOf(app: { parts: ReadonlyMap<string, unknown> }): LotInteraction | undefined {
  return (app.parts.get('interact') as { lot?: LotInteraction } | undefined)?.lot;
}

export class Panels {
  readonly filter: ToolboxFilter = { category: ALL, query: '' };
  info = false;
  /** The price mode the tiles were drawn in: a switch redraws them. */
  private tileMode: PriceMode | null = null;
  private readonly off: (() => void)[] = [];
  /** Watches the tiles without a picture; one that comes into view asks for its model's. */
  private tileWatch: IntersectionObserver | null = null;

  constructor(private readonly app: PanelsApp) {
    const onMath = (m: DesignMath): void => this.drawMath(m);
    const onSelect = (): void => this.drawInspector();
    const onThumb = (model: string, url: string): void => this.showThumb(model, url);
    app.mathListeners.add(onMath);
    app.selectListeners.add(onSelect);
    app.thumbListeners.add(onThumb);
    this.off.push(
      () => app.mathListeners.delete(onMath),
      () => app.selectListeners.delete(onSelect),
      () => app.thumbListeners.delete(onThumb),
    );
    listen(this.off, app.q('.sim-search'), 'input', (e) => {
      this.filter.query = (e.target as HTMLInputElement).value;
      this.drawToolbox();
    });
    listen(this.off, app.q('.sim-cats'), 'click', (e) => {
      const mark = (e.target as Element).closest<HTMLElement>('[data-cat]');
      if (!mark?.dataset.cat) return;
      this.filter.category = mark.dataset.cat;
      this.filter.query = '';
      app.q<HTMLInputElement>('.sim-search').value = '';
      this.drawToolbox();
    });
    listen(this.off, app.q('.sim-insp'), 'click', (e) => this.inspectorClick(e));
    listen(this.off, app.q('.sim-insp'), 'change', (e) => this.inspectorChange(e));
    listen(this.off, app.q('.sim-math'), 'click', (e) => this.mathClick(e));
    listen(
      this.off,
      app.q('.sim-math'),
      'toggle',
      (e) => {
        const d = e.target as HTMLDetailsElement;
        const key = d.dataset.key;
        if (!key) return;
        if (d.open) app.mathOpen.add(key);
        else app.mathOpen.delete(key);
      },
      true,
    );
    this.drawToolbox();
  }

  drawToolbox(): void {
    const app = this.app;
    this.tileMode = getPriceMode();
    renderToolbox(
      { marks: app.q('.sim-cats'), heading: app.q('.sim-list-h'), tiles: app.q('.sim-tiles') },
      this.filter,
      { thumbs: app.thumbs, placing: lotOf(app)?.placing?.id ?? null },
      app.catalog.items,
    );
    this.watchTiles();
  }

  /**
   * Asks for the pictures of the tiles in view, and of each tile as it scrolls into view. Without
   * an IntersectionObserver every tile drawn asks at once.
   */
  private watchTiles(): void {
    const app = this.app;
    const tiles = app.q('.sim-tiles');
    const modelOf = (tile: Element): string | undefined => {
      const id = (tile as HTMLElement).dataset.id;
      return id ? itemInMode(app.catalog, id)?.builder : undefined;
    };
    const waiting = [...tiles.querySelectorAll<HTMLElement>('.sim-tile[data-id]')].filter(
      (tile) => !tile.querySelector('.sim-thumb img'),
    );
    this.tileWatch?.disconnect();
    this.tileWatch = null;
    if (typeof IntersectionObserver === 'undefined') {
      app.wantThumbs(waiting.flatMap((t) => modelOf(t) ?? []));
      return;
    }
    const watch = new IntersectionObserver(
      (entries) => {
        const models: string[] = [];
        for (const e of entries) {
          if (!e.isIntersecting) continue;
          watch.unobserve(e.target);
          const model = modelOf(e.target);
          if (model) models.push(model);
        }
        app.wantThumbs(models);
      },
      { root: tiles, rootMargin: TILE_LOOKAHEAD },
    );
    for (const tile of waiting) watch.observe(tile);
    this.tileWatch = watch;
  }

  /**
   * Puts a model's picture into the tiles already drawn for it. Pictures arrive one by one while
   * the toolbox is in use: the tiles stay in place, so a pointer or a drag on one is kept.
   */
  private showThumb(model: string, url: string): void {
    for (const tile of this.app
      .q('.sim-tiles')
      .querySelectorAll<HTMLElement>('.sim-tile[data-id]')) {
      const id = tile.dataset.id;
      const box = tile.querySelector('.sim-thumb');
      if (!id || !box || itemInMode(this.app.catalog, id)?.builder !== model) continue;
      let img = box.querySelector('img');
      if (!img) {
        img = document.createElement('img');
        img.alt = '';
        img.draggable = false;
        box.replaceChildren(img);
      }
      img.src = url;
    }
  }

  drawInspector(): void {
    const app = this.app;
    const host = app.q('.sim-insp');
    const lot = lotOf(app);
    const uid = lot?.sel.selected ?? app.selected;
    const thing = uid ? app.doc.state.items.find((t) => t.uid === uid) : undefined;
    const itemOf = effectiveIn(app.catalog, app.doc.state, app.opts.county?.lat);
    const item = thing ? itemOf(thing) : undefined;
    if (!thing || !item) {
      host.hidden = true;
      host.replaceChildren();
      return;
    }
    const group = lot?.sel.group ?? [];
    if (group.length > 0) {
      const members = [
        thing,
        ...group.flatMap((u) => app.doc.state.items.find((t) => t.uid === u) ?? []),
      ].flatMap((t) => {
        const it = itemOf(t);
        return it ? [{ uid: t.uid, item: it, thumb: app.thumbs.get(it.builder) }] : [];
      });
      setHtml(host, groupCardHtml(members));
      host.hidden = false;
      return;
    }
    const connection = this.connection(thing.uid);
    const markup = inspectorHtml({
      ...connection,
      ...warnFacts(app, thing.uid),
      sunNote: (
        app.parts.get('trees') as { sunNote?(uid: string): string | undefined } | undefined
      )?.sunNote?.(thing.uid),
      thing,
      item,
      thumb: app.thumbs.get(item.builder),
      chores: app.chores,
      doing:
        (app.parts.get('chores') as { doing?(uid: string): string | null } | undefined)?.doing?.(
          thing.uid,
        ) ?? undefined,
      animated: item.builder === 'man' || item.builder === 'woman' || item.builder === 'kid',
      info: this.info,
      graph: app.doc.lastMath?.graph ?? null,
      site: app.doc.lastMath?.site,
      shopUrl: productUrl(item)?.url,
      mac: isMacPlatform(),
      interior:
        interiorPart(app) && hasInterior(item.builder) ? fitState(thing.interior) : undefined,
      configured: app.configs?.has(thing.id) === true,
      onPath: pathTool(app)?.onPath(thing.uid),
      smartFill: app.parts.has('smartFill') && isClass(item, 'home'),
    });
    if (!markup) return;
    setHtml(host, markup);
    host.hidden = false;
  }

  /** The connection card of a selected thing and its compact form, when the joins are present. */
  private connection(uid: string): { connectionCard?: Html; connectionList?: Html } {
    const joins = joinsOf(this.app);
    if (!joins) return {};
    const cards = connectionCards(uid, joins.sysCtx());
    const card = chosenCard(cards, joins.fcTab);
    if (!card) return {};
    const battery = (c: ConnectionCard) =>
      c.flow === 'electricity' && c === cards[0] && (c.me.it?.specs.wh ?? 0) > 0;
    const motion = !(
      typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches
    );
    return {
      connectionCard: connectionCardHtml({
        cards,
        card,
        chip: chipOf(card, battery(card)),
        chips: cards.map((c) => chipOf(c, battery(c))),
        thumb: (n) => (n.it ? this.app.thumbs.get(n.it.builder) : undefined),
        motion,
      }),
      connectionList: connectionListHtml(card),
    };
  }

  drawMath(m: DesignMath = this.app.doc.lastMath!): void {
    const app = this.app;
    if (!m) return;
    const s = app.doc.state;
    setHtml(
      app.q('.sim-math'),
      mathHtml({
        math: m.math,
        balance: m.balance,
        graph: m.graph,
        people: m.people,
        level: s.level,
        count: s.items.length,
        extras: s.extras,
        presetTotal: PRESETS.find((p) => p.id === s.preset)?.total,
        county: app.opts.county
          ? { name: app.opts.county.name ?? undefined, state: app.opts.county.state ?? undefined }
          : null,
        open: app.mathOpen,
        ground: app.ground?.facts() ?? null,
        joins: joinsOf(app)?.rows(),
        joinsSeen: JOIN_PARTS_SEEN,
        personThumb: (uid) => {
          const t = s.items.find((x) => x.uid === uid);
          const it = t ? app.catalog.byId.get(t.id) : undefined;
          return it ? app.thumbs.get(it.builder) : undefined;
        },
      }),
    );
    this.drawInspector();
    if (this.tileMode !== getPriceMode()) this.drawToolbox();
  }

  private inspectorClick(e: Event): void {
    const target = e.target as Element;
    const app = this.app;
    const lot = lotOf(app);
    const thumb = target.closest<HTMLElement>('.sim-gthumb');
    if (thumb?.dataset.uid) {
      lot?.select(thumb.dataset.uid);
      return;
    }
    const act = target.closest<HTMLElement>('[data-act]')?.dataset.act;
    const uid = lot?.sel.selected ?? app.selected;
    const thing = uid ? app.doc.state.items.find((t) => t.uid === uid) : undefined;
    const joins = joinsOf(app);
    switch (act) {
      case 'card-node': {
        const to = target.closest<HTMLElement>('[data-uid]')?.dataset.uid;
        if (to) lot?.select(to);
        break;
      }
      case 'card-tab':
        if (joins) joins.fcTab = target.closest<HTMLElement>('[data-tab]')?.dataset.tab ?? null;
        this.drawInspector();
        break;
      case 'detach': {
        const id = target.closest<HTMLElement>('[data-join]')?.dataset.join;
        if (id) joins?.disconnect(id);
        break;
      }
      case 'connect':
        if (uid) joins?.startConnect(uid);
        break;
      case 'info':
      case 'warnings':
        this.info = act === 'warnings' ? true : !this.info;
        this.drawInspector();
        break;
      case 'buy': {
        const item = thing ? itemInMode(app.catalog, thing.id) : undefined;
        const url = item ? productUrl(item)?.url : undefined;
        if (url) app.open(url);
        break;
      }
      case 'source': {
        e.preventDefault();
        const href = target.closest<HTMLAnchorElement>('a')?.getAttribute('href');
        if (href) app.open(href);
        break;
      }
      case 'interior':
        if (thing) interiorPart(app)?.enter?.(thing.uid);
        break;
      case 'rotate':
        lot?.rotateSelected();
        break;
      case 'duplicate':
        lot?.duplicateSelected();
        break;
      case 'remove':
        lot?.deleteSelected();
        break;
      case 'path':
        if (thing) pathTool(app)?.togglePathStop(thing.uid);
        break;
      case 'smart-fill':
        if (thing)
          (app.parts.get('smartFill') as { open?(uid: string): void } | undefined)?.open?.(
            thing.uid,
          );
        break;
      case 'edit-build':
        if (thing) app.editConfigured?.(thing.uid);
        break;
      case 'group-first':
        if (lot && lot.sel.selected) lot.select(lot.sel.selected);
        break;
      case 'group-like': {
        if (!lot || !thing) break;
        const like = app.doc.state.items
          .filter((t) => t.id === thing.id && t.uid !== thing.uid)
          .map((t) => t.uid);
        lot.setSelection({ selected: thing.uid, group: [...new Set([...lot.sel.group, ...like])] });
        break;
      }
      default:
        break;
    }
  }

  private inspectorChange(e: Event): void {
    const select = e.target as HTMLSelectElement;
    if (select.dataset.act !== 'clip') return;
    const app = this.app;
    const uid = lotOf(app)?.sel.selected ?? app.selected;
    const clip = clipOfChoice(select.value, app.chores);
    app.doc.mutate((s) => {
      const t = s.items.find((x) => x.uid === uid);
      if (!t) return;
      if (clip) t.clip = clip;
      else delete t.clip;
    });
  }

  private mathClick(e: Event): void {
    const target = e.target as Element;
    const app = this.app;
    const lot = lotOf(app);
    const add = target.closest<HTMLElement>('[data-add]')?.dataset.add;
    if (add) {
      lot?.addItemAuto(add);
      return;
    }
    const people = target.closest<HTMLElement>('[data-people]')?.dataset.people;
    if (people) {
      lot?.changePeople(people === '1' ? 1 : -1);
      return;
    }
    const level = target.closest<HTMLElement>('[data-level]')?.dataset.level;
    if (level === 'frugal' || level === 'typical') {
      if (level !== app.doc.state.level)
        app.doc.mutate((s) => {
          s.level = level;
        });
      return;
    }
    const extra = target.closest<HTMLElement>('[data-extra]')?.dataset.extra;
    if (extra !== undefined) {
      const i = Number(extra);
      app.doc.mutate((s) => {
        s.extras.splice(i, 1);
      });
      return;
    }
    const person = target.closest<HTMLElement>('.sim-person[data-uid]')?.dataset.uid;
    if (person) lot?.select(person);
  }

  dispose(): void {
    this.tileWatch?.disconnect();
    this.tileWatch = null;
    for (const f of this.off.splice(0)) f();
  }
}
