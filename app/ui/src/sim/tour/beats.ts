// The tour's beats: what the guide says about the new homestead and where the camera looks while
// it does, built from the placed things, the answers and the plan's figures.
import { homeKind, mainHomeIds, type HomeKind } from '../land/homes';
import type { MoveInputs } from '../move/types';
import { stateName } from '../survey/states';
import { vec } from './camera';
import {
  fittedProducts,
  hasBattery,
  heaterPhrase,
  moduleWatts,
  runsSentence,
  thingsSentence,
} from './fitted';
import {
  ANIMAL_PHRASES,
  GALLONS,
  HOME_PHRASES,
  LANDSCAPE_PREFIX,
  PEOPLE_IDS,
  SMALL_HOMES,
  TOUR_IDS,
} from './phrase-table';
import type { Box, Ground, OrbitView, TourBeat, TourItem, Vec3 } from './types';
import {
  capitalised,
  countOf,
  listed,
  moneyPhrase,
  moveText,
  numberWord,
  plural,
  powerPhrase,
  waterDuration,
} from './words';

export type BeatAnswers = Pick<
  MoveInputs,
  'who' | 'acres' | 'haveLand' | 'why' | 'grid' | 'foodShare' | 'animals' | 'home' | 'household'
> &
  Partial<Pick<MoveInputs, 'adults' | 'kids'>>;

export interface BeatCounty {
  name: string | null;
  state: string | null;
  rainfall_in: number | null;
}

export interface BeatInput {
  inputs: BeatAnswers;
  county: BeatCounty | null;
  items: readonly TourItem[];
  figures: { upfront: number; days: number | null };
  moveInMonth?: number | null;
  householdSize: number;
  ground: Ground;
  lotAcres: number;
}

interface Sphere {
  c: Vec3;
  r: number;
}

/** Sphere centres sit at most this high above the ground under them. */
const CENTRE_ABOVE_GROUND = 1.6;
const MIN_HOMESTEAD_R = 14;
/** Rainfall (in a year) below which the guide suggests a well. */
const DRY_RAIN_IN = 20;
const DEFAULT_FOOD_SHARE = 0.2;
const DEG = 180 / Math.PI;

/** The bounding sphere of boxes, its centre lowered to at most 1.6 m above the ground. */
export function sphereOf(boxes: readonly Box[], ground: Ground): Sphere {
  const min = vec(Infinity, Infinity, Infinity);
  const max = vec(-Infinity, -Infinity, -Infinity);
  for (const b of boxes)
    for (const k of ['x', 'y', 'z'] as const) {
      min[k] = Math.min(min[k], b.min[k]);
      max[k] = Math.max(max[k], b.max[k]);
    }
  const c = vec((min.x + max.x) / 2, (min.y + max.y) / 2, (min.z + max.z) / 2);
  const r = Math.hypot(max.x - min.x, max.y - min.y, max.z - min.z) / 2;
  c.y = Math.min(c.y, ground(c.x, c.z) + CENTRE_ABOVE_GROUND);
  return { c, r };
}

const orbit = (target: Vec3, yaw: number, pitch: number, dist: number): OrbitView => ({
  target,
  yaw,
  pitch,
  dist,
});

const isThing = (t: TourItem) => !PEOPLE_IDS.has(t.id) && !t.id.startsWith(LANDSCAPE_PREFIX);

/** A reason the county scored for, as it reads after "We picked it for". */
export function reasonPhrase(reason: string): string {
  const land = /^Land about (.+?) an acre/.exec(reason);
  if (land) return `land at about ${land[1]} an acre`;
  const plain = reason
    .replace(/\([^)]*\)|\[[^\]]*\]|\{[^}]*\}/g, '')
    .split(':')[0]
    .trim();
  return plain.charAt(0).toLowerCase() + plain.slice(1);
}

function placePhrase(b: BeatInput): string {
  const county = b.county?.name
    ? [b.county.name, b.county.state ? (stateName(b.county.state) ?? b.county.state) : null]
        .filter(Boolean)
        .join(', ')
    : null;
  if (b.inputs.haveLand) return county ? `on your land in ${county}` : 'on your land';
  const acres = Math.max(b.inputs.acres || 0, b.lotAcres || 0);
  const size = `${numberWord(acres)} acre${plural(acres)}`;
  return county ? `${size} in ${county}` : size;
}

function openingText(b: BeatInput): string {
  const name = (b.inputs.who ?? '').trim();
  const hello = name ? `Here's your homestead, ${name}.` : "Here's your homestead.";
  const reasons = (b.inputs.why ?? []).slice(0, 2).map(reasonPhrase).filter(Boolean);
  const why = reasons.length ? ` We picked it for ${listed(reasons)}.` : '';
  return `${hello} ${capitalised(placePhrase(b))}.${why}`;
}

