import { describe, expect, it } from 'vitest';
import {
  boxSelect,
  followerOf,
  followerSpot,
  pressThing,
  shiftClick,
  turnToward,
  type Selection,
} from './gestures';

const sel = (selected: string | null, group: string[] = []): Selection => ({ selected, group });

describe('selection rules', () => {
  it('Shift-click', () => {
    const cases: [Selection, string, Selection][] = [
      [sel('a'), 'a', sel(null)], // the primary alone leaves: nothing selected
      [sel('a', ['b', 'c']), 'a', sel('b', ['c'])], // the first group member becomes primary
      [sel('a'), 'b', sel('a', ['b'])], // another thing joins
      [sel('a', ['b', 'c']), 'b', sel('a', ['c'])], // a member leaves
    ];
    expect(cases.map(([s, uid]) => shiftClick(s, uid))).toEqual(cases.map((c) => c[2]));
  });

  it('a plain press', () => {
    const cases: [Selection, string, Selection][] = [
      [sel(null), 'a', sel('a')],
      [sel('a', ['b', 'c']), 'c', sel('c', ['b', 'a'])], // a member becomes primary, the old primary joins
      [sel('a', ['b']), 'a', sel('a', ['b'])],
      [sel('a', ['b']), 'z', sel('z')], // outside the selection: alone
    ];
    expect(cases.map(([s, uid]) => pressThing(s, uid))).toEqual(cases.map((c) => c[2]));
  });

  it('a box adds its things after the current selection', () => {
    expect(boxSelect(sel('a', ['b']), ['c', 'a', 'd'])).toEqual(sel('a', ['b', 'c', 'd']));
    expect(boxSelect(sel(null), ['x', 'y', 'z'])).toEqual(sel('x', ['y', 'z']));
  });
});

describe('turning and carrying', () => {
  it('faces the pointer in 15° steps unless free', () => {
    expect(turnToward(0, 0, 1, 0, false)).toBe(0);
    expect(turnToward(0, 0, 0, -1, false)).toBe(90);
    expect(turnToward(0, 0, -1, 0.01, false)).toBe(180);
    expect(turnToward(0, 0, 0, 1, false)).toBe(270);
    expect(turnToward(0, 0, 1, -0.2, false)).toBe(15);
    expect(turnToward(0, 0, 1, -0.2, true)).toBeCloseTo(11.31, 2);
  });

  it('a rider keeps its offset and turn difference in the leader frame', () => {
    const leader = { x: 2, z: 3, rot: 0 };
    const f = followerOf(leader, { uid: 'p', x: 3, z: 3, rot: 10 });
    const moved = followerSpot({ x: 10, z: 0, rot: 90 }, f);
    // the rider one metre along the leader's +x ends one metre along the turned +x: (0, −1)
    expect(moved.x).toBeCloseTo(10, 9);
    expect(moved.z).toBeCloseTo(-1, 9);
    expect(moved.rot).toBe(100);
    const back = followerSpot(leader, followerOf({ x: 10, z: 0, rot: 90 }, { uid: 'p', ...moved }));
    expect(back.x).toBeCloseTo(3, 9);
    expect(back.z).toBeCloseTo(3, 9);
  });
});
