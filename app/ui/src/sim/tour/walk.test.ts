// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { fakeClock } from '../intro/testing';
import type { TitleResult } from '../intro/title-screen';
import type { PlanFigures } from '../move/figures';
import { testInputs } from '../move/testing';
import type { MoveInputs } from '../move/types';
import { CINE_MARK, SURVEYING_MARK } from './tour';
import { Walk, WALK_MS, type WalkHost } from './walk';

/** A promise with its resolve and reject at hand. */
function gate<T = void>() {
  let resolve!: (v: T) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<T>((res, rej) => ((resolve = res), (reject = rej)));
  return { promise, resolve, reject };
}

const FIGURES = { upfront: 12_500, days: 0 } as PlanFigures;

/** A host that writes every call into one log, in order, and holds each wait open until told. */
function fakeHost(deployed = false) {
  const fake = fakeClock();
  const log: string[] = [];
  const title = gate<TitleResult>();
  const shown = gate();
  const detailed = gate();
  const ground = gate();
  const played = gate();
  let live = true;
  let reels = 0;
  const root = document.createElement('div');
  const reel = {
    duck: (level: number, ms: number) => log.push(`duck ${level} ${ms}`),
    stop: (ms: number) => log.push(`stop ${ms}`),
    hidePicture: () => log.push('hidePicture'),
  };
  const host: WalkHost = {
    root,
    clock: fake.clock,
    live: () => live,
    deployed: () => deployed,
    showCard: () => log.push('showCard'),
    hideCard: () => log.push('hideCard'),
    openStart: () => log.push('openStart'),
    reel: () => (reels++, reel),
    title: () => (log.push('title'), title.promise),
    startSurvey: () => log.push('survey'),
    closeSurvey: () => log.push('closeSurvey'),
    reveal: (name) => {
      log.push(`reveal ${name}`);
      return {
        show: (f) => (log.push(`show ${f.upfront}`), shown.promise),
        fadeOut: (ms) => (log.push(`fadeOut ${ms}`), Promise.resolve()),
      };
    },
    takeInputs: (inputs: MoveInputs) => (
      log.push(`take ${inputs.mode ?? 'new'}`),
      Promise.resolve()
    ),
    figures: () => (log.push('figures'), FIGURES),
    whenDetailed: (ms) => (log.push(`detailed ${ms}`), detailed.promise),
    reloadGround: () => (log.push('ground'), ground.promise),
    speakAhead: () => log.push('speakAhead'),
    clearForTour: () => log.push('clearForTour'),
    tour: (_f, onBegin) => {
      log.push('tour');
      onBegin();
      return played.promise;
    },
    log: (m) => log.push(`log ${m}`),
  };
  /** Lets pending promise callbacks run. */
  const settle = async () => {
    for (let i = 0; i < 10; i++) await Promise.resolve();
  };
  return {
    host,
    log,
    fake,
    title,
    shown,
    detailed,
    ground,
    played,
    settle,
    reels: () => reels,
    leave: () => (live = false),
    marks: () => [...root.classList].sort(),
  };
}

describe('the start of the walk', () => {
  it.each<[TitleResult, boolean, string[]]>([
    ['sim', false, ['hideCard', 'title', `stop ${WALK_MS.skipFade}`]],
    ['sim', true, ['hideCard', 'title', `stop ${WALK_MS.skipFade}`, 'showCard']],
    ['played', false, ['hideCard', 'title', 'survey']],
    ['intro', true, ['hideCard', 'title', 'survey']],
  ])(
    'a title screen ending "%s" (deployed %s) goes on as it should',
    async (end, deployed, calls) => {
      const t = fakeHost(deployed);
      const walk = new Walk(t.host);
      const started = walk.startWalk();
      expect(t.marks()).toEqual([SURVEYING_MARK]);
      expect(walk.running).toBe(true);
      t.title.resolve(end);
      await started;
      expect(t.log).toEqual(calls);
      expect(walk.running).toBe(end !== 'sim');
      expect(t.marks()).toEqual(end === 'sim' ? [] : [SURVEYING_MARK]);
    },
  );

  it('does nothing more when the designer closed under the title screen, and makes one reel', async () => {
    const t = fakeHost();
    const walk = new Walk(t.host);
    const started = walk.startWalk();
    t.leave();
    t.title.resolve('played');
    await started;
    expect(t.log).toEqual(['hideCard', 'title']);
    const again = walk.startWalk();
    t.title.resolve('sim');
    await again;
    expect(t.reels()).toBe(1);
  });

  it("the survey's way out leaves both marks and the keys, and shows a deployed plan's card", () => {
    const t = fakeHost(true);
    const walk = new Walk(t.host);
    void walk.startWalk();
    t.host.root.classList.add(CINE_MARK);
    walk.skipToSim();
    expect(t.marks()).toEqual([]);
    expect(walk.running).toBe(false);
    expect(t.log).toEqual(['hideCard', 'title', `stop ${WALK_MS.skipFade}`, 'showCard']);
  });
});

