// The placement check of one thing: every siting rule run over the placed things around it, each
// problem an issue with its text, its ring on the ground, the remedies offered and its source.
// Hard problems come first, then the rest in rule order.
import { footprint, gap, inside, type XZ } from '../joins/geometry';
import { joinRoles } from '../joins/roles';
import { fmtUsd } from '../solvane';
import type { CatalogItem } from '../types';
import { predatorList } from '../geodata/predators';
import { isClass } from './classes';
import { GUARD_KITS, GUARDS_BY_BUILDER, kitCost } from './guards';
import { HOSE_FT, hoseLengths, pumpKitCost } from './hose';
import { capital, lengthText, listText, M_PER_FT, theName } from './names';
import { isFrom, SETBACK_RULES, type SetbackRule } from './setbacks';
import { RULE_SOURCES } from './sources';
import type { IssueAct, PlacementContext, PlacementIssue, RuleThing } from './types';

/** A setback counts as broken only this far inside its limit (5 cm). */
const TOLERANCE_M = 0.05;
/** Closer than this two things are "right up against" each other. */
const TOUCHING_M = 0.15;
const SHADE_CHECK = 0.1;
const SHADE_FAIL = 0.3;
const HOSE_REACH_M = HOSE_FT * M_PER_FT + 0.3;
const ROOF_REACH_M = 13 * M_PER_FT;
const BATTERY_REACH_M = 50 * M_PER_FT;
const WIND_RADIUS_M = 300 * M_PER_FT;
const WIND_CLEAR_M = 30 * M_PER_FT;
const TILT_AXIS_DEG = 23.44;
const MIN_WINTER_SUN_DEG = 12;
/** The part of a shading thing's height that casts no shadow over a panel on a stand. */
const PANEL_STAND_M = 0.8;
const MIN_SHADOW_M = 0.5;
const ROOF_PANELS = new Set(['solar400', 'flexpanel']);
const LOT_TOILET_EXCEPT = new Set(['outhouse', 'canvasouthouse', 'biotoilet', 'bathhouse']);
const GARDEN_MIN_SUN = 6;
const GARDEN_FAIL_SUN = 4;
const GARDEN_OPEN_MARGIN = 0.75;
/** A crop does well with this much less sun than it asks for (h). */
export const CROP_SLACK_H = 0.25;
const FULL_SUN_H = 6;
const PART_SUN_H = 4;
const DEG = Math.PI / 180;

const MOVE: IssueAct = { id: 'move', label: 'Move it for me' };
const KEEP: IssueAct = { id: 'keep', label: 'Keep it here' };

/** The four corners of a placed thing's box on the lot. */
export function footOf(ctx: PlacementContext, t: RuleThing): XZ[] {
  return footprint(t, ctx.shapeOf(t.item), t.item.scale ?? 1);
}

/** The footprint distance of two placed things (0 when they overlap). */
export function thingGap(ctx: PlacementContext, a: RuleThing, b: RuleThing): number {
  return gap(footOf(ctx, a), footOf(ctx, b));
}

function nearest(
  ctx: PlacementContext,
  me: RuleThing,
  test: (item: CatalogItem) => boolean,
): { thing: RuleThing; d: number } | null {
  let best: { thing: RuleThing; d: number } | null = null;
  for (const other of ctx.list) {
    if (other.uid === me.uid || !test(other.item)) continue;
    const d = thingGap(ctx, me, other);
    if (!best || d < best.d) best = { thing: other, d };
  }
  return best;
}

