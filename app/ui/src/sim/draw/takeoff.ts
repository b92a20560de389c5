// Take-offs of the drawn builds: what to buy for a path, fence or drip line, with quantities,
// prices, hours of work, facts, warnings and where each price was seen.
import type { DrawnBuild } from '../design/types';
import type { DrawingTakeoff, TakeoffLine } from '../shopping/builds';
import { pathArea } from './area';
import { readBuild } from './read';
import { cornerCount, GATE_FT, placeGates, runsOf } from './fence';
import { totalLength } from './geom';
import { M2_TO_FT2, M_TO_FT } from '../units';
import {
  FENCE_TYPES,
  PATH_SURFACES,
  PATH_WIDTHS,
  PRICE,
  SOURCES,
  type PriceSource,
} from './materials';
import type { Build, DripBuild, FenceBuild, Line, PathBuild } from './types';

export { FENCE_TYPES, PATH_SURFACES, PATH_WIDTHS, SOURCES } from './materials';

const M3_PER_YD3 = 0.764555;
const M_PER_IN = 0.0254;
/** Crushed stone weighs about this many tons a cubic yard. */
const STONE_TONS_PER_YD3 = 1.375;
/** A bag of rock weighs about 48 lb. */
const BAG_LB = 48;
const HEAVY_BAGS = 120;
const FT3_PER_YD3 = 27;
const MULCH_BAG_FT3 = 2;
const ROCK_BAG_FT3 = 0.5;
const MIN_BULK_YD = 3;
const FABRIC_FT2 = 400;
const EDGING_FT = 8;
const STONE_EVERY_FT = 2;
/** Paths at least this wide take two stones abreast. */
const TWO_STONES_M = 1.2;
const PSI_PER_FT = 0.433;
/** The tank's own water stands about this high over its outlet. */
const TANK_HEAD_FT = 1.5;
const KIT_PSI = 2;
/** Two rows of emitter tubing down an 8 ft bed. */
const EMITTER_FT_PER_BED = 2 * 8;

export interface Takeoff extends DrawingTakeoff {
  total: number;
  facts: string[];
  warnings: string[];
  sources: PriceSource[];
}

/** What a take-off reads beyond the build: the path area of lines at a width. */
export interface TakeoffContext {
  area(lines: readonly Line[], w: number): number;
}

const cents = (v: number): number => Math.round(v * 100) / 100;
const tenth = (v: number): number => Math.round(v * 10) / 10;
const whole = (v: number): string => Math.round(v).toLocaleString('en-US');
const s = (n: number): string => (n === 1 ? '' : 's');
/** Rounds away floating noise before a ceiling (160.00000001 ft is 160 ft). */
const ceil = (v: number): number => Math.ceil(Math.round(v * 1e6) / 1e6);

function line(name: string, qty: number, unit: string, each: number, note?: string): TakeoffLine {
  const l: TakeoffLine = { name, qty, unit, price: cents(qty * each) };
  if (note) l.note = note;
  return l;
}

function finish(base: Omit<Takeoff, 'total' | 'hours'> & { hours: number }): Takeoff {
  return {
    ...base,
    total: cents(base.lines.reduce((t, l) => t + l.price, 0)),
    hours: tenth(base.hours),
  };
}

/** Cubic yards of a layer d inches deep over A m². */
const yards = (a: number, inches: number): number => (a * inches * M_PER_IN) / M3_PER_YD3;

function chips(a: number, out: Omit<Takeoff, 'total'>): void {
  const y = yards(a, 6);
  const bags = ceil((y * FT3_PER_YD3) / MULCH_BAG_FT3);
  const bulk = Math.max(MIN_BULK_YD, ceil(y));
  if (bulk * PRICE.mulchYard + PRICE.mulchDelivery < bags * PRICE.mulchBag) {
    out.lines.push(line('Hardwood mulch, bulk', bulk, 'cu yd', PRICE.mulchYard));
    out.lines.push(line('Bulk delivery', 1, 'load', PRICE.mulchDelivery, '$20-70 by town'));
  } else out.lines.push(line('Wood mulch, 2 cu ft bags', bags, 'bags', PRICE.mulchBag));
  out.facts.push(`${y.toFixed(1)} cubic yards of chips (${bags} bags of 2 cu ft)`);
  out.facts.push(
    "Free option: ChipDrop delivers a load of chips (about 130-270 bags' worth) from local tree crews; you can't pick the day.",
  );
  out.sources.push(SOURCES.mulchBag, SOURCES.mulchBulk, SOURCES.chipDrop);
  out.hours = a / 8;
}

