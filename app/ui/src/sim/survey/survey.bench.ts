// The best-spot search ranks every county while the walk's 3D view keeps drawing, and the area
// field suggests places on every keystroke: over 3,200 generated county rows (about the size of
// the national county table), the median time of `rankCounties` with all twelve spot answers
// against one 60 Hz frame, and of one local suggestion round for "sev" against 2 ms.
import { afterAll, bench, describe } from 'vitest';
import { localSuggestions } from './places';
import { REGIONS } from './regions';
import { rankCounties, type CountyRow } from './score';
import { TWELVE_ANSWERS as search } from './testing';
import { medianMs, printAimUnder } from '../../lib/bench';

const ROUNDS = 41;
const HOOK_MS = 60_000;
const RANK_AIM_MS = 1000 / 60;
const ROUND_AIM_MS = 2;
const ROWS_N = 3200;

const STATES = REGIONS.flatMap((r) => r.states);
const TERRAIN = ['Mountains, Forest', 'Plains, Farmland', 'Desert, Arid', 'Hills, Forest'];
const HAZARDS = ['Flood, Severe Storm', 'Tornado', 'Fire', 'Winter Storm, Flood', ''];
const NAMES = ['Sevier', 'Blount', 'Clark', 'Washington', 'Jefferson', 'Lincoln', 'Madison'];

/** Deterministic rows spread over the 50 states and the ranges every criterion reads. */
const rows: CountyRow[] = Array.from({ length: ROWS_N }, (_, i) => ({
  fips: String(1000 + i).padStart(5, '0'),
  name: `${NAMES[i % NAMES.length]} ${i}`,
  full_name: `${NAMES[i % NAMES.length]} ${i} County`,
  state: STATES[i % STATES.length],
  lat: 25 + (i % 40),
  lng: -70 - (i % 50),
  population: 1000 + ((i * 7919) % 900_000),
  temp_mean_f: 35 + (i % 40),
  temp_min_f: 10 + (i % 35),
  freeze_months: i % 9,
  rainfall_in: 5 + (i % 70),
  pop_density: (i * 37) % 400,
  rucc: 1 + (i % 9),
  score_solar: i % 11,
  terrain: TERRAIN[i % TERRAIN.length],
  thow_status: ['allowed', 'conditional', 'prohibited', 'no_regulation'][i % 4],
  composting_status: ['allowed', 'conditional'][i % 2],
  building_code_enforced: i % 3 === 0,
  hazards: HAZARDS[i % HAZARDS.length],
  crime_violent_pctile: i % 100,
  lean: i % 2 ? `R+${i % 50}` : `D+${i % 40}`,
  land_cost_per_acre: i % 13 === 0 ? null : 800 + ((i * 131) % 20_000),
}));

const rank = () => rankCounties(rows, search);
const round = () => localSuggestions('sev', 'area', rows);

afterAll(() => {
  for (const [name, fn, aim] of [
    [`rankCounties, ${ROWS_N} generated rows, twelve answers`, rank, RANK_AIM_MS],
    [`local suggestion round "sev", ${ROWS_N} generated rows`, round, ROUND_AIM_MS],
  ] as const) {
    const ms = medianMs(fn, ROUNDS);
    printAimUnder(name, ms, aim);
  }
}, HOOK_MS);

describe('survey', () => {
  bench('rankCounties, every county, twelve answers', () => void rank(), { time: 500 });
  bench('local suggestion round for "sev"', () => void round(), { time: 500 });
});