function setbackIssue(
  ctx: PlacementContext,
  me: RuleThing,
  rule: SetbackRule,
): PlacementIssue | null {
  const amWho = isClass(me.item, rule.who);
  const amFrom = isFrom(rule, me.item);
  if (!amWho && !amFrom) return null;
  const min = rule.minFt * M_PER_FT;
  let best: { other: RuleThing; d: number; hazard: RuleThing } | null = null;
  for (const other of ctx.list) {
    if (other.uid === me.uid) continue;
    let hazard: RuleThing;
    if (amWho && isFrom(rule, other.item)) hazard = me;
    else if (amFrom && isClass(other.item, rule.who)) hazard = other;
    else continue;
    const d = thingGap(ctx, me, other);
    if (d < min - TOLERANCE_M && (!best || d < best.d)) best = { other, d, hazard };
  }
  if (!best) return null;
  const near = best.d < TOUCHING_M ? 'right up against' : `${lengthText(best.d, 'down')} from`;
  const keep =
    best.hazard === me
      ? `Keep it at least ${lengthText(min)} away.`
      : `Keep them at least ${lengthText(min)} apart.`;
  const otherName = theName(best.other.item);
  return {
    rule: rule.id,
    uid: me.uid,
    level: rule.level,
    icon: rule.icon,
    title: `${rule.level === 'fail' ? 'Too close' : 'A little close'} to ${otherName}`,
    text: `${capital(theName(me.item))} is ${near} ${otherName}. ${keep} ${rule.why}`,
    other: best.other.uid,
    ring: { uid: best.hazard.uid, r: min, tone: 'warn' },
    acts: [MOVE, KEEP],
    src: RULE_SOURCES[rule.src],
  };
}

/** A toilet that stands on the lot by itself, not in an outhouse or privy. */
export function isLotToilet(item: CatalogItem): boolean {
  return (
    item.specs.toilet === true &&
    item.category === 'Waste' &&
    !LOT_TOILET_EXCEPT.has(item.builder) &&
    !item.id.startsWith('privy:')
  );
}

function toiletIssue(me: RuleThing): PlacementIssue | null {
  if (!isLotToilet(me.item)) return null;
  const flush = me.item.id === 'flushtoilet';
  return {
    rule: 'toilet-open',
    uid: me.uid,
    level: 'fail',
    icon: 'toilet',
    title: 'A toilet out in the open',
    text: flush
      ? 'A flush toilet goes inside a home or a bathhouse, with water pressure and a septic system.'
      : 'A toilet needs walls and a door: inside the home in a room of its own, or outside in its own enclosure, a wood outhouse or a canvas privy on a little deck.',
    acts: flush
      ? [{ id: 'inhome', label: 'Put it in the home' }, KEEP]
      : [
          { id: 'privycanvas', label: 'In a canvas privy' },
          { id: 'privywood', label: 'In a wood outhouse' },
          { id: 'inhome', label: 'Inside the home' },
        ],
    src: RULE_SOURCES.toilet,
  };
}

function predatorIssue(ctx: PlacementContext, me: RuleThing): PlacementIssue | null {
  const kits = GUARDS_BY_BUILDER[me.item.builder];
  if (!kits || ctx.predators.length === 0) return null;
  if (ctx.extras.some((e) => e.for === me.uid && e.guard)) return null;
  const advice =
    me.item.builder === 'rabbitHutch'
      ? 'Raccoons reach through wire cages: 1/2 in hardware cloth on the hutches keeps their paws out, and the hutches stand off the ground.'
      : 'Shut the hens in every night (an automatic door does it at dusk), wire the run with 1/2 in hardware cloth, not chicken wire, with a skirt buried round it, and cover it against hawks; electric netting guards them while they range by day.';
  return {
    rule: 'predators',
    uid: me.uid,
    level: 'check',
    icon: 'hens',
    title: 'Predators live near here',
    text: `${predatorList(ctx.predators)} are recorded within 40 km of the land (GBIF, the last 10 years). ${advice}`,
    acts: [
      ...kits.map((k) => ({
        id: k,
        label: `${GUARD_KITS[k].label} (${fmtUsd(kitCost(GUARD_KITS[k]))})`,
      })),
      { id: 'keep', label: "They're safe as they are" },
    ],
    src: RULE_SOURCES.predators,
  };
}

function shapeHeight(ctx: PlacementContext, t: RuleThing): number {
  return ctx.shapeOf(t.item).maxY * (t.item.scale ?? 1);
}

/** True when the middle of the panel's footprint lies within the other thing's footprint. */
function onOwnRoof(ctx: PlacementContext, panel: RuleThing, roof: RuleThing): boolean {
  const c = footOf(ctx, panel).reduce((s, p) => ({ x: s.x + p.x / 4, z: s.z + p.z / 4 }), {
    x: 0,
    z: 0,
  });
  const h = 0.01;
  const poly = footOf(ctx, roof);
  return [
    { x: c.x - h, z: c.z - h },
    { x: c.x + h, z: c.z - h },
    { x: c.x + h, z: c.z + h },
    { x: c.x - h, z: c.z + h },
  ].every((q) => inside(poly, q));
}

