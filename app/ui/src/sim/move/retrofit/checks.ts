// Site advice for the placed home: passive-solar checks (facing, the south overhang, windows,
// west sun, thermal mass) and the waste and drinking-water checks.
import type { PlacedForRoad } from '../roadmap';
import type { SiteCounty } from '../site';
import { GREYWATER_RULES, HOUSE_SOURCES } from './tables';
import type { HouseCheck } from './types';

export interface MainHome {
  uid: string;
  /** Half width (along x when unturned) and half depth, m. */
  hw: number;
  hd: number;
  /** Degrees. */
  rot: number;
}

export interface PassiveChecks {
  checks: HouseCheck[];
  turnTo: number | null;
  overhang: { depthIn: number; gapIn: number; windowIn: number } | null;
}

/** The earth's tilt, degrees: the noon sun's swing either side of the equinox. */
const TILT = 23.44;
/** DOE: the main glass within this many degrees of south. */
const FACING_LIMIT = 30;
const rad = (d: number) => (d * Math.PI) / 180;
const ANGLE_FORMAT = new Intl.NumberFormat('en-US', { maximumFractionDigits: 2 });
const angle = (n: number) => ANGLE_FORMAT.format(n);
const finite = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);

/** Passive-solar advice for the county and the main home, a south window `window` inches tall. */
export function passiveChecks(
  county: SiteCounty | null | undefined,
  home: MainHome | null,
  window = 48,
): PassiveChecks {
  const links = [HOUSE_SOURCES.passive];
  const freeze = county?.freeze_months;
  const low = finite(county?.temp_min_f) ? county.temp_min_f : 40;
  const cold = (finite(freeze) && freeze >= 3) || low < 25;
  const hot = (finite(county?.temp_max_f) ? county.temp_max_f : 0) >= 90;
  const checks: HouseCheck[] = [];
  let turnTo: number | null = null;
  let overhang: PassiveChecks['overhang'] = null;
  if (home) {
    const wide = home.hw >= home.hd;
    const folded = (((home.rot + (wide ? 0 : 90)) % 180) + 180) % 180;
    const d = Math.round(folded > 90 ? 180 - folded : folded);
    if (d <= FACING_LIMIT)
      checks.push({
        level: 'ok',
        title: 'Facing',
        text: `The long side faces within ${d}° of south, inside DOE's 30°.`,
        links,
      });
    else {
      checks.push({
        level: 'check',
        title: 'Facing',
        text: `The long side is ${d}° off south. Turn the home so its main windows face within 30° of south, unshaded from about 9 a.m. to 3 p.m. in winter.`,
        links,
      });
      turnTo = wide ? 0 : 270;
    }
  }
  if (finite(county?.lat)) {
    const june = 90 - county.lat + TILT;
    const dec = 90 - county.lat - TILT;
    if (dec > 0 && june < 90) {
      const depth = window / (Math.tan(rad(june)) - Math.tan(rad(dec)));
      const gap = depth * Math.tan(rad(dec));
      overhang = { depthIn: Math.round(depth), gapIn: Math.round(gap), windowIn: window };
      checks.push({
        level: 'ok',
        title: 'South overhang',
        text: `For a ${angle(window / 12)} ft tall south window: an overhang about ${overhang.depthIn} in deep, set ${overhang.gapIn} in above the window, shades it at noon in midsummer and lets the low winter sun in (noon sun ${angle(june)}° high in June, ${angle(dec)}° in December).`,
        links,
      });
    }
  }
  if (cold)
    checks.push({
      level: 'check',
      title: 'Windows',
      text: 'Cold winters here: keep glass on the north, east and west small, and put most of it on the south side.',
      links,
    });
  if (hot)
    checks.push({
      level: 'check',
      title: 'West sun',
      text: 'Hot summers here: avoid big west windows, or shade them with a porch, trellis or tree.',
      links,
    });
  if (cold && (county?.solar_kwh_m2_day ?? 0) >= 4)
    checks.push({
      level: 'ok',
      title: 'Thermal mass',
      text: 'Sunny and cold: tile, brick or stone where the winter sun lands soaks up daytime heat and gives it back at night.',
      links,
    });
  return { checks, turnTo, overhang };
}

