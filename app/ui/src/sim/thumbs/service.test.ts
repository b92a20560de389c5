// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { FORCE_AFTER_WAITS, type Scheduler } from './queue';
import { SPIN_FORCE_FRAMES, thumbKey, thumbPixels, Thumbnails, type ThumbDrawer } from './service';

/** Frames that run when the test ticks, and a clock it moves. */
function frames(): Scheduler & { t: number; tick(ms?: number): void; pending(): boolean } {
  let next: (() => void) | null = null;
  const s = {
    t: 0,
    requestFrame(cb: () => void) {
      next = cb;
      return 1;
    },
    cancelFrame() {
      next = null;
    },
    now: () => s.t,
    tick(ms = 16) {
      s.t += ms;
      const cb = next;
      next = null;
      cb?.();
    },
    pending: () => next !== null,
  };
  return s;
}

/** A drawer whose subjects are ids and whose pictures name the id and size; it records its work. */
function fakeDrawer(waitFor: Set<string> = new Set()) {
  const log = {
    prepared: [] as [string, boolean][],
    pictures: [] as string[],
    spun: [] as number[],
  };
  const drawer: ThumbDrawer<string> = {
    prepare(id, forced) {
      log.prepared.push([id, forced]);
      return waitFor.has(id) && !forced ? 'wait' : id;
    },
    picture(id, px) {
      const url = `data:image/png;${px}:${id}`;
      log.pictures.push(url);
      return url;
    },
    drawInto(_id, _px, yaw) {
      log.spun.push(yaw);
    },
  };
  return { drawer, log };
}

describe('thumbnails', () => {
  it('keys pictures by device size and id', () => {
    expect(thumbKey(thumbPixels(84), 'cabin')).toBe('2:168:cabin');
    expect(thumbKey(thumbPixels(120), 'wind')).toBe('2:240:wind');
  });

  it('renders each size once, answers repeats at once from the cache, and remembers the size', () => {
    const sched = frames();
    const { drawer, log } = fakeDrawer();
    const t = new Thumbnails(() => drawer, sched);
    const got: string[] = [];
    t.render(['cabin', 'wind'], 84, (id, url) => got.push(`${id}=${url}`));
    expect(got).toEqual([]); // the queue works in frames
    sched.tick();
    t.render(['cabin'], 112, (id, url) => got.push(`${id}=${url}`));
    sched.tick();
    expect(log.pictures).toEqual([
      'data:image/png;168:cabin',
      'data:image/png;168:wind',
      'data:image/png;224:cabin',
    ]);
    const again: string[] = [];
    t.render(['wind', 'cabin'], 84, (id) => again.push(id));
    expect(again).toEqual(['wind', 'cabin']); // synchronously, in the order asked
    expect(log.pictures).toHaveLength(3);
    expect(t.cache.get('2:168:cabin')).toBe('data:image/png;168:cabin');
    expect(t.lastSize).toBe(84);
  });

  it('answers nothing without a drawing context, and its cancel does nothing', () => {
    const sched = frames();
    let made = 0;
    const t = new Thumbnails<string>(() => {
      made++;
      return null;
    }, sched);
    const got: string[] = [];
    const cancel = t.render(['cabin'], 84, (id) => got.push(id));
    expect(sched.pending()).toBe(false);
    cancel();
    t.render(['wind'], 84, (id) => got.push(id));
    expect(got).toEqual([]);
    expect(made).toBe(1); // tried once per page
  });

  it('forces a subject that keeps waiting after 1200 waits, and cancel stops the rest', () => {
    const sched = frames();
    const { drawer, log } = fakeDrawer(new Set(['tinyhouse']));
    const t = new Thumbnails(() => drawer, sched);
    const got: string[] = [];
    t.render(['tinyhouse', 'cabin'], 84, (id) => got.push(id));
    sched.tick();
    expect(got).toEqual(['cabin']);
    for (let i = 1; i <= FORCE_AFTER_WAITS; i++) sched.tick();
    expect(got).toEqual(['cabin', 'tinyhouse']);
    expect(log.prepared.filter(([, forced]) => forced)).toEqual([['tinyhouse', true]]);

    const cancel = t.render(['a', 'b'], 50, (id) => got.push(id));
    cancel();
    sched.tick();
    expect(got).toEqual(['cabin', 'tinyhouse']);
  });
});

describe('spinning preview', () => {
  function host(): HTMLElement {
    const h = document.createElement('div');
    const img = document.createElement('img');
    h.appendChild(img);
    document.body.appendChild(h);
    // jsdom lays nothing out: the host counts as shown.
    h.getClientRects = () => [{}] as unknown as DOMRectList;
    return h;
  }

  it('never spins people figures, nor with reduced motion', () => {
    const sched = frames();
    const { drawer } = fakeDrawer();
    const t = new Thumbnails(() => drawer, sched);
    for (const id of ['man', 'woman']) {
      t.startSpin(host(), id);
      expect(t.spinning()).toBeNull();
    }
    const calm = new Thumbnails(
      () => drawer,
      sched,
      () => true,
    );
    calm.startSpin(host(), 'cabin');
    expect(calm.spinning()).toBeNull();
    expect(document.querySelector('canvas')).toBeNull();
  });

  it('eases in, turns twice, hides the picture meanwhile and ends by itself', () => {
    const sched = frames();
    const { drawer, log } = fakeDrawer();
    const t = new Thumbnails(() => drawer, sched);
    const h = host();
    t.startSpin(h, 'cabin', 84);
    expect(h.querySelector('canvas')?.width).toBe(168);
    sched.tick(50);
    sched.tick(50);
    expect(h.querySelector('img')!.style.visibility).toBe('hidden');
    // Slow at first: the second step turns less than full speed would (π/4 rad/s × 0.05 s).
    expect(log.spun[1] - log.spun[0]).toBeLessThan((Math.PI / 4) * 0.05 * 0.5);
    for (let i = 0; i < 2000 && t.spinning(); i++) sched.tick(50);
    expect(t.spinning()).toBeNull();
    // Two turns at one turn per 8 s plus the ease: a little over 16 s of frames.
    expect(log.spun.length * 0.05).toBeGreaterThan(16);
    expect(log.spun.length * 0.05).toBeLessThan(17);
    expect(h.querySelector('canvas')).toBeNull();
    expect(h.querySelector('img')!.style.visibility).toBe('');
  });

  it('forces its subject after 600 frames, stops for another host and when its host leaves', () => {
    const sched = frames();
    const { drawer, log } = fakeDrawer(new Set(['tinyhouse']));
    const t = new Thumbnails(() => drawer, sched);
    const a = host();
    t.startSpin(a, 'tinyhouse');
    for (let i = 0; i < SPIN_FORCE_FRAMES; i++) sched.tick();
    expect(log.spun).toHaveLength(0);
    sched.tick();
    expect(log.prepared.at(-1)).toEqual(['tinyhouse', true]);
    expect(log.spun).toHaveLength(1);

    const b = host();
    t.startSpin(b, 'cabin');
    expect(a.querySelector('canvas')).toBeNull();
    expect(t.spinning()).toBe(b);
    t.startSpin(b, 'cabin'); // the same host again: nothing changes
    expect(b.querySelectorAll('canvas')).toHaveLength(1);
    b.remove();
    sched.tick();
    expect(t.spinning()).toBeNull();
  });
});