/** How far a thing's shadow reaches at winter noon. */
export function shadowReach(height: number, lat: number): number {
  const alt = Math.max(MIN_WINTER_SUN_DEG, 90 - Math.abs(lat) - TILT_AXIS_DEG) * DEG;
  return Math.max(MIN_SHADOW_M, height - PANEL_STAND_M) / Math.tan(alt);
}

function shadeIssue(ctx: PlacementContext, me: RuleThing): PlacementIssue | null {
  if (!((me.item.specs.watts ?? 0) > 0)) return null;
  const shade = ctx.shade(me.uid);
  if (!shade || shade.loss < SHADE_CHECK) return null;
  const by = shade.by ? ctx.list.find((t) => t.uid === shade.by) : undefined;
  const p = Math.round(shade.loss * 100);
  const me0 = capital(theName(me.item));
  const base = {
    rule: 'solar-shade',
    uid: me.uid,
    level: shade.loss >= SHADE_FAIL ? ('fail' as const) : ('check' as const),
    icon: 'sun' as const,
    acts: [MOVE, KEEP],
    src: RULE_SOURCES.shade,
  };
  if (!by)
    return {
      ...base,
      title: 'In the shade',
      text: `${me0} loses about ${p}% of its sun to shade. Move it into open sun.`,
    };
  const byName = theName(by.item);
  if (onOwnRoof(ctx, me, by))
    return {
      ...base,
      title: `In the shade of ${byName}`,
      text: `${me0} loses about ${p}% of its sun to ${byName}'s own roof. It's on the slope that faces away from the sun: put it on the other side of the ridge.`,
      other: by.uid,
    };
  const reach = shadowReach(shapeHeight(ctx, by), ctx.lat);
  const roof = ROOF_PANELS.has(me.item.builder) ? ' Or put it on the roof.' : '';
  return {
    ...base,
    title: `In the shade of ${byName}`,
    text: `${me0} loses about ${p}% of its sun to the shadow of ${byName}. On the sun side, keep it about ${lengthText(reach)} out from ${byName}: that's how long the shadow gets at winter noon.${roof}`,
    other: by.uid,
    ring: { uid: by.uid, r: reach, tone: 'warn' },
  };
}

/** "about 3½ hours", "about 1 hour". */
export function hoursText(h: number): string {
  const half = Math.round(h * 2) / 2;
  const whole = Math.floor(half);
  const n = (whole > 0 ? String(whole) : '') + (half % 1 ? '½' : '');
  return `about ${n || '0'} ${half === 1 ? 'hour' : 'hours'}`;
}

/** The hours of direct sun a crop wants, read from its sun note. */
export function cropSunNeed(note: string): number {
  const n = /\d+(\.\d+)?/.exec(note);
  if (n) return Number(n[0]);
  return /full sun/i.test(note) ? FULL_SUN_H : PART_SUN_H;
}

/** Crop names without their notes in brackets, lower case, the first four and a count of the rest. */
export function cropList(names: readonly string[]): string {
  const clean = names.map((n) =>
    n
      .replace(/\s*\([^)]*\)/g, '')
      .trim()
      .toLowerCase(),
  );
  if (clean.length > 4) return `${clean.slice(0, 4).join(', ')} and ${clean.length - 4} more`;
  return listText(clean);
}

function gardenSunIssue(ctx: PlacementContext, me: RuleThing): PlacementIssue | null {
  if (!isClass(me.item, 'garden') || me.item.builder === 'fruitguild') return null;
  const sun = ctx.sun(me.uid);
  if (!sun) return null;
  const h = sun.hours;
  if (!(h < GARDEN_MIN_SUN && sun.open - h > GARDEN_OPEN_MARGIN)) return null;
  const fine = ctx.crops.filter((c) => cropSunNeed(c.sun) <= h + CROP_SLACK_H).map((c) => c.name);
  const want = ctx.crops.filter((c) => cropSunNeed(c.sun) > h + CROP_SLACK_H).map((c) => c.name);
  const fail = h < GARDEN_FAIL_SUN;
  return {
    rule: 'garden-sun',
    uid: me.uid,
    level: fail ? 'fail' : 'check',
    icon: 'sun',
    title: fail ? 'Too shady to grow much' : 'In part shade',
    text:
      `${capital(theName(me.item))} gets ${hoursText(h)} of direct sun a day in the growing season (open ground here gets ${hoursText(sun.open)}); the rest is lost to ${sun.cause}. ` +
      (want.length ? `${capital(cropList(want))} want more than that. ` : '') +
      (fine.length
        ? `${capital(cropList(fine))} will still do well.`
        : 'Few vegetables grow on so little sun.') +
      ' The sun map (in the time of day menu) shows the sunniest ground.',
    acts: [{ id: 'move', label: 'Move it into the sun' }, KEEP],
    src: sun.src,
  };
}

