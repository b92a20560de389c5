// Fakes of the world, model kit, clock and timers, for tests of the designer's frame.
import { Group, PerspectiveCamera, Vector3, type Object3D } from 'three';
import { MemoryStore, seeded } from '../design/testing';
import { SQ_M_PER_ACRE } from '../geo/metres';
import type { Rect } from '../../lib/clear-rect';
import type { DesignCalls } from '../../lib/designs';
import type { FrameClock } from './loop';
import type { Landscape, SeasonLike, SimDeps, WorldPort } from './ports';
import type { Timers } from './toast';

export class ManualClock implements FrameClock {
  private next = 1;
  readonly queue = new Map<number, (ms: number) => void>();
  t = 0;
  focus = true;
  request(fn: (ms: number) => void): number {
    const id = this.next++;
    this.queue.set(id, fn);
    return id;
  }
  cancel(id: number): void {
    this.queue.delete(id);
  }
  focused(): boolean {
    return this.focus;
  }
  /** Runs the callbacks waiting now at time `t + ms`. */
  advance(ms: number): number {
    this.t += ms;
    const due = [...this.queue.values()];
    this.queue.clear();
    for (const fn of due) fn(this.t);
    return due.length;
  }
}

export class ManualTimers implements Timers {
  private next = 1;
  now = 0;
  readonly pending = new Map<number, { at: number; fn: () => void }>();
  set(fn: () => void, ms: number): number {
    const id = this.next++;
    this.pending.set(id, { at: this.now + ms, fn });
    return id;
  }
  clear(id: number): void {
    this.pending.delete(id);
  }
  /** Moves time to `now + ms`, running what falls due in order. */
  advance(ms: number): void {
    const end = this.now + ms;
    for (;;) {
      const due = [...this.pending.entries()]
        .filter(([, t]) => t.at <= end)
        .sort((a, b) => a[1].at - b[1].at)[0];
      if (!due) break;
      this.pending.delete(due[0]);
      this.now = due[1].at;
      due[1].fn();
    }
    this.now = end;
  }
}

export const FAKE_LANDSCAPES: Landscape[] = [
  { id: 'appalachian', name: 'Appalachian / Ozark ridges', region: 'East', blurb: 'Ridges.' },
  { id: 'desert', name: 'Sonoran / Mojave desert', region: 'Southwest', blurb: 'Sand.' },
];

export class FakeWorld implements WorldPort {
  readonly renderer = {
    domElement: document.createElement('canvas'),
    getContextAttributes: () => ({ antialias: false }),
  };
  readonly camera = new PerspectiveCamera();
  readonly controls = { update: () => false, target: new Vector3() };
  readonly items = new Group();
  readonly material = {} as never;
  quality = 'medium';
  time = 12.5;
  doy = 172;
  half = Math.sqrt(SQ_M_PER_ACRE) / 2;
  acres = 1;
  li = { day: 1 };
  biome = { id: 'appalachian' };
  onLot: (() => void) | null = null;
  renders = 0;
  disposed = 0;
  readonly calls: string[] = [];
  constructor(readonly stage: HTMLElement) {
    stage.appendChild(this.renderer.domElement);
  }
  setQuality(key: 'low' | 'medium' | 'high'): void {
    this.quality = key;
  }
  resize(): void {}
  viewFit = 1;
  clearRect: Rect | null = null;
  setClearRect(rect: Rect | null): void {
    this.clearRect = rect;
  }
  setAcres(acres: number): void {
    this.acres = acres;
    this.half = Math.sqrt(acres * SQ_M_PER_ACRE) / 2;
    this.calls.push(`acres:${acres}`);
  }
  setBiome(id: string): void {
    this.biome = { id };
  }
  setTime(hour: number): void {
    this.time = hour;
    this.li = { day: hour > 6 && hour < 19 ? 1 : 0 };
  }
  setSeason(doy: number): void {
    this.doy = doy;
  }
  fitShadow(): void {}
  updateLamps(models: readonly Object3D[]): void {
    void models;
  }
  render(): void {
    this.renders++;
  }
  dispose(): void {
    this.disposed++;
    this.renderer.domElement.remove();
  }
}

/** A summer day: trees in leaf, no snow, frosts on days 100 and 290. */
export const summerSeason = (): SeasonLike => ({
  name: 'Summer',
  leaf: 1,
  fall: 0,
  fresh: 0,
  dry: 0,
  snow: 0,
  leafOut: 100,
  fallPeak: 300,
  lastFrost: 100,
  firstFrost: 290,
});

export interface FakeDeps extends SimDeps {
  clock: ManualClock;
  timers: ManualTimers;
  store: MemoryStore;
  worlds: FakeWorld[];
  logs: string[];
  opened: string[];
  confirms: string[];
  released: number;
  /** Every clip set on a placed object, by its uid, in order. */
  clips: [string, string | undefined][];
}

const clockLabel = (hour: number): string => {
  const h = Math.floor(hour) % 24;
  const m = Math.round((hour - Math.floor(hour)) * 60);
  return `${h % 12 === 0 ? 12 : h % 12}:${String(m).padStart(2, '0')} ${h < 12 ? 'AM' : 'PM'}`;
};

export function fakeDeps(
  over: { search?: string; designs?: DesignCalls; signedIn?: boolean; confirm?: boolean } = {},
): FakeDeps {
  const worlds: FakeWorld[] = [];
  const logs: string[] = [];
  const opened: string[] = [];
  const confirms: string[] = [];
  const noDesigns: DesignCalls = {
    list: () => Promise.reject(new Error('no account')),
    get: () => Promise.reject(new Error('no account')),
    save: () => Promise.reject(new Error('no account')),
    remove: () => Promise.reject(new Error('no account')),
  };
  const deps: FakeDeps = {
    world: {
      createWorld: (stage) => {
        const w = new FakeWorld(stage);
        worlds.push(w);
        return w;
      },
      pickQuality: (s) => (s === 'low' || s === 'high' ? s : 'medium'),
      landscapes: FAKE_LANDSCAPES,
      matchLandscape: (c) => (c.state === 'AZ' ? 'desert' : 'appalachian'),
      antialias: (k) => k !== 'low',
      seasonAt: summerSeason,
      clockLabel,
      dayLabel: (d) => `day ${d}`,
      dayOfYear: () => 200,
    },
    models: {
      makeObject: (id) => {
        const g = new Group();
        g.name = id;
        return g;
      },
      attachDetailed: () => Promise.resolve(false),
      tick: () => false,
      setClip: (obj, clip) => {
        const data = obj.userData as { uid: string; clip?: string };
        if (clip) data.clip = clip;
        else delete data.clip;
        deps.clips.push([data.uid, clip]);
      },
      pose: () => undefined,
      releaseCaches: () => {
        deps.released++;
      },
    },
    thumbs: () => () => undefined,
    store: new MemoryStore(),
    clock: new ManualClock(),
    timers: new ManualTimers(),
    now: () => 1_760_000_000_000,
    random: seeded(3),
    search: () => over.search ?? '',
    log: (m) => logs.push(m),
    openWindow: (u) => opened.push(u),
    confirm: (t) => {
      confirms.push(t);
      return over.confirm ?? true;
    },
    account: { signedIn: () => over.signedIn ?? false, designs: over.designs ?? noDesigns },
    worlds,
    logs,
    opened,
    confirms,
    released: 0,
    clips: [],
  };
  return deps;
}