const COMPOST_TOILETS = new Set([
  'naturesHead',
  'canvasouthouse',
  'outhouse',
  'toilet',
  'bucket',
  'biotoilet',
]);
const TOILET_PART = /toilet|head|trelino/i;
const RAIN_TANKS = new Set(['ibc', 'barrel', 'cistern']);
const DRINKING_FILTERS = new Set(['gravityfilter', 'waterkit']);
const SEPTIC_TEXT =
  'A conventional system averages about $7,100 (most $3,500 to $11,200); a 1,000-gallon tank suits 3 to 4 bedrooms. The soil has to pass a perc test first ($700 to $2,000). Keep it the required distance from any well.';

/** Greywater, toilet waste, well and rainwater drinking-water, and trash checks for the lot. */
export function wasteWaterChecks(
  placed: readonly PlacedForRoad[],
  county: SiteCounty | null | undefined,
): HouseCheck[] {
  const st = (county?.state ?? '').toUpperCase();
  const builders = new Set(placed.map((p) => p.item.builder));
  const has = (set: ReadonlySet<string>) => [...builders].some((b) => set.has(b));
  const out: HouseCheck[] = [];
  const grey = Object.hasOwn(GREYWATER_RULES, st) ? GREYWATER_RULES[st] : null;
  out.push(
    grey
      ? {
          level: 'ok',
          title: 'Greywater',
          text: `${grey} Cities and counties can add limits.`,
          links: [HOUSE_SOURCES.greywater],
        }
      : {
          level: 'check',
          title: 'Greywater',
          text: "Sink and shower water can water the landscape where it's legal; most states outside the Southwest want a permit or send it to septic. Ask the county health department.",
          links: [HOUSE_SOURCES.greywater],
        },
  );
  const partToilet = placed.some(
    (p) =>
      !!p.interior &&
      [...p.interior.items.map((i) => i.pid), ...p.interior.fixtures].some((id) =>
        TOILET_PART.test(id),
      ),
  );
  const toilet = has(COMPOST_TOILETS) || partToilet;
  const status = county?.composting_status;
  const prohibited = status === 'prohibited';
  if (prohibited || !toilet)
    out.push({
      level: prohibited ? 'no' : 'check',
      title: 'Septic',
      text:
        (prohibited
          ? "The county doesn't allow composting toilets, so plan a septic system. "
          : 'No composting toilet in the plan, so it needs a septic system. ') + SEPTIC_TEXT,
      links: [HOUSE_SOURCES.septic],
    });
  else
    out.push({
      level: 'ok',
      title: 'Toilet waste',
      text:
        'Composting toilet in the plan' +
        (status === 'allowed' ? ' and allowed here' : "; check the county's conditions") +
        '. Empty the solids into a compost bay and let them age a year before use near food plants.',
    });
  if (builders.has('wellpump'))
    out.push({
      level: 'check',
      title: 'Well water',
      text: "Test it every year for total coliform bacteria, nitrates, total dissolved solids and pH at a state-certified lab, and again after a flood, a well repair, a change in taste, color or smell, a pregnancy, or a new child in the home. It's on the chore calendar.",
      links: [HOUSE_SOURCES.well],
    });
  if (has(RAIN_TANKS)) {
    const flush = builders.has('firstflush');
    const filter = has(DRINKING_FILTERS);
    const chain = [
      flush ? 'first flush ✓' : 'first flush (add one)',
      'food-grade tanks',
      filter ? 'drinking-water filter ✓' : 'drinking-water filter (add one)',
      'UV or boiling for anything not certified for bacteria',
    ];
    out.push({
      level: flush && filter ? 'ok' : 'check',
      title: 'Rainwater for drinking',
      text: `Only where it's allowed, and always through the full chain: ${chain.join(' → ')}. Test it yearly like a well.`,
      links: [HOUSE_SOURCES.well],
    });
  }
  out.push({
    level: 'unknown',
    title: 'Trash and recycling',
    text: 'Find the county transfer station and its fees, or pickup where it exists. Burn barrels only where local rules allow, and never during a burn ban.',
  });
  return out;
}