/** A finishing walk whose card was seen and whose detail came in: the tour is under way. */
async function tourUnderWay() {
  const t = fakeHost();
  const done = new Walk(t.host).finishWalk(testInputs());
  t.shown.resolve();
  t.detailed.resolve();
  await t.settle();
  return { t, done };
}

describe('the finish of the walk', () => {
  it('reveals, builds, waits for the card, the detail and the ground, then tours and ends on the card', async () => {
    const t = fakeHost();
    const walk = new Walk(t.host);
    void walk.startWalk();
    t.title.resolve('played');
    await t.settle();
    t.log.length = 0;
    const done = walk.finishWalk(testInputs({ who: ' Ada ', pin: { lat: 36, lon: -83 } }));
    await t.settle();
    expect(t.log).toEqual([
      'reveal Ada',
      'duck 0.45 1500',
      'take new',
      `detailed ${WALK_MS.detailLimit}`,
      'ground',
      'figures',
      'show 12500',
    ]);
    t.log.length = 0;
    t.fake.advance(WALK_MS.surveyAway);
    expect(t.log).toEqual(['closeSurvey', 'hidePicture']);
    t.log.length = 0;
    // "See your homestead" pressed before the detail is in: the tour waits for it, then the ground.
    t.shown.resolve();
    await t.settle();
    expect(t.log).toEqual([]);
    t.detailed.resolve();
    await t.settle();
    expect(t.log).toEqual(['speakAhead']);
    t.fake.advance(WALK_MS.groundLimit - 1);
    await t.settle();
    expect(t.log).toEqual(['speakAhead']);
    t.fake.advance(1);
    await t.settle();
    expect(t.log).toEqual([
      'speakAhead',
      'clearForTour',
      'tour',
      `fadeOut ${WALK_MS.tourRevealFade}`,
    ]);
    expect(walk.running).toBe(true);
    t.log.length = 0;
    t.played.resolve();
    await done;
    expect(t.log).toEqual([
      `fadeOut ${WALK_MS.afterTourRevealFade}`,
      `stop ${WALK_MS.afterTourStop}`,
      'showCard',
    ]);
    expect(t.marks()).toEqual([]);
    expect(walk.running).toBe(false);
  });

  it('an upgrade shows the reveal briefly and ends on the card without a tour', async () => {
    const t = fakeHost();
    const walk = new Walk(t.host);
    await walk.finishWalk(testInputs({ mode: 'retrofit' }));
    expect(t.log).toEqual([
      'reveal null',
      'duck 0.45 1500',
      'take retrofit',
      `detailed ${WALK_MS.detailLimit}`,
      `fadeOut ${WALK_MS.retrofitRevealFade}`,
      `stop ${WALK_MS.retrofitStop}`,
      'showCard',
    ]);
  });

  it('a tour that fails is logged and the walk ends as usual', async () => {
    const { t, done } = await tourUnderWay();
    t.played.reject(new Error('no scene'));
    await done;
    expect(t.log.slice(-5)).toEqual([
      `fadeOut ${WALK_MS.tourRevealFade}`,
      'log [sim] the tour',
      `fadeOut ${WALK_MS.afterTourRevealFade}`,
      `stop ${WALK_MS.afterTourStop}`,
      'showCard',
    ]);
    expect(t.log).not.toContain('ground');
  });

  it('a designer closed during the tour is left as it is', async () => {
    const { t, done } = await tourUnderWay();
    t.leave();
    t.played.resolve();
    await done;
    expect(t.log.slice(-3)).toEqual([
      'tour',
      `fadeOut ${WALK_MS.tourRevealFade}`,
      `fadeOut ${WALK_MS.afterTourRevealFade}`,
    ]);
  });

  it('ending for the start form stops the reel and opens it', async () => {
    const t = fakeHost();
    const walk = new Walk(t.host);
    void walk.startWalk();
    t.title.resolve('intro');
    await t.settle();
    walk.endWalk(false);
    expect(t.log.slice(-2)).toEqual([`stop ${WALK_MS.startFormStop}`, 'openStart']);
    expect(t.marks()).toEqual([]);
    expect(walk.running).toBe(false);
  });
});
