// Connection cards: for a selected thing, one small flow chart per flow it joins in (what feeds
// it, the thing, what it feeds) with a sentence that says whether its little network balances
// and what to add when it does not, and the status chip the inspector shows.
import { ioOf } from '../catalog';
import { isPerson } from '../solvane';
import type { CatalogItem, FlowId } from '../types';
import {
  batteryBalance,
  generation,
  gutterShare,
  hasOwnPanels,
  inputPerDay,
  insideLoad,
  loadOf,
  M2_TO_FT2,
  PV_DERATE,
  roofRain,
  tankBalance,
} from './balance';
import { joinRoles } from './roles';
import type { Join, JoinContext } from './types';

export type CardTone = 'ok' | 'info' | 'warn' | 'short';
export type NodeState = 'ok' | 'part' | 'short';

export interface CardNode {
  uid?: string;
  name: string;
  it?: CatalogItem;
  qty: string;
  icon?: FlowId;
  join?: string;
  hand?: boolean;
  state?: NodeState;
}

export interface ConnectionCard {
  flow: FlowId;
  title: string;
  tone: CardTone;
  say: string;
  add: ('in' | 'out')[];
  ins: CardNode[];
  me: CardNode;
  outs: CardNode[];
}

export interface Chip {
  text: string;
  tone: CardTone;
}

/** A panel is suggested at its joined panel's rating within these watts, else at the default. */
const PANEL_MIN_W = 1;
const PANEL_MAX_W = 600;
const PANEL_DEFAULT_W = 400;
/** Propane: the large tank holds 500 gal at 80 % fill, 4.24 lb a gallon; a cylinder 20 lb. */
const LARGE_TANK_LB = 1696;
const CYLINDER_LB = 20;
const DEFAULT_GAS_LB_DAY = 0.3;
const GAS_WARN_DAYS = 14;
const MIN_USE = 0.1;

/** Whole numbers with en-US separators. */
export const numN = (v: number): string => Math.round(v).toLocaleString('en-US');

/** Short numbers: whole from 10, one decimal from 1 (".0" dropped), two below 1 (a final 0 dropped). */
export function numS(v: number): string {
  const a = Math.abs(v);
  if (a >= 10) return numN(v);
  if (a >= 1) return v.toFixed(1).replace(/\.0$/, '');
  return v.toFixed(2).replace(/0$/, '');
}

const plural = (n: number, one: string, many = one + 's'): string => (n === 1 ? one : many);

/** A thing's node, standing for a join when given. */
function thingNode(
  ctx: JoinContext,
  uid: string,
  qty: string,
  j?: Join,
  state?: NodeState,
): CardNode {
  const it = ctx.items.get(uid);
  const node: CardNode = { uid, name: it?.name ?? 'Something', qty };
  if (it) node.it = it;
  if (j) {
    node.join = j.id;
    if (j.manual) node.hand = true;
  }
  if (state) node.state = state;
  return node;
}

const nameOf = (ctx: JoinContext, uid: string): string => ctx.items.get(uid)?.name ?? 'thing';

// ---- power

interface StoreView {
  card: ConnectionCard;
  /** uid (or "" for the inside load) → what it gets and its state. */
  served: Map<string, { got: number; need: number; state: NodeState }>;
  panelW: number;
  yieldWh: number;
  short: number;
}

