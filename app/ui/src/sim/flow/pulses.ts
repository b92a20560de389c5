// Short animations over the lot after a change to the joins: a glowing ball that travels along
// each new join with a tag of what it carries, and a ring gauge over each battery or tank whose
// daily balance moved. Effects wait in a short queue and start one after another; the player is
// stepped by the designer's frame loop and says whether it is still busy.
import { svgEl } from '../../lib/dom';
import {
  AdditiveBlending,
  Group,
  Mesh,
  MeshBasicMaterial,
  SphereGeometry,
  Vector3,
  type Camera,
} from 'three';
import type { Effect, PulseFx, PulseIcon, RingFx, Tone } from './effects';

/** At most this many effects wait or are taken from one change. */
export const QUEUE_MAX = 8;
/** Queued effects start this far apart (s). */
export const SPACING_S = 0.6;
/** A play starts this long after it is asked for unless something already waits (s). */
export const PLAY_DELAY_S = 0.25;

const RING_LIFE_S = 3.2;
const RING_FILL_S = 1.1;
const FADE_IN = 0.08;
const FADE_OUT = 0.2;
/** A ring's label floats this far above its thing's top (m). */
const RING_LIFT_M = 0.35;
/** A moving thing's anchor is measured again at most this often (s). */
const ANCHOR_EVERY_S = 0.25;
const RING_R = 15;
const RING_BOX = 2 * RING_R + 6;
const TAG_LIFE_S = 2.6;
const TAG_LIFT_M = 0.2;
/** A ball's ends sit at its things' centres raised to their tops, at most this much (m). */
const END_RAISE_M = 1.2;
const CORE_R = 0.11;
const CORE_OPACITY = 0.95;
const HALO_R = 0.26;
const HALO_OPACITY = 0.25;
const THROBS = 3;
const THROB = 0.25;
/** Drawn over everything else of the lot. */
const OVER_ALL = 1000;

export const BALL_COLOURS: Record<Tone, number> = {
  power: 0xf2b134,
  water: 0x4aa3df,
  drain: 0xe0703c,
};
export const LABEL_COLOURS: Record<Tone, string> = {
  power: '#d9a441',
  water: '#3b8fcb',
  drain: '#d0643a',
};

/** How long a ball travels over `d` metres (s), and how high its arc rises (m). */
export const travelS = (d: number): number => Math.min(1.1, 0.45 + 0.04 * d);
export const arcM = (d: number): number => Math.min(2.5, 0.4 + 0.15 * d);

const easeOut = (n: number): number => 1 - (1 - n) ** 3;
const easeInOut = (n: number): number => (n < 0.5 ? 4 * n ** 3 : 1 - (-2 * n + 2) ** 3 / 2);
const clamp01 = (n: number): number => Math.max(0, Math.min(1, n));

/** Fades in over the first share of a life and out over the last. */
function lifeOpacity(t: number, life: number): number {
  const n = t / life;
  return clamp01(Math.min(n / FADE_IN, (1 - n) / FADE_OUT));
}

/** Where a thing stands for the player: the centre of its box and its top. */
export interface PulseSpot {
  x: number;
  y: number;
  z: number;
  top: number;
}

export interface PulseHost {
  at(uid: string): PulseSpot | null;
  camera(): Camera;
  size(): { width: number; height: number };
}

export interface PulseOptions {
  /** The system asks for less motion: tags only, rings at their new value. */
  reduced: boolean;
  /** The short tick played as a ring or a ball starts. */
  sound(): void;
}

export interface Queued {
  at: number;
  fx: Effect;
}

interface Live {
  t: number;
  dur: number;
  step(t: number, clock: number): void;
  end(): void;
}

/** The player of the effects over the 3D stage. */
export class FlowPulses {
  /** The balls; the designer adds it to its scene. */
  readonly group = new Group();
  private queue: Queued[] = [];
  private live: Live[] = [];
  private clock = 0;
  private readonly core = new SphereGeometry(CORE_R, 16, 12);
  private readonly halo = new SphereGeometry(HALO_R, 16, 12);

  constructor(
    private readonly layer: HTMLElement,
    private readonly host: PulseHost,
    private readonly icon: (name: PulseIcon) => string,
    private readonly opts: PulseOptions,
  ) {
    this.group.name = 'flow-pulses';
    this.group.renderOrder = OVER_ALL;
  }