function gardenWaterIssue(ctx: PlacementContext, me: RuleThing): PlacementIssue | null {
  if (!isClass(me.item, 'garden')) return null;
  if (ctx.joins.some((j) => j.kind === 'hose' && (j.from === me.uid || j.to === me.uid)))
    return null;
  if (ctx.extras.some((e) => e.for === me.uid)) return null;
  const store = nearest(ctx, me, (i) => isClass(i, 'waterStore'));
  const name = theName(me.item);
  if (!store) {
    if (me.item.builder === 'fruitguild') return null;
    return {
      rule: 'garden-water',
      uid: me.uid,
      level: 'check',
      icon: 'water',
      title: 'No water for it yet',
      text: `Nothing on the lot stores water for ${name}. Set a rain tote by a roof and keep the garden within ${lengthText(HOSE_FT * M_PER_FT)} of it.`,
      acts: [{ id: 'keep', label: 'Got it' }],
      src: RULE_SOURCES.rain,
    };
  }
  if (store.d <= HOSE_REACH_M) return null;
  const n = hoseLengths(store.d / M_PER_FT);
  const storeName = theName(store.thing.item);
  return {
    rule: 'garden-water',
    uid: me.uid,
    level: 'check',
    icon: 'water',
    title: 'A long way from water',
    text: `${capital(name)} is ${lengthText(store.d, 'up')} from ${storeName}, past a 50 ft hose and too far to carry water every day. Move it within ${lengthText(HOSE_FT * M_PER_FT)}, or add a 12 V pump at ${storeName} and ${n * HOSE_FT} ft of hose.`,
    other: store.thing.uid,
    ring: { uid: store.thing.uid, r: HOSE_FT * M_PER_FT, tone: 'reach' },
    acts: [
      { id: 'move', label: 'Move it closer' },
      { id: 'pump', label: `Add a hose and pump · ${fmtUsd(pumpKitCost(n))}` },
      KEEP,
    ],
    src: RULE_SOURCES.hose,
  };
}

/** The tank and every thing linked to it. */
function bankOf(ctx: PlacementContext, uid: string): Set<string> {
  const bank = new Set([uid]);
  const queue = [uid];
  while (queue.length) {
    const at = queue.shift() as string;
    for (const j of ctx.joins) {
      if (j.kind !== 'link') continue;
      const next = j.from === at ? j.to : j.to === at ? j.from : null;
      if (next && !bank.has(next)) {
        bank.add(next);
        queue.push(next);
      }
    }
  }
  return bank;
}

function tankIssue(ctx: PlacementContext, me: RuleThing): PlacementIssue | null {
  if (!joinRoles(me.item).tank) return null;
  const bank = bankOf(ctx, me.uid);
  if (ctx.joins.some((j) => j.kind === 'gutter' && bank.has(j.to))) return null;
  const roof = nearest(ctx, me, (i) => joinRoles(i).roof && ctx.shapeOf(i).eaves.length > 0);
  if (!roof || roof.d <= ROOF_REACH_M) return null;
  const roofName = theName(roof.thing.item);
  return {
    rule: 'tank-roof',
    uid: me.uid,
    level: 'check',
    icon: 'water',
    title: 'Nothing fills it',
    text: `No roof drains into ${theName(me.item)}. Set it right under a downspout, within ${lengthText(ROOF_REACH_M)} of ${roofName}'s eave, or connect a gutter to it.`,
    other: roof.thing.uid,
    ring: { uid: roof.thing.uid, r: ROOF_REACH_M, tone: 'reach' },
    acts: [
      { id: 'move', label: 'Move it to the roof' },
      { id: 'connect', label: 'Connect a gutter' },
      KEEP,
    ],
    src: RULE_SOURCES.rain,
  };
}