function storeView(uid: string, item: CatalogItem, ctx: JoinContext): StoreView {
  const bal = batteryBalance(uid, item, ctx);
  const own = hasOwnPanels(item);
  const pvs = ctx.joins.filter((j) => j.kind === 'pv' && j.to === uid);
  const cords = ctx.joins.filter((j) => j.kind === 'cord' && j.from === uid);
  const inside = insideLoad(uid, item, ctx.joins);
  const charged = own || pvs.length > 0;
  const consumers: { key: string; need: number; j?: Join }[] = [
    ...(inside > 0 ? [{ key: '', need: inside }] : []),
    ...cords.map((j) => ({ key: j.to, need: loadOf(ctx.items.get(j.to)!), j })),
  ];
  let left = bal.supply;
  const served = new Map<string, { got: number; need: number; state: NodeState }>();
  for (const c of consumers) {
    const got = Math.min(c.need, left);
    left -= got;
    const state: NodeState = !charged ? 'part' : got >= c.need ? 'ok' : got > 0 ? 'part' : 'short';
    served.set(c.key, { got, need: c.need, state });
  }
  const short = Math.max(0, bal.need - bal.supply);
  // the suggestion: the biggest joined panel's rating, its yield scaled as fitted out here
  let panelW = PANEL_DEFAULT_W;
  let scale = 1;
  let biggest = 0;
  for (const j of pvs) {
    const rated = ctx.rated?.get(j.from) ?? ctx.items.get(j.from)?.specs.watts ?? 0;
    if (rated > biggest) {
      biggest = rated;
      const eff = ctx.items.get(j.from)?.specs.watts ?? rated;
      scale = rated > 0 ? eff / rated : 1;
    }
  }
  if (biggest >= PANEL_MIN_W && biggest <= PANEL_MAX_W) panelW = biggest;
  else scale = 1;
  const yieldWh = panelW * ctx.psh * PV_DERATE * scale;
  const panels = yieldWh > 0 ? Math.ceil(short / yieldWh) : 0;
  const n = consumers.length;
  const covered = consumers.filter((c) => served.get(c.key)!.state === 'ok').length;
  let say: string;
  let tone: CardTone;
  if (!charged && n === 0) {
    say = 'Nothing connected yet: connect panels to charge it and things to power.';
    tone = 'info';
  } else if (!charged) {
    const days = bal.need > 0 ? numS(bal.cap / bal.need) : '—';
    say = `Nothing charges it. A full charge runs ${n === 1 ? 'this' : 'these'} for ${days} days; connect a solar panel to keep it going.`;
    tone = 'warn';
  } else if (n === 0) {
    say = `Takes in about ${numN(bal.supply)} Wh a day; nothing draws from it yet.`;
    tone = 'info';
  } else if (short <= 0) {
    const what = cords.length === 0 ? 'everything inside' : n === 1 ? 'it' : `all ${n}`;
    say = `Powers ${what} with ${numN(bal.supply - bal.need)} Wh a day to spare.`;
    tone = 'ok';
  } else {
    const missing = consumers.filter((c) => served.get(c.key)!.state !== 'ok');
    const first = missing[0];
    const who =
      first.key === '' ? 'What it uses inside' : (ctx.items.get(first.key)?.name ?? 'The next one');
    const more = missing.length > 1 ? ` and ${missing.length - 1} more` : '';
    const verb = missing.length === 1 ? 'needs' : 'need';
    say = `Powers ${covered} of ${n}. ${who}${more} ${verb} ${numN(short)} Wh a day more: add ${panels} × ${numN(panelW)} W ${plural(panels, 'panel')}.`;
    tone = 'short';
  }
  const ins: CardNode[] = [];
  if (own)
    ins.push({
      name: 'Its own panels',
      icon: 'sunlight',
      qty: `${numN(generation(item, ctx.psh))} Wh/day`,
    });
  for (const j of pvs)
    ins.push(
      thingNode(ctx, j.from, `${numN(generation(ctx.items.get(j.from)!, ctx.psh))} Wh/day`, j),
    );
  const outs: CardNode[] = [];
  if (inside > 0)
    outs.push({
      name: 'Inside: lights and appliances',
      icon: 'electricity',
      qty: `${numN(inside)} Wh/day`,
      state: served.get('')!.state,
    });
  for (const j of cords)
    outs.push(
      thingNode(
        ctx,
        j.to,
        `${numN(loadOf(ctx.items.get(j.to)!))} Wh/day`,
        j,
        served.get(j.to)!.state,
      ),
    );
  const card: ConnectionCard = {
    flow: 'electricity',
    title: 'Power',
    tone,
    say,
    add: charged ? ['out'] : ['in', 'out'],
    ins,
    me: thingNode(ctx, uid, `${numN(bal.cap)} Wh stored`),
    outs,
  };
  return { card, served, panelW, yieldWh, short };
}