  /** What waits to start, in order. */
  get pending(): readonly Queued[] {
    return this.queue;
  }

  /**
   * Queues the first eight effects after what already waits (a waiting ring of the same thing
   * gives way to the new one), keeps the last eight and spaces them 0.6 s apart from the earlier
   * of the first waiting time and `delay` from now.
   */
  play(effects: readonly Effect[], delay = PLAY_DELAY_S): void {
    const fresh = effects.slice(0, QUEUE_MAX);
    if (fresh.length === 0) return;
    const rings = new Set(fresh.flatMap((f) => (f.kind === 'ring' ? [f.uid] : [])));
    const first = this.queue[0]?.at ?? Infinity;
    const kept = this.queue.filter((q) => q.fx.kind !== 'ring' || !rings.has(q.fx.uid));
    const all = [...kept.map((q) => q.fx), ...fresh].slice(-QUEUE_MAX);
    const start = Math.min(first, this.clock + delay);
    this.queue = all.map((fx, i) => ({ at: start + i * SPACING_S, fx }));
  }

  /** Drops what waits and ends what plays. */
  clear(): void {
    this.queue = [];
    for (const l of this.live) l.end();
    this.live = [];
  }

  busy(): boolean {
    return this.queue.length > 0 || this.live.length > 0;
  }

  /** Advances the clock, starts what is due and steps what plays; true while anything shows. */
  tick(dt: number): boolean {
    this.clock += dt;
    while (this.queue.length > 0 && this.queue[0].at <= this.clock) {
      const started = this.start(this.queue.shift()!.fx);
      if (started) this.live.push(started);
    }
    const shown = this.live.length > 0;
    this.live = this.live.filter((l) => {
      l.t += dt;
      if (l.t >= l.dur) {
        l.end();
        return false;
      }
      l.step(l.t, this.clock);
      return true;
    });
    return shown;
  }

  dispose(): void {
    this.clear();
    this.core.dispose();
    this.halo.dispose();
    this.group.removeFromParent();
  }

  private start(fx: Effect): Live | null {
    const live = fx.kind === 'ring' ? this.ring(fx) : this.pulse(fx);
    if (live) {
      this.opts.sound();
      live.step(0, this.clock);
    }
    return live;
  }

  // ---- screen spots

  /** The stage pixel of a lot point, or null behind the camera. */
  private screen(p: Vector3): { x: number; y: number } | null {
    const v = p.clone().project(this.host.camera());
    if (!(v.z > -1 && v.z < 1)) return null;
    const { width, height } = this.host.size();
    return { x: ((v.x + 1) / 2) * width, y: ((1 - v.y) / 2) * height };
  }

  /** Pins a label's bottom centre over a lot point; hidden when the point is behind the camera. */
  private pin(el: HTMLElement, p: Vector3, opacity: number): void {
    const s = this.screen(p);
    el.hidden = s === null;
    if (!s) return;
    el.style.transform = `translate(${s.x.toFixed(1)}px, ${s.y.toFixed(1)}px) translate(-50%, -100%)`;
    el.style.opacity = opacity.toFixed(3);
  }

  private label(cls: string, tone: Tone, icon: PulseIcon, text: string): HTMLElement {
    const el = document.createElement('div');
    el.className = cls;
    el.style.setProperty('--pulse-tone', LABEL_COLOURS[tone]);
    const line = Object.assign(document.createElement('span'), { className: 'sim-pulse-line' });
    const ico = Object.assign(document.createElement('i'), { className: 'sim-pulse-ico' });
    ico.innerHTML = this.icon(icon);
    line.append(ico, text);
    el.append(line);
    this.layer.append(el);
    return el;
  }

  // ---- a ring over a battery or tank