function rock(kind: 'gravel' | 'pea', a: number, lFt: number, out: Omit<Takeoff, 'total'>): void {
  let bags: number;
  if (kind === 'gravel') {
    const tons = yards(a, 2.5) * STONE_TONS_PER_YD3;
    out.lines.push(
      line(
        'Crushed stone #57 (base), bulk',
        Math.max(1, ceil(tons * 2) / 2),
        'tons',
        PRICE.stoneTon,
      ),
    );
    out.lines.push(
      line('Stone delivery', 1, 'load', PRICE.stoneDelivery, 'dump truck, $125-200 by zone'),
    );
    out.facts.push(`${tons.toFixed(1)} tons of crushed stone for the base`);
    bags = ceil((yards(a, 1) * FT3_PER_YD3) / ROCK_BAG_FT3);
    out.lines.push(line('Top gravel, 0.5 cu ft bags', bags, 'bags', PRICE.topGravelBag));
    out.sources.push(SOURCES.stone, SOURCES.stoneDensity);
    out.hours = a / 3;
  } else {
    bags = ceil((yards(a, 2) * FT3_PER_YD3) / ROCK_BAG_FT3);
    out.lines.push(line('Pea gravel, 0.5 cu ft bags', bags, 'bags', PRICE.peaGravelBag));
    out.hours = a / 5;
  }
  out.lines.push(
    line(
      'Landscape fabric, 4 x 100 ft',
      ceil((a * M2_TO_FT2) / FABRIC_FT2),
      'rolls',
      PRICE.fabricRoll,
    ),
  );
  out.lines.push(
    line('Steel edging, 8 ft pieces', ceil((2 * lFt) / EDGING_FT), 'pieces', PRICE.edgingPiece),
  );
  if (bags > HEAVY_BAGS) {
    out.warnings.push(
      `${bags} bags is a lot to haul: about ${((bags * BAG_LB) / 2000).toFixed(1)} tons. Bulk delivery may be easier.`,
    );
  }
  out.sources.push(SOURCES.bagged, SOURCES.fabric, SOURCES.edging, SOURCES.gravelHowTo);
}

export function pathTakeoff(b: PathBuild, ctx: TakeoffContext): Takeoff {
  const surface = PATH_SURFACES[b.type] ?? PATH_SURFACES.chips;
  const w = (PATH_WIDTHS[b.width] ?? PATH_WIDTHS.barrow).m;
  const a = ctx.area(b.lines, w);
  const l = Math.min(totalLength(b.lines), a / w);
  const lFt = l * M_TO_FT;
  const out: Omit<Takeoff, 'total'> = {
    title: `${surface.name} path`,
    food: false,
    lines: [],
    hours: 0,
    facts: [`${whole(lFt)} ft of path, ${whole(a * M2_TO_FT2)} sq ft`],
    warnings: [],
    sources: [],
  };
  if (b.type === 'chips') chips(a, out);
  else if (b.type === 'gravel' || b.type === 'pea') rock(b.type, a, lFt, out);
  else if (b.type === 'stones') {
    const n = ceil(lFt / STONE_EVERY_FT) * (w >= TWO_STONES_M ? 2 : 1);
    out.lines.push(line('Concrete step stones, 16 in', n, 'stones', PRICE.stepStone));
    out.sources.push(SOURCES.stepStone);
    out.hours = 0.1 * n;
  } else if (b.type === 'dirt') out.hours = a / 10;
  if (b.width === 'wheelchair') {
    out.facts.push(
      "Keep it at least 36 in wide, no steeper than 1:20 along it and 1:48 across. Firm surfaces (packed gravel, pavers) roll best; loose pea gravel and chips don't.",
    );
    out.sources.push(SOURCES.access);
  }
  return finish(out);
}

