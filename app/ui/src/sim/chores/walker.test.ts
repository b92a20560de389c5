import { describe, expect, it } from 'vitest';
import { jobsAt, nounOf, type Job } from './jobs';
import {
  ChoreWalker,
  LABELS,
  seasonWeight,
  standSpots,
  type ChorePlace,
  type ChoreSite,
  type ChoreWorker,
} from './walker';

const SUMMER = { leaf: 1, snow: 0, fall: 0, bloom: 0.2, dry: 0 };

function site(o: Partial<ChoreSite> = {}): ChoreSite {
  return {
    places: [],
    obstacles: [],
    homes: [],
    ground: () => 0,
    hour: 10,
    half: 50,
    season: SUMMER,
    ...o,
  };
}

const bed = (uid: string, x: number, z: number): ChorePlace => ({
  uid,
  x,
  z,
  hw: 1.2,
  hd: 0.6,
  rot: 0,
  noun: nounOf('bed', 'Raised bed'),
  jobs: jobsAt('bed', 'Raised bed'),
});

/** A worker that records what the walker did to it. */
function worker(uid: string, o: Partial<ChoreWorker> = {}) {
  const log = {
    at: { x: 0, z: 0 },
    visible: true,
    clips: [] as string[],
    speeds: [] as number[],
    held: [] as (string | null)[],
    released: 0,
  };
  const w: ChoreWorker = {
    uid,
    anchor: { x: 0, z: 0, rot: 0 },
    kid: false,
    manual: false,
    put: (x, _y, z) => (log.at = { x, z }),
    show: (v) => (log.visible = v),
    play: (clip, speed) => {
      log.clips.push(clip);
      log.speeds.push(speed);
    },
    hold: (prop) => log.held.push(prop),
    release: () => log.released++,
    ...o,
  };
  return { w, log };
}

/** A random source that always answers the same value. */
const always = (v: number) => () => v;

describe('jobs and nouns', () => {
  it.each([
    ['bed', 'Raised bed', '', 'Water'],
    ['other', 'Herb spiral', '', 'Water'],
    ['other', 'Backyard orchard', '', 'PickFruit'],
    ['other', 'Chicken run', 'Food', 'Kneel'],
    ['other', 'Compost bin', '', 'BarrowDump'],
    ['other', 'Composting toilet', '', undefined],
    ['goats', 'Dwarf goats', '', 'Milk'],
    ['firepit', 'Fire pit', '', 'Kneel'],
  ])('%s "%s" (%s): first job %s', (builder, name, category, clip) => {
    expect(jobsAt(builder, name, category)[0]?.clip).toBe(clip);
  });

  it.each([
    ['bed', 'Raised bed', 'the raised bed'],
    ['firewood', 'Firewood pile', 'the woodpile'],
    ['other', 'DIY solar dehydrator (small)', 'the solar dehydrator'],
    ['other', 'A Swing', 'the swing'],
  ])('%s "%s" is called "%s"', (builder, name, noun) => {
    expect(nounOf(builder, name)).toBe(noun);
  });
});

describe('season weights', () => {
  const job = (season: Job['season']): Job => ({
    clip: 'x',
    label: 'x',
    secs: [1, 1],
    weight: 1,
    season,
  });
  it.each([
    ['garden in snow', job('garden'), { ...SUMMER, snow: 0.5 }, 10, 0.03],
    ['garden in full leaf', job('garden'), SUMMER, 10, 1],
    ['watering a dry summer', job('water'), { ...SUMMER, dry: 1 }, 10, 0.15 + 0.85 * 0.7],
    ['fruit in spring', job('fruit'), { ...SUMMER, leaf: 0.5 }, 10, 0.02],
    ['fruit in fall colour', job('fruit'), { ...SUMMER, leaf: 0.5, fall: 0.5 }, 10, 1],
    ['firewood in winter', job('firewood'), { ...SUMMER, leaf: 0, snow: 1 }, 10, 5],
    ['laying the fire before night', job('fire'), SUMMER, 19, 6],
    ['laying the fire at noon', job('fire'), SUMMER, 12, 1],
  ])('%s', (_, j, season, hour, want) => {
    expect(seasonWeight(j, season, hour)).toBeCloseTo(want, 6);
  });
});