interface Home {
  item: TourItem;
  kind: HomeKind;
  /** Long and short horizontal sides, floor and height of its box. */
  V: number;
  S: number;
  floor: number;
  height: number;
  alongX: boolean;
  cx: number;
  cz: number;
}

function homeOf(item: TourItem, kind: HomeKind): Home {
  const { min, max } = item.box;
  const dx = max.x - min.x;
  const dz = max.z - min.z;
  return {
    item,
    kind,
    V: Math.max(dx, dz),
    S: Math.min(dx, dz),
    floor: min.y,
    height: max.y - min.y,
    alongX: dx >= dz,
    cx: (min.x + max.x) / 2,
    cz: (min.z + max.z) / 2,
  };
}

const homePhrase = (kind: HomeKind) => HOME_PHRASES[kind.type] ?? kind.title.toLowerCase();

function homeBeat(h: Home, homes: number): TourBeat {
  const orientation =
    h.kind.type === 'roundhouse'
      ? 'turned to face the winter sun'
      : 'turned so the long side catches the winter sun';
  const text =
    homes > 1
      ? `First, there's a home for each family, ${numberWord(homes)} of them. Each is ${homePhrase(h.kind)}, ${orientation}.`
      : `First, we start with ${homePhrase(h.kind)}, ${orientation}.`;
  const target = vec(h.cx, h.floor + 0.45 * h.height, h.cz);
  const j = Math.max(9, 1.5 * h.V);
  return {
    time: 15.8,
    from: orbit(target, 10, 16, j),
    to: orbit(target, 75, 12, 0.85 * j),
    text,
  };
}

function walkAlongBeat(h: Home): TourBeat {
  const products = h.item.interior ? fittedProducts(h.item.interior) : [];
  const built = SMALL_HOMES.has(h.kind.type)
    ? "It's small, but it's built right"
    : "It's built right";
  const ready = heaterPhrase(products) !== null && h.kind.diyHours > 0;
  const text =
    built + (ready ? '. Insulated, dried in, and ready to finish.' : ", and it's yours.");
  const target = vec(h.cx, h.floor + 0.9 * h.height, h.cz);
  const G = h.S / 2 + 3.2;
  const reach = 0.7 * h.V;
  const [from, to] = h.alongX
    ? [vec(h.cx - reach, h.floor + 0.6, h.cz + G), vec(h.cx + reach, h.floor + 0.9, h.cz + G)]
    : [vec(h.cx + G, h.floor + 0.6, h.cz - reach), vec(h.cx + G, h.floor + 0.9, h.cz + reach)];
  return { time: 15.2, cut: true, from: { pos: from, target }, to: { pos: to, target }, text };
}

function insideBeat(h: Home): TourBeat | null {
  const fit = h.item.interior;
  if (!fit || (!fit.items.length && !fit.fixtures.length)) return null;
  const products = fittedProducts(fit);
  const heater = heaterPhrase(products);
  const opening = heater
    ? `Inside, ${heater} keeps you warm when the frost comes.`
    : "Inside, it's all fitted out.";
  const target = vec(h.cx, h.floor + 0.5, h.cz);
  const base = h.alongX ? 0 : 90;
  const d = Math.max(7.5, 1.25 * h.V);
  return {
    time: 13,
    cut: true,
    inside: h.item.uid,
    from: orbit(target, base + 18, 64, d),
    to: orbit(target, base + 38, 54, 0.82 * d),
    text: opening + thingsSentence(products),
  };
}

const bearing = (n: Vec3) => Math.atan2(n.x, n.z) * DEG;