function panelCard(uid: string, item: CatalogItem, ctx: JoinContext): ConnectionCard {
  const gen = generation(item, ctx.psh);
  const j = ctx.joins.find((x) => x.kind === 'pv' && x.from === uid);
  const store = j ? ctx.items.get(j.to) : undefined;
  const base = {
    flow: 'electricity' as const,
    title: 'Power',
    ins: [{ name: 'Sun', icon: 'sunlight' as const, qty: `${ctx.psh.toFixed(1)} h/day` }],
    me: thingNode(ctx, uid, `${numN(item.specs.watts ?? 0)} W here`),
  };
  if (!j || !store) {
    return {
      ...base,
      tone: 'warn',
      say: `Makes about ${numN(gen)} Wh a day here, but nothing stores it: connect a battery.`,
      add: ['out'],
      outs: [],
    };
  }
  const sv = storeView(j.to, store, ctx);
  return {
    ...base,
    tone: sv.card.tone === 'short' ? 'short' : 'ok',
    say: `Sends about ${numN(gen)} Wh a day to the ${store.name}. ${sv.card.say}`,
    add: [],
    outs: [thingNode(ctx, j.to, `${numN(gen)} Wh/day`, j)],
  };
}

function loadCard(uid: string, item: CatalogItem, ctx: JoinContext): ConnectionCard {
  const need = loadOf(item);
  const j = ctx.joins.find((x) => x.kind === 'cord' && x.to === uid);
  const store = j ? ctx.items.get(j.from) : undefined;
  const me = thingNode(ctx, uid, `uses ${numN(need)} Wh/day`);
  if (!j || !store) {
    return {
      flow: 'electricity',
      title: 'Power',
      tone: 'warn',
      say: `Needs about ${numN(need)} Wh a day and isn't connected to a battery.`,
      add: ['in'],
      ins: [],
      me,
      outs: [],
    };
  }
  const sv = storeView(j.from, store, ctx);
  const mine = sv.served.get(uid) ?? { got: 0, need, state: 'short' as NodeState };
  const node = thingNode(ctx, j.from, `${numN(mine.got)} Wh/day`, j, mine.state);
  if (mine.state === 'ok') {
    return {
      flow: 'electricity',
      title: 'Power',
      tone: 'ok',
      say: `Gets its ${numN(need)} Wh a day from the ${store.name}.`,
      add: [],
      ins: [node],
      me,
      outs: [],
    };
  }
  const lack = mine.need - mine.got;
  const panels = sv.yieldWh > 0 ? Math.ceil(lack / sv.yieldWh) : 0;
  return {
    flow: 'electricity',
    title: 'Power',
    tone: 'short',
    say: `The ${store.name} comes up ${numN(lack)} Wh a day short for this: add ${panels} × ${numN(sv.panelW)} W ${plural(panels, 'panel')} to it.`,
    add: [],
    ins: [node],
    me,
    outs: [],
  };
}

// ---- water

const waterUse = (item: CatalogItem): number => inputPerDay(item, 'water');

interface BankView {
  card: ConnectionCard;
  short: boolean;
}