export function fenceTakeoff(b: FenceBuild): Takeoff {
  const type = FENCE_TYPES[b.type] ?? FENCE_TYPES.garden;
  const pFt =
    Math.round(
      runsOf(b.pts).reduce((t, [p, q]) => t + Math.hypot(q[0] - p[0], q[1] - p[1]), 0) *
        M_TO_FT *
        1e3,
    ) / 1e3;
  const corners = cornerCount(b.pts);
  const wanted = Math.max(0, Math.min(6, Math.round(b.gates)));
  const g = placeGates(b.pts, wanted, null).length;
  const f = Math.max(0, pFt - GATE_FT * g);
  const lines = [
    line(
      type.name,
      Math.max(1, ceil(f / type.rollFt)),
      `rolls of ${type.rollFt} ft`,
      type.rollPrice,
    ),
    line(
      'Steel T-posts, 6 ft',
      Math.max(0, ceil(f / type.spacingFt) - corners),
      'posts',
      PRICE.tPost,
    ),
    line(
      'Treated wood posts, 8 ft (corners, braces, gate posts)',
      2 * corners + 2 * g,
      'posts',
      PRICE.woodPost,
    ),
  ];
  if (g > 0) lines.push(line('Tube gate, 12 ft', g, 'gates', PRICE.tubeGate));
  const warnings: string[] = [];
  if (b.pts.length < 3) warnings.push('Click at least 3 corners to close a fence.');
  if (g < wanted) {
    warnings.push(
      `${wanted - g} of the ${wanted} gate${s(wanted)} didn't fit: a 12 ft gate needs a straight run of 14 ft or more.`,
    );
  }
  return finish({
    title: type.name,
    food: b.type === 'garden',
    lines,
    hours: pFt / 10,
    facts: [`${whole(pFt)} ft around, ${corners} corners, ${g} gate${s(g)}`, type.note],
    warnings,
    sources: [
      b.type === 'field' ? SOURCES.fieldFence : SOURCES.gardenFence,
      SOURCES.tPost,
      SOURCES.woodPost,
      ...(g > 0 ? [SOURCES.tubeGate] : []),
    ],
  });
}

export function dripTakeoff(b: DripBuild): Takeoff {
  const m = totalLength(b.lines) * M_TO_FT;
  const beds = b.beds.length;
  const e = beds * EMITTER_FT_PER_BED;
  const head = (Number.isFinite(b.lift) ? b.lift : 0) + TANK_HEAD_FT;
  const psi = PSI_PER_FT * head;
  const warnings: string[] = [];
  if (psi < KIT_PSI) {
    const h = Math.max(1, Math.ceil(KIT_PSI / PSI_PER_FT - TANK_HEAD_FT));
    warnings.push(
      `A tank on the ground gives about ${psi.toFixed(1)} psi; the kit needs 2. Set the tank on a stand about ${h} ft high, or add a small pump.`,
    );
  }
  return finish({
    title: 'Drip irrigation',
    food: true,
    lines: [
      line('Gravity drip kit (filter and pressure regulator)', 1, 'kit', PRICE.dripKit),
      line('1/2 in drip mainline, 100 ft', Math.max(1, ceil(m / 100)), 'rolls', PRICE.mainlineRoll),
      line(
        '1/4 in emitter tubing, 50 ft (6 in spacing)',
        Math.max(1, ceil(e / 50)),
        'rolls',
        PRICE.emitterRoll,
      ),
    ],
    hours: 1 + 0.5 * beds,
    facts: [
      `${whole(m)} ft of mainline to ${beds} bed${s(beds)}, ${whole(e)} ft of emitter tubing`,
      `About ${psi.toFixed(1)} psi from ${head.toFixed(1)} ft of head (0.433 psi a foot).`,
    ],
    warnings,
    sources: [SOURCES.dripKit, SOURCES.dripTubing, SOURCES.head],
  });
}

export function takeoff(b: Build, ctx: TakeoffContext): Takeoff {
  if (b.kind === 'path') return pathTakeoff(b, ctx);
  if (b.kind === 'fence') return fenceTakeoff(b);
  return dripTakeoff(b);
}

/** The take-off of a stored drawing, or null when it is not a build. */
export function drawingTakeoff(d: DrawnBuild): Takeoff | null {
  const b = readBuild(d);
  return b ? takeoff(b, { area: pathArea }) : null;
}
