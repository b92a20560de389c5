import { describe, expect, it } from 'vitest';
import { guessKind } from './kinds';
import type { LidarResult } from './lidar';
import { lidarCrowns, lidarPlantList, mixKinds, type GuessOf } from './measured';
import { sunShare } from './sun';

const tall = { id: '0,-8', x: 0, z: -8, r: 5, h: 20, shrub: false, cb: 0.7, stop: 0.8 } as const;
const lidar: LidarResult = {
  project: 'TN_2019',
  year: 2019,
  list: [tall, { id: 'b4,4', x: 4, z: 4, r: 1, h: 1.2, shrub: true }],
  roofs: {},
  box: [-20, 20, -20, 20],
  points: 5000,
};
const guessOf: GuessOf = (t) => guessKind(t, null, undefined, { needle: 'pine', broad: 'oak' });

describe('the measured trees', () => {
  it('picks the heaviest mapped genus of each kind from the tree mix, pine and oak without one', () => {
    const mix = {
      conifer: [
        { name: 'spruce', w: 9 },
        { name: 'juniper / red cedar', w: 4 },
        { name: 'pine', w: 2 },
      ],
      broad: [
        { name: 'hickory', w: 8 },
        { name: 'tulip poplar', w: 5 },
        { name: 'oak', w: 3 },
      ],
    };
    expect(mixKinds(mix)).toEqual({ needle: 'cedar', broad: 'poplar' });
    expect(mixKinds(null)).toEqual({ needle: 'pine', broad: 'oak' });
  });

  it('a likely pine answered "gone" leaves the lot and the shade', () => {
    expect(guessOf(tall)).toMatchObject({ kind: 'pine', sure: 'likely' });
    const photo = [
      { x: 1, z: 1, r: 3 },
      { x: 40, z: 0, r: 3 },
    ];
    const kept = lidarPlantList(lidar, photo, {}, guessOf);
    expect(kept).toEqual([
      { x: 40, z: 0, r: 3 },
      { x: 0, z: -8, r: 5, h: 20, conifer: true, id: 'vegPonderosa' },
      { x: 4, z: 4, r: 1, h: 1.2, shrub: true },
    ]);
    const gone = { [tall.id]: 'gone' as const };
    expect(lidarPlantList(lidar, photo, gone, guessOf).some((p) => !p.shrub && p.x === 0)).toBe(
      false,
    );
    const share = (answers: Record<string, 'gone'>) =>
      sunShare(
        [[0, 1.2, 0]],
        30,
        180,
        36,
        lidarCrowns(lidar, answers, guessOf, () => 0),
        [],
      ).share;
    expect(share({})).toBeLessThan(0.9);
    expect(share(gone)).toBeCloseTo(1, 2);
  });
});