  private ring(fx: RingFx): Live | null {
    const first = this.host.at(fx.uid);
    if (!first) return null;
    const el = this.label('sim-pulse-ring', fx.tone, fx.icon, fx.label);
    const svg = svgEl('svg', {
      width: RING_BOX,
      height: RING_BOX,
      viewBox: `0 0 ${RING_BOX} ${RING_BOX}`,
      'aria-hidden': 'true',
    });
    const c = RING_BOX / 2;
    const circle = (cls: string) => svgEl('circle', { cx: c, cy: c, r: RING_R, class: cls });
    const arc = circle('sim-pulse-arc');
    svg.append(circle('sim-pulse-track'), arc);
    const centre = Object.assign(document.createElement('b'), {
      className: 'sim-pulse-centre',
      textContent: fx.center,
    });
    const gauge = Object.assign(document.createElement('span'), { className: 'sim-pulse-gauge' });
    gauge.append(svg, centre);
    el.prepend(gauge);
    const round = 2 * Math.PI * RING_R;
    const fill = (f: number): void => {
      arc.setAttribute(
        'stroke-dasharray',
        `${(Math.abs(f) * round).toFixed(2)} ${round.toFixed(2)}`,
      );
      // a negative share runs the other way round from the top
      arc.setAttribute(
        'transform',
        `rotate(-90 ${c} ${c})${f < 0 ? ` scale(1 -1) translate(0 ${-2 * c})` : ''}`,
      );
      el.dataset.fill = f.toFixed(3);
    };
    let spot = first;
    let measured = -Infinity;
    const reduced = this.opts.reduced;
    return {
      t: 0,
      dur: RING_LIFE_S,
      step: (t, clock) => {
        if (clock - measured >= ANCHOR_EVERY_S) {
          spot = this.host.at(fx.uid) ?? spot;
          measured = clock;
        }
        const n = reduced ? 1 : easeOut(clamp01(t / RING_FILL_S));
        fill(fx.from + (fx.to - fx.from) * n);
        this.pin(
          el,
          new Vector3(spot.x, spot.top + RING_LIFT_M, spot.z),
          lifeOpacity(t, RING_LIFE_S),
        );
      },
      end: () => el.remove(),
    };
  }

  // ---- a ball along a join

  private pulse(fx: PulseFx): Live | null {
    const a = this.host.at(fx.from);
    const b = this.host.at(fx.to);
    if (!a || !b) return null;
    const end = (s: PulseSpot): Vector3 =>
      new Vector3(s.x, Math.min(s.top, s.y + END_RAISE_M), s.z);
    const p0 = end(a);
    const p1 = end(b);
    const d = p0.distanceTo(p1);
    const reduced = this.opts.reduced;
    const travel = reduced ? 0 : travelS(d);
    const atStart = fx.at === 'from' || reduced;
    const over = fx.at === 'from' ? a : b;
    const tagAt = new Vector3(over.x, over.top + TAG_LIFT_M, over.z);
    const tagFrom = atStart ? 0 : travel;
    const tag = fx.label ? this.label('sim-pulse-tag', fx.tone, fx.icon, fx.label) : null;
    if (tag) tag.hidden = true;
    let ball = reduced ? null : this.ball(fx.tone);
    const land = (): void => {
      if (!ball) return;
      ball.removeFromParent();
      for (const m of ball.children) ((m as Mesh).material as MeshBasicMaterial).dispose();
      ball = null;
    };
    const rise = arcM(d);
    const at = new Vector3();
    return {
      t: 0,
      dur: Math.max(travel, tagFrom + TAG_LIFE_S),
      step: (t) => {
        if (ball && t >= travel) land();
        if (ball) {
          const n = clamp01(t / travel);
          const e = easeInOut(n);
          at.lerpVectors(p0, p1, e);
          at.y += rise * 4 * e * (1 - e);
          ball.position.copy(at);
          ball.children[1].scale.setScalar(1 + THROB * Math.abs(Math.sin(THROBS * Math.PI * n)));
        }
        if (tag) {
          const tt = t - tagFrom;
          if (tt < 0) tag.hidden = true;
          else this.pin(tag, tagAt, lifeOpacity(tt, TAG_LIFE_S));
        }
      },
      end: () => {
        tag?.remove();
        land();
      },
    };
  }

  private ball(tone: Tone): Group {
    const g = new Group();
    const mat = (opacity: number): MeshBasicMaterial =>
      new MeshBasicMaterial({
        color: BALL_COLOURS[tone],
        transparent: true,
        opacity,
        blending: AdditiveBlending,
        depthTest: false,
        depthWrite: false,
      });
    for (const [geo, opacity] of [
      [this.core, CORE_OPACITY],
      [this.halo, HALO_OPACITY],
    ] as const) {
      const m = new Mesh(geo, mat(opacity));
      m.renderOrder = OVER_ALL;
      g.add(m);
    }
    this.group.add(g);
    return g;
  }
}