/** The roof and rack beats of a home whose fit-out has panels on its roof or rack. */
function panelBeats(h: Home, b: BeatInput, homes: number): TourBeat[] {
  const fit = h.item.interior;
  const roof = h.item.pv?.roof ?? null;
  const rack = h.item.pv?.rack ?? null;
  if (!fit?.solar || (!roof?.n && !rack?.n)) return [];
  const products = fittedProducts(fit);
  const battery = hasBattery(products);
  const watts = moduleWatts(fit);
  const power = powerPhrase(watts === null ? null : watts * ((roof?.n ?? 0) + (rack?.n ?? 0)));
  const powers = (n: number) =>
    battery
      ? `${n === 1 ? 'charges' : 'charge'} the batteries`
      : `${n === 1 ? 'powers' : 'power'} the home`;
  const runs = runsSentence(products);
  const grid = b.inputs.grid === 'hybrid' ? " And the grid's still there on cloudy weeks." : '';
  const beats: TourBeat[] = [];
  if (roof?.n) {
    const each = homes > 1 ? 'each' : 'the';
    const panels = countOf(roof.n, 'solar panel');
    const text = rack?.n
      ? `Up on ${each} roof, ${panels} ${powers(roof.n)}.${runs}`
      : `Up on ${each} roof, ${panels}${power ? `, about ${power},` : ''} ${powers(roof.n)}.${runs}${grid}`;
    const bb = bearing(roof.normal);
    const d = Math.max(7, 0.9 * h.V);
    beats.push({
      time: 12.5,
      cut: true,
      from: orbit(roof.at, bb - 16, 48, 1.35 * d),
      to: orbit(roof.at, bb + 8, 40, d),
      text,
    });
  }
  if (rack?.n) {
    const text = roof?.n
      ? `And ${numberWord(rack.n)} more ${rack.n === 1 ? 'stands' : 'stand'} on a rack out in the sun beside the house${power ? `, about ${power} in all` : ''}.${grid}`
      : `Out in the sun beside the house, ${countOf(rack.n, 'solar panel')} on a ground rack${power ? `, about ${power},` : ''} ${powers(rack.n)}.${runs}${grid}`;
    const bb = bearing(rack.normal);
    const d = Math.max(6.5, 2.6 * Math.sqrt(rack.n));
    beats.push({
      time: 12.5,
      cut: true,
      from: orbit(rack.at, bb - 22, 20, 1.25 * d),
      to: orbit(rack.at, bb + 6, 15, d),
      text,
    });
  }
  return beats;
}

const withIds = (items: readonly TourItem[], ids: readonly string[]) =>
  items.filter((t) => ids.includes(t.id));

function cabinsBeat(items: readonly TourItem[], b: BeatInput): TourBeat | null {
  const cabins = withIds(items, [TOUR_IDS.cabin]);
  if (!cabins.length) return null;
  const s = sphereOf(
    cabins.map((t) => t.box),
    b.ground,
  );
  return {
    time: 15,
    from: orbit(s.c, 60, 20, Math.max(10, 2.6 * s.r)),
    to: orbit(s.c, 95, 16, Math.max(9, 2.2 * s.r)),
    text: `Off to the side, ${countOf(cabins.length, 'sleeping cabin')}, so everyone has a bed of their own.`,
  };
}

function waterBeat(items: readonly TourItem[], b: BeatInput): TourBeat | null {
  const stores = withIds(items, [TOUR_IDS.tote, TOUR_IDS.cistern]);
  if (!stores.length) return null;
  const gallons = stores.reduce((sum, t) => sum + GALLONS[t.id], 0);
  const noun = stores[0].id === TOUR_IDS.tote ? 'water tote' : 'cistern';
  const n = stores.filter((t) => t.id === stores[0].id).length;
  const catches = stores.length === 1 ? 'catches' : 'catch';
  const people = b.householdSize;
  const who = people <= 1 ? 'you' : `${numberWord(people)} people`;
  const rain = b.county?.rainfall_in;
  const dry = rain != null && rain < DRY_RAIN_IN ? " It's dry country, so plan on a well too." : '';
  const s = sphereOf(
    stores.map((t) => t.box),
    b.ground,
  );
  const target = vec(s.c.x, b.ground(s.c.x, s.c.z) + 0.9, s.c.z);
  return {
    time: 14.5,
    cut: true,
    from: orbit(target, 160, 8, Math.max(5, 3 * s.r)),
    to: orbit(target, 135, 12, Math.max(4.5, 2.4 * s.r)),
    text:
      `Out back, ${countOf(n, noun)} ${catches} the rain off the roof. About ${gallons.toLocaleString('en-US')} gallons stored, ` +
      `${waterDuration(gallons, people)} of water for ${who}.${dry}`,
  };
}

function gardenBeat(items: readonly TourItem[], b: BeatInput): TourBeat | null {
  const beds = withIds(items, [TOUR_IDS.bed]).length;
  const rows = withIds(items, [TOUR_IDS.row]).length;
  if (!beds && !rows) return null;
  const compost = withIds(items, [TOUR_IDS.compost]).length > 0;
  const berries = withIds(items, [TOUR_IDS.berries]).length > 0;
  const grows = [
    ...(beds ? [countOf(beds, 'raised bed')] : []),
    ...(rows ? [`${countOf(rows, 'long row')} for the keeping crops`] : []),
  ];
  const percent = Math.round((b.inputs.foodShare ?? DEFAULT_FOOD_SHARE) * 100);
  const s = sphereOf(
    withIds(items, [TOUR_IDS.bed, TOUR_IDS.row, TOUR_IDS.compost]).map((t) => t.box),
    b.ground,
  );
  return {
    time: 10.5,
    cut: true,
    from: orbit(s.c, -20, 22, Math.max(9, 1.6 * s.r)),
    to: orbit(s.c, -5, 58, Math.max(12, 2.2 * s.r)),
    text:
      `Out front, in full sun, ${listed(grows)}${compost ? ', with the compost right at the end' : ''}` +
      `. That grows about ${percent} percent of your food to start${berries ? ', plus a patch of blueberries' : ''}.`,
  };
}