function bankView(uid: string, ctx: JoinContext): BankView {
  const bal = tankBalance(uid, ctx);
  const inBank = new Set(bal.bank);
  const gutters = ctx.joins.filter((j) => j.kind === 'gutter' && inBank.has(j.to));
  const hoses = ctx.joins.filter((j) => j.kind === 'hose' && inBank.has(j.from));
  const ponds = ctx.joins.filter((j) => j.kind === 'overflow' && inBank.has(j.from));
  const n = bal.bank.length;
  const words =
    n > 1 ? `The bank of ${n} holds ${numN(bal.cap)} gal` : `Holds ${numN(bal.cap)} gal`;
  const rain = bal.supply;
  const use = bal.need;
  let say: string;
  let tone: CardTone;
  if (gutters.length === 0 && hoses.length === 0) {
    say = `${words}. Nothing fills it or draws from it yet.`;
    tone = 'info';
  } else if (gutters.length > 0 && hoses.length > 0 && use <= rain) {
    const who = hoses.length === 1 ? 'this uses' : 'these use';
    say = `Rain brings about ${numS(rain)} gal a day; ${who} ${numS(use)}. ${words}: ${numS(bal.cap / Math.max(MIN_USE, use))} days through a dry spell.`;
    tone = 'ok';
  } else if (gutters.length > 0 && hoses.length > 0) {
    say = `Uses ${numS(use)} gal a day but rain brings only ${numS(rain)}: short ${numS(use - rain)} a day. A full tank lasts ${numS(bal.cap / Math.max(MIN_USE, use - rain))} days; add roof, another tote, or haul water.`;
    tone = 'short';
  } else if (gutters.length > 0) {
    say = `Rain brings about ${numS(rain)} gal a day on average. ${words}.`;
    tone = 'info';
  } else {
    const tail = use > 0 ? `, enough for ${numS(bal.cap / use)} days of use` : '';
    say = `Nothing fills it: ${words.charAt(0).toLowerCase()}${words.slice(1)}${tail}. Put it by a roof, or connect one.`;
    tone = 'warn';
  }
  const me = thingNode(ctx, uid, `${numN(bal.cap)} gal`);
  if (n > 1) me.name += ` (bank of ${n})`;
  const hoseState: NodeState = use <= rain || gutters.length === 0 ? 'ok' : 'part';
  const card: ConnectionCard = {
    flow: 'water',
    title: 'Water',
    tone,
    say,
    add: gutters.length > 0 ? ['out'] : ['in', 'out'],
    ins: gutters.map((j) => thingNode(ctx, j.from, `+${numS(gutterShare(j, ctx))} gal/day`, j)),
    me,
    outs: [
      ...hoses.map((j) =>
        thingNode(ctx, j.to, `${numS(waterUse(ctx.items.get(j.to)!))} gal/day`, j, hoseState),
      ),
      ...ponds.map((j) => thingNode(ctx, j.to, 'overflow', j)),
    ],
  };
  return { card, short: tone === 'short' };
}

function rainCard(uid: string, item: CatalogItem, ctx: JoinContext): ConnectionCard | null {
  const m2 = item.specs.roofM2 ?? 0;
  const gutters = ctx.joins.filter((j) => j.kind === 'gutter' && j.from === uid);
  if (gutters.length === 0 && m2 <= 0) return null;
  const rain = roofRain(m2, ctx.rainIn);
  const roof = `Its ${numS(m2)} m² (${numN(m2 * M2_TO_FT2)} sq ft) roof`;
  const into =
    gutters.length === 1 ? `the ${nameOf(ctx, gutters[0].to)}` : `${gutters.length} tanks`;
  return {
    flow: 'water',
    title: 'Rain',
    tone: gutters.length > 0 ? 'ok' : 'info',
    say:
      gutters.length > 0
        ? `${roof} sheds about ${numS(rain)} gal a day on average (${numS(ctx.rainIn)} in a year) into ${into}.`
        : `${roof} could catch about ${numS(rain)} gal a day: set a tote by the back wall, or connect one.`,
    add: gutters.length > 0 ? [] : ['out'],
    ins: [{ name: 'Rain', icon: 'water', qty: `${numS(ctx.rainIn)} in/yr` }],
    me: thingNode(ctx, uid, `${numS(m2)} m² roof`),
    outs: gutters.map((j) => thingNode(ctx, j.to, `+${numS(gutterShare(j, ctx))} gal/day`, j)),
  };
}

function waterUserCard(uid: string, item: CatalogItem, ctx: JoinContext): ConnectionCard {
  const use = waterUse(item);
  const j = ctx.joins.find((x) => x.kind === 'hose' && x.to === uid);
  const me = thingNode(ctx, uid, `uses ${numS(use)} gal/day`);
  const source = j ? ctx.items.get(j.from) : undefined;
  if (!j || !source) {
    return {
      flow: 'water',
      title: 'Water',
      tone: 'warn',
      say: `Needs about ${numS(use)} gal a day and has no water connected.`,
      add: ['in'],
      ins: [],
      me,
      outs: [],
    };
  }
  const head = `Gets ${numS(use)} gal a day from the ${source.name}.`;
  const ins = [thingNode(ctx, j.from, `${numS(use)} gal/day`, j)];
  if (!joinRoles(source).tank) {
    // a well or a spring has no store to run dry
    return {
      flow: 'water',
      title: 'Water',
      tone: 'ok',
      say: `${head} A well or spring has no tank to run dry: what it gives depends on the ground.`,
      add: [],
      ins,
      me,
      outs: [],
    };
  }
  const bank = bankView(j.from, ctx);
  return {
    flow: 'water',
    title: 'Water',
    tone: bank.short ? 'short' : 'ok',
    say: `${head} ${bank.card.say}`,
    add: [],
    ins,
    me,
    outs: [],
  };
}