function batteryIssue(ctx: PlacementContext, me: RuleThing): PlacementIssue | null {
  const s = me.item.specs;
  if (!isClass(me.item, 'bigBattery') || (s.watts ?? 0) > 0 || (s.windWhDay ?? 0) > 0) return null;
  const home = nearest(ctx, me, (i) => isClass(i, 'home'));
  if (!home || home.d <= BATTERY_REACH_M) return null;
  const homeName = theName(home.thing.item);
  return {
    rule: 'battery-home',
    uid: me.uid,
    level: 'check',
    icon: 'power',
    title: 'Far from the home',
    text: `${capital(theName(me.item))} is ${lengthText(home.d, 'up')} from ${homeName}. Keep batteries inside or beside the home, within ${lengthText(BATTERY_REACH_M)}: long low-voltage runs lose power and need heavy cable.`,
    other: home.thing.uid,
    ring: { uid: home.thing.uid, r: BATTERY_REACH_M, tone: 'reach' },
    acts: [{ id: 'move', label: 'Move it closer' }, KEEP],
    src: RULE_SOURCES.dc,
  };
}

function windIssue(ctx: PlacementContext, me: RuleThing): PlacementIssue | null {
  if (!isClass(me.item, 'wind')) return null;
  const blade = Math.max(1, shapeHeight(ctx, me) - 1.2);
  let best: { thing: RuleThing; d: number; h: number; score: number } | null = null;
  for (const other of ctx.list) {
    if (other.uid === me.uid) continue;
    if (!isClass(other.item, 'building') && !isClass(other.item, 'tree')) continue;
    const d = thingGap(ctx, me, other);
    const h = shapeHeight(ctx, other);
    if (d > WIND_RADIUS_M || h + WIND_CLEAR_M <= blade) continue;
    const score = h / Math.max(1, d);
    if (!best || score > best.score) best = { thing: other, d, h, score };
  }
  if (!best) return null;
  return {
    rule: 'wind-clear',
    uid: me.uid,
    level: 'check',
    icon: 'vent',
    title: 'Turbulent air',
    text: `Its blades sit about ${lengthText(blade)} up, and ${theName(best.thing.item)}, ${lengthText(best.h)} tall, is ${lengthText(best.d)} away. Wind tumbles over roofs and trees: the blades should clear everything within ${lengthText(WIND_RADIUS_M)} by ${lengthText(WIND_CLEAR_M)}. Put it on a taller tower or further out.`,
    other: best.thing.uid,
    acts: [KEEP],
    src: RULE_SOURCES.wind,
  };
}

type RuleCheck = (ctx: PlacementContext, me: RuleThing) => PlacementIssue | null;

/** The rules after the setbacks, in order, with their ids for the `only` filter. */
const OTHER_RULES: readonly [string, RuleCheck][] = [
  ['toilet-open', (_c, me) => toiletIssue(me)],
  ['predators', predatorIssue],
  ['solar-shade', shadeIssue],
  ['garden-sun', gardenSunIssue],
  ['garden-water', gardenWaterIssue],
  ['tank-roof', tankIssue],
  ['battery-home', batteryIssue],
  ['wind-clear', windIssue],
];

/** Every issue of one placed thing, hard ones first; none when it is not on the lot. */
export function placementIssues(
  uid: string,
  ctx: PlacementContext,
  only?: ReadonlySet<string>,
): PlacementIssue[] {
  const me = ctx.list.find((t) => t.uid === uid);
  if (!me) return [];
  const out: PlacementIssue[] = [];
  for (const rule of SETBACK_RULES) {
    if (only && !only.has(rule.id)) continue;
    const issue = setbackIssue(ctx, me, rule);
    if (issue) out.push(issue);
  }
  for (const [id, check] of OTHER_RULES) {
    if (only && !only.has(id)) continue;
    const issue = check(ctx, me);
    if (issue) out.push(issue);
  }
  return out.filter((i) => i.level === 'fail').concat(out.filter((i) => i.level !== 'fail'));
}