function animalsBeat(items: readonly TourItem[], b: BeatInput): TourBeat | null {
  const animals = withIds(items, b.inputs.animals ?? []);
  if (!animals.length) return null;
  const phrases = [
    ...new Set(animals.map((t) => ANIMAL_PHRASES[t.builder] ?? t.name.toLowerCase())),
  ];
  const past = withIds(items, [TOUR_IDS.bed, TOUR_IDS.row]).length
    ? 'Past the garden'
    : 'Out past the house';
  const s = sphereOf(
    animals.map((t) => t.box),
    b.ground,
  );
  return {
    time: 9.8,
    cut: true,
    from: orbit(s.c, 70, 14, Math.max(8, 2.6 * s.r)),
    to: orbit(s.c, 110, 18, Math.max(7, 2.2 * s.r)),
    text: `${past}, ${listed(phrases)}. Their feed and their protection from the local predators are in your plan.`,
  };
}

function windbreakBeat(items: readonly TourItem[], b: BeatInput): TourBeat | null {
  if (!withIds(items, [TOUR_IDS.windbreak]).length) return null;
  const firewood = withIds(items, [TOUR_IDS.firewood]).length > 0;
  const s = sphereOf(
    withIds(items, [TOUR_IDS.windbreak, TOUR_IDS.firewood]).map((t) => t.box),
    b.ground,
  );
  return {
    time: 9.2,
    from: orbit(s.c, -150, 24, Math.max(16, 1.5 * s.r)),
    to: orbit(s.c, -120, 20, Math.max(14, 1.3 * s.r)),
    text: `On the north side, a row of evergreens breaks the winter wind${firewood ? ", and the firewood's stacked where it's handy" : ''}.`,
  };
}

/** The beats of the tour, in order; none when nothing but people and landscaping is placed. */
export function tourBeats(b: BeatInput): TourBeat[] {
  const things = b.items.filter(isThing);
  if (!things.length) return [];
  const whole = sphereOf(
    things.map((t) => t.box),
    b.ground,
  );
  const c = whole.c;
  const R = Math.max(MIN_HOMESTEAD_R, whole.r);
  const homeIds = mainHomeIds();
  const homes = things.filter((t) => homeIds.has(t.id));
  const kind = homeKind({ home: b.inputs.home, adults: b.inputs.adults, kids: b.inputs.kids });
  const home = homes.length ? homeOf(homes[0], kind) : null;
  const beats: (TourBeat | null)[] = [
    {
      time: 16.4,
      from: orbit(c, 20, 62, 4.2 * R),
      to: orbit(c, 42, 30, 2.3 * R),
      text: openingText(b),
    },
    ...(home
      ? [
          homeBeat(home, homes.length),
          walkAlongBeat(home),
          insideBeat(home),
          ...panelBeats(home, b, homes.length),
        ]
      : []),
    cabinsBeat(things, b),
    waterBeat(things, b),
    gardenBeat(things, b),
    animalsBeat(things, b),
    windbreakBeat(b.items, b),
    {
      time: 16,
      from: orbit(c, 200, 26, 2 * R),
      to: orbit(c, 225, 36, 2.8 * R),
      text: `All in, it comes to about ${moneyPhrase(b.figures.upfront)} to move in. ${moveText(b.figures.days)}`,
    },
    {
      time: 16.4,
      from: orbit(c, 225, 36, 2.8 * R),
      to: orbit(c, 250, 44, 3.4 * R),
      text: closingText(b),
    },
  ];
  return cutAfterInside(beats.filter((x): x is TourBeat => x !== null));
}

function closingText(b: BeatInput): string {
  const land =
    !b.inputs.haveLand && b.county?.name
      ? ` When you're ready, your plan has land for sale in ${b.county.name}.`
      : '';
  return "Take a look around. It's all yours to change." + land;
}

/** A beat after a look inside always arrives by a cut. */
function cutAfterInside(beats: TourBeat[]): TourBeat[] {
  for (let i = 1; i < beats.length; i++) if (beats[i - 1].inside) beats[i].cut = true;
  return beats;
}