// ---- gas and greywater

function gasUse(item: CatalogItem): number {
  const lines = ioOf(item).inputs.filter((l) => l.flow === 'gas' && l.perDay !== undefined);
  return lines.length > 0 ? lines.reduce((s, l) => s + (l.perDay ?? 0), 0) : DEFAULT_GAS_LB_DAY;
}

function gasStock(item: CatalogItem): number {
  if (item.builder === 'propane') return LARGE_TANK_LB;
  const stored = ioOf(item).outputs.find((l) => l.flow === 'gas' && /stored/i.test(l.unit ?? ''));
  return stored?.perDay ?? CYLINDER_LB;
}

function gasSourceCard(uid: string, item: CatalogItem, ctx: JoinContext): ConnectionCard {
  const runs = ctx.joins.filter(
    (j) => (j.kind === 'gas' || j.kind === 'gasline') && j.from === uid,
  );
  const stock = gasStock(item);
  const use = runs.reduce((s, j) => s + gasUse(ctx.items.get(j.to)!), 0);
  const large = item.builder === 'propane';
  let say: string;
  let tone: CardTone;
  if (runs.length > 0) {
    const days = stock / Math.max(Number.EPSILON, use);
    say = `${runs.length === 1 ? 'It uses' : 'These use'} about ${numS(use)} lb a day: a full ${large ? 'tank' : 'cylinder'} lasts about ${numN(days)} days.`;
    tone = days < GAS_WARN_DAYS ? 'warn' : 'ok';
  } else {
    say = `Holds about ${numN(stock)} lb of propane; nothing draws from it yet.`;
    tone = 'info';
  }
  return {
    flow: 'gas',
    title: 'Gas',
    tone,
    say,
    add: ['out'],
    ins: [{ name: 'Refill', icon: 'gas', qty: large ? 'truck delivery' : 'swap or refill' }],
    me: thingNode(ctx, uid, `${numN(stock)} lb`),
    outs: runs.map((j) => thingNode(ctx, j.to, `${numS(gasUse(ctx.items.get(j.to)!))} lb/day`, j)),
  };
}

function gasUserCard(uid: string, item: CatalogItem, ctx: JoinContext): ConnectionCard {
  const use = gasUse(item);
  const j = ctx.joins.find((x) => (x.kind === 'gas' || x.kind === 'gasline') && x.to === uid);
  const me = thingNode(ctx, uid, `burns ${numS(use)} lb/day`);
  if (!j) {
    return {
      flow: 'gas',
      title: 'Gas',
      tone: 'warn',
      say: `Burns about ${numS(use)} lb of propane a day and has no gas connected.`,
      add: ['in'],
      ins: [],
      me,
      outs: [],
    };
  }
  return {
    flow: 'gas',
    title: 'Gas',
    tone: 'ok',
    say: `Burns about ${numS(use)} lb a day from the ${nameOf(ctx, j.from)}.`,
    add: [],
    ins: [thingNode(ctx, j.from, `${numS(use)} lb/day`, j)],
    me,
    outs: [],
  };
}

const greyOut = (item: CatalogItem): number =>
  ioOf(item)
    .outputs.filter((l) => l.flow === 'greywater')
    .reduce((s, l) => s + (l.perDay ?? 0), 0);