describe('ChoreWalker', () => {
  it('stands 0.55 m outside a place, at the quarter, half and three-quarter points of its edges, facing it', () => {
    const spots = standSpots(bed('b', 10, 5));
    expect(spots).toHaveLength(12);
    for (const s of spots) {
      const out = Math.max(Math.abs(s.x - 10) - 1.2, Math.abs(s.z - 5) - 0.6);
      expect(out).toBeCloseTo(0.55, 6);
      // Facing the place: the heading points back at its middle.
      expect(Math.atan2(10 - s.x, 5 - s.z)).toBeCloseTo(s.face, 6);
    }
  });

  it('an adult walks to a bed, then waters it with the can: "Watering the raised bed"', () => {
    const walker = new ChoreWalker(() => site({ places: [bed('b1', 6, 0)] }), always(0.3));
    const { w, log } = worker('p1');
    expect(walker.doing('p1')).toBeNull();
    walker.tick(0.1, [w]);
    expect(walker.doing('p1')).toBe(LABELS.start);
    for (let i = 0; i < 200; i++) walker.tick(0.05, [w]);
    expect(walker.doing('p1')).toBe('Watering the raised bed');
    expect(log.clips).toContain('Walk');
    expect(log.clips.at(-1)).toBe('Water');
    expect(log.held.at(-1)).toBe('can');
    // It stands outside the bed's box.
    expect(Math.max(Math.abs(log.at.x - 6) - 1.2, Math.abs(log.at.z) - 0.6)).toBeCloseTo(0.55, 1);
  });

  it('a kid walks at 1.025 m/s, plays its clips 1.1 times faster and skips adult jobs', () => {
    const digOnly: ChorePlace = { ...bed('b1', 20, 0), jobs: jobsAt('bed', 'x').slice(2, 3) };
    const adultOnly = new ChoreWalker(() => site({ places: [digOnly] }), always(0.5));
    const kid = worker('k1', { kid: true });
    for (let i = 0; i < 40; i++) adultOnly.tick(0.1, [kid.w]);
    expect(adultOnly.doing('k1')).toBe(LABELS.playing);

    const walker = new ChoreWalker(() => site({ places: [bed('b1', 30, 0)] }), always(0.5));
    const { w, log } = worker('k2', { kid: true });
    walker.tick(3, [w]);
    walker.tick(0.05, [w]);
    const x0 = log.at.x;
    for (let i = 0; i < 20; i++) walker.tick(0.05, [w]);
    expect(log.at.x - x0).toBeCloseTo(1.025, 2);
    expect(log.speeds.every((s) => s === 1.1)).toBe(true);
  });

  it.each([
    ['with a home, heads for its door at 19:50', true, LABELS.headingIn],
    ['without a home, rests in place at 19:50', false, LABELS.resting],
  ])('%s', (_, home, label) => {
    const lot = site({
      hour: 19 + 50 / 60,
      homes: home ? [{ x: 5, z: 5, ox: 0, oz: 1 }] : [],
    });
    const walker = new ChoreWalker(() => lot, always(0.5));
    const { w, log } = worker('p1');
    walker.tick(0.1, [w]);
    expect(walker.doing('p1')).toBe(label);
    if (!home) return;
    for (let i = 0; i < 200; i++) walker.tick(0.05, [w]);
    expect(walker.doing('p1')).toBe(LABELS.inside);
    expect(log.visible).toBe(false);
    // Morning: out again.
    lot.hour = 7;
    walker.tick(0.05, [w]);
    expect(walker.doing('p1')).toBe(LABELS.headingOut);
    expect(log.visible).toBe(true);
  });

  it('lets go of a person the user set an activity for, and of everyone when switched off', () => {
    const walker = new ChoreWalker(() => site({ places: [bed('b1', 6, 0)] }), always(0.3));
    const a = worker('p1');
    const b = worker('p2');
    walker.tick(0.1, [a.w, b.w]);
    walker.tick(0.1, [{ ...a.w, manual: true }, b.w]);
    expect(a.log.released).toBe(1);
    expect(walker.doing('p1')).toBeNull();
    expect(walker.doing('p2')).toBe(LABELS.start);
    walker.on = false;
    walker.tick(0.1, [a.w, b.w]);
    expect(b.log.released).toBe(1);
    expect(walker.doing('p2')).toBeNull();
  });

  it('starts over when the person is moved', () => {
    const walker = new ChoreWalker(() => site({ places: [bed('b1', 6, 0)] }), always(0.3));
    const { w } = worker('p1');
    for (let i = 0; i < 80; i++) walker.tick(0.05, [w]);
    expect(walker.doing('p1')).not.toBe(LABELS.start);
    walker.tick(0.05, [{ ...w, anchor: { x: 3, z: 3, rot: 0 } }]);
    expect(walker.doing('p1')).toBe(LABELS.start);
  });
});