function greyCard(uid: string, item: CatalogItem, sink: boolean, ctx: JoinContext): ConnectionCard {
  if (sink) {
    const drains = ctx.joins.filter((j) => j.kind === 'drain' && j.to === uid);
    const total = drains.reduce((s, j) => s + greyOut(ctx.items.get(j.from)!), 0);
    return {
      flow: 'greywater',
      title: 'Greywater',
      tone: drains.length > 0 ? 'ok' : 'info',
      say:
        drains.length > 0
          ? `Takes about ${numS(total)} gal a day of greywater and puts it to work on the soil.`
          : 'Nothing drains to it yet.',
      add: ['in'],
      ins: drains.map((j) =>
        thingNode(ctx, j.from, `${numS(greyOut(ctx.items.get(j.from)!))} gal/day`, j),
      ),
      me: thingNode(ctx, uid, `${numS(total)} gal/day in`),
      outs: [],
    };
  }
  const out = greyOut(item);
  const j = ctx.joins.find((x) => x.kind === 'drain' && x.from === uid);
  return {
    flow: 'greywater',
    title: 'Greywater',
    tone: j ? 'ok' : 'warn',
    say: j
      ? `Its ${numS(out)} gal a day of greywater drains to the ${nameOf(ctx, j.to)}.`
      : `Lets out about ${numS(out)} gal a day of greywater with nowhere to go: add a mulch basin or fruit trees.`,
    add: j ? [] : ['out'],
    ins: [],
    me: thingNode(ctx, uid, `${numS(out)} gal/day out`),
    outs: j ? [thingNode(ctx, j.to, `${numS(out)} gal/day`, j)] : [],
  };
}

/** The cards of a selected thing, in their order; people get none. */
export function connectionCards(uid: string, ctx: JoinContext): ConnectionCard[] {
  const item = ctx.items.get(uid);
  if (!item || isPerson(item.id)) return [];
  const r = joinRoles(item);
  const cards: ConnectionCard[] = [];
  if (r.store) cards.push(storeView(uid, item, ctx).card);
  if (r.pv) cards.push(panelCard(uid, item, ctx));
  if (r.load) cards.push(loadCard(uid, item, ctx));
  if (r.tank) cards.push(bankView(uid, ctx).card);
  if (r.roof && !r.tank) {
    const rain = rainCard(uid, item, ctx);
    if (rain) cards.push(rain);
  }
  if (r.waterUse) cards.push(waterUserCard(uid, item, ctx));
  if (r.gasSrc) cards.push(gasSourceCard(uid, item, ctx));
  if (r.gasUse) cards.push(gasUserCard(uid, item, ctx));
  if (r.greySink) cards.push(greyCard(uid, item, true, ctx));
  else if (r.grey) cards.push(greyCard(uid, item, false, ctx));
  return cards;
}

/** The card shown: the chosen tab's, else the first short one, else the first. */
export function chosenCard(
  cards: readonly ConnectionCard[],
  tab: string | null,
): ConnectionCard | undefined {
  return cards.find((c) => c.title === tab) ?? cards.find((c) => c.tone === 'short') ?? cards[0];
}

const joined = (c: ConnectionCard): boolean =>
  [...c.ins, ...c.outs].some((n) => n.join !== undefined);

/** The status chip of a card; a battery's counts what it powers. */
export function chipOf(card: ConnectionCard, battery: boolean): Chip {
  if (battery && card.flow === 'electricity') {
    const charged = card.ins.length > 0;
    const n = card.outs.length;
    if (!charged && n === 0) return { text: 'Not connected', tone: 'info' };
    if (!charged) return { text: 'No charging', tone: 'warn' };
    if (n === 0) return { text: 'Charging', tone: 'ok' };
    if (card.tone === 'short') {
      const ok = card.outs.filter((o) => o.state === 'ok').length;
      return { text: `${ok}/${n} powered`, tone: 'short' };
    }
    return { text: `${n}/${n} powered`, tone: 'ok' };
  }
  switch (card.tone) {
    case 'short':
      return { text: 'Short', tone: 'short' };
    case 'warn':
      return { text: joined(card) ? 'Check' : 'Not connected', tone: 'warn' };
    case 'info':
      return { text: joined(card) ? 'OK' : 'Not connected', tone: 'info' };
    default:
      return { text: 'Balanced', tone: 'ok' };
  }
}
