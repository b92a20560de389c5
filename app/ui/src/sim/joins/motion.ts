// Motion of things on the lot: picked up and carried with a lift and a sway, dropped with a
// bounce and a squash, landed from above when added, shoved aside, with a ring and puffs of dust
// where they hit the ground.
import {
  AdditiveBlending,
  CanvasTexture,
  DoubleSide,
  Group,
  Mesh,
  MeshBasicMaterial,
  NormalBlending,
  RingGeometry,
  Sprite,
  SpriteMaterial,
  Vector3,
  type Object3D,
  type Texture,
} from 'three';

export const CARRY_LIFT_M = 0.42;
const DUST_COLOUR = 0xcfc3a8;
const SWAY_M = 0.025;
const SWAY_MS = 260;
const GROW_AT_LIFT = 0.03;
/** The share of the way a carried thing jumps when a snap spot first catches it. */
export const SNAP_SHARE = 0.75;
const BOUNCE_N1 = 7.5625;
const BOUNCE_D1 = 2.75;
const FIRST_IMPACT = 1 / BOUNCE_D1;
const SECOND_IMPACT = 2 / BOUNCE_D1;
const RING_S = 0.6;

type Mode = 'idle' | 'carry' | 'drop' | 'shove';

interface State {
  base: Vector3;
  target: Vector3;
  mode: Mode;
  lift: number;
  t: number;
  h0: number;
  dust: boolean;
  radius: number;
  delay: number;
  from: Vector3;
  dur: number;
}

interface Dust {
  ring: Mesh;
  radius: number;
  puffs: { sprite: Sprite; v: Vector3; life: number; size: number }[];
  t: number;
}

/** The standard bounce ease-out. */
export function bounceOut(x: number): number {
  if (x < 1 / BOUNCE_D1) return BOUNCE_N1 * x * x;
  if (x < 2 / BOUNCE_D1) return BOUNCE_N1 * (x - 1.5 / BOUNCE_D1) ** 2 + 0.75;
  if (x < 2.5 / BOUNCE_D1) return BOUNCE_N1 * (x - 2.25 / BOUNCE_D1) ** 2 + 0.9375;
  return BOUNCE_N1 * (x - 2.625 / BOUNCE_D1) ** 2 + 0.984375;
}

const easeInOutQuad = (n: number): number => (n < 0.5 ? 2 * n * n : 1 - (-2 * n + 2) ** 2 / 2);
const peak = (n: number, at: number, width: number): number =>
  Math.max(0, 1 - Math.abs(n - at) / width);

/** A soft round dust sprite: a radial gradient on a small canvas (none without a document). */
export function dustTexture(): Texture | null {
  if (typeof document === 'undefined') return null;
  const c = document.createElement('canvas');
  c.width = c.height = 64;
  const g = c.getContext('2d');
  if (!g) return null;
  const grad = g.createRadialGradient(32, 32, 0, 32, 32, 32);
  grad.addColorStop(0, 'rgba(255,255,255,1)');
  grad.addColorStop(0.5, 'rgba(255,255,255,0.45)');
  grad.addColorStop(1, 'rgba(255,255,255,0)');
  g.fillStyle = grad;
  g.fillRect(0, 0, 64, 64);
  return new CanvasTexture(c);
}

export class Motion {
  readonly group = new Group();
  private readonly states = new Map<Object3D, State>();
  private readonly dust: Dust[] = [];
  private texture: Texture | null | undefined;
  /** Dust puffs thrown so far (what the drop test counts). */
  puffs = 0;

  constructor(
    private readonly deps: {
      now(): number;
      random(): number;
      texture?: () => Texture | null;
      reduced?: () => boolean;
    },
  ) {
    this.group.name = 'motion';
  }

  private state(obj: Object3D, radius = 1): State {
    let s = this.states.get(obj);
    if (!s) {
      s = {
        base: obj.scale.clone(),
        target: obj.position.clone(),
        mode: 'idle',
        lift: 0,
        t: 0,
        h0: 0,
        dust: false,
        radius,
        delay: 0,
        from: obj.position.clone(),
        dur: 0,
      };
      this.states.set(obj, s);
    }
    s.radius = radius;
    return s;
  }

  pick(obj: Object3D, radius: number): void {
    const s = this.state(obj, radius);
    s.target.copy(obj.position);
    s.mode = 'carry';
  }

  carry(obj: Object3D, x: number, y: number, z: number): void {
    const s = this.state(obj);
    s.target.set(x, y, z);
    s.mode = 'carry';
  }

  /** Jumps most of the way to the carry target (a snap spot has just caught the thing). */
  snapTo(obj: Object3D): void {
    const s = this.states.get(obj);
    if (!s) return;
    obj.position.x += (s.target.x - obj.position.x) * SNAP_SHARE;
    obj.position.z += (s.target.z - obj.position.z) * SNAP_SHARE;
  }

  drop(obj: Object3D, x: number, y: number, z: number, radius: number): void {
    const s = this.state(obj, radius);
    s.target.set(x, y, z);
    s.h0 = Math.max(0.05, obj.position.y - y);
    this.startDrop(s, 0);
  }

  land(obj: Object3D, radius: number, delay: number): void {
    const s = this.state(obj, radius);
    s.target.copy(obj.position);
    s.h0 = 1.1 + 0.25 * radius;
    obj.position.y = s.target.y + s.h0;
    this.startDrop(s, delay);
  }

  private startDrop(s: State, delay: number): void {
    s.mode = 'drop';
    s.t = 0;
    s.delay = delay;
    s.dust = true;
    s.dur = 0.55 + Math.min(0.25, 0.15 * s.h0);
  }

  shove(obj: Object3D, x: number, y: number, z: number, radius: number, delay: number): void {
    const s = this.state(obj, radius);
    s.from.copy(obj.position);
    s.target.set(x, y, z);
    s.mode = 'shove';
    s.t = 0;
    s.delay = delay;
    s.dust = true;
    s.dur = 0.42 + Math.min(0.3, 0.05 * s.from.distanceTo(s.target));
  }

  /** Puts every moving thing at its target at once (undo and redo). */
  stopAll(): void {
    for (const [obj, s] of this.states) if (s.mode !== 'idle') this.settle(obj, s);
  }

  /** The objects the motion knows (moving or resting). */
  objects(): Object3D[] {
    return [...this.states.keys()];
  }

  /** Where a moving thing is headed, or undefined. */
  targetOf(obj: Object3D): Vector3 | undefined {
    return this.states.get(obj)?.target;
  }

  busy(obj: Object3D): boolean {
    return (this.states.get(obj)?.mode ?? 'idle') !== 'idle';
  }

  forget(obj: Object3D): void {
    const s = this.states.get(obj);
    if (s) obj.scale.copy(s.base);
    this.states.delete(obj);
  }

  private settle(obj: Object3D, s: State): void {
    obj.position.copy(s.target);
    obj.scale.copy(s.base);
    s.mode = 'idle';
    s.lift = 0;
  }

  /** Steps every motion; true when anything moved. */
  tick(dt: number): boolean {
    let moved = false;
    for (const [obj, s] of this.states) {
      if (s.mode === 'idle') {
        if (!obj.parent) this.states.delete(obj);
        continue;
      }
      moved = true;
      if (s.mode === 'carry') this.stepCarry(obj, s, dt);
      else if (s.mode === 'drop') this.stepDrop(obj, s, dt);
      else this.stepShove(obj, s, dt);
    }
    if (this.stepDust(dt)) moved = true;
    return moved;
  }

  private stepCarry(obj: Object3D, s: State, dt: number): void {
    const k = 1 - Math.exp(-16 * dt);
    obj.position.x += (s.target.x - obj.position.x) * k;
    obj.position.z += (s.target.z - obj.position.z) * k;
    s.lift += (CARRY_LIFT_M - s.lift) * (1 - Math.exp(-12 * dt));
    obj.position.y = s.target.y + s.lift + SWAY_M * Math.sin(this.deps.now() / SWAY_MS);
    obj.scale.copy(s.base).multiplyScalar(1 + (GROW_AT_LIFT * s.lift) / CARRY_LIFT_M);
  }

  private stepDrop(obj: Object3D, s: State, dt: number): void {
    if (s.delay > 0) {
      s.delay -= dt;
      return;
    }
    s.t += dt;
    const n = Math.min(1, s.t / s.dur);
    const k = 1 - Math.exp(-22 * dt);
    obj.position.x += (s.target.x - obj.position.x) * k;
    obj.position.z += (s.target.z - obj.position.z) * k;
    obj.position.y = s.target.y + s.h0 * (1 - bounceOut(n));
    const d = peak(n, FIRST_IMPACT, 1 / 9) + 0.5 * peak(n, SECOND_IMPACT, 1 / 12);
    obj.scale.set(s.base.x * (1 + 0.05 * d), s.base.y * (1 - 0.09 * d), s.base.z * (1 + 0.05 * d));
    if (s.dust && n >= FIRST_IMPACT) {
      s.dust = false;
      this.puff(s.target, s.radius);
    }
    if (n >= 1) this.settle(obj, s);
  }

  private stepShove(obj: Object3D, s: State, dt: number): void {
    if (s.delay > 0) {
      s.delay -= dt;
      return;
    }
    s.t += dt;
    const n = Math.min(1, s.t / s.dur);
    const e = easeInOutQuad(n);
    const dist = s.from.distanceTo(s.target);
    obj.position.lerpVectors(s.from, s.target, e);
    obj.position.y += (0.18 + Math.min(0.5, 0.08 * dist)) * 4 * n * (1 - n);
    const l = peak(n, 0.92, 0.08);
    obj.scale.set(s.base.x * (1 + 0.04 * l), s.base.y * (1 - 0.07 * l), s.base.z * (1 + 0.04 * l));
    if (s.dust && n >= 0.9) {
      s.dust = false;
      this.puff(s.target, 0.7 * s.radius);
    }
    if (n >= 1) this.settle(obj, s);
  }

  /** A ring of dust and soft puffs thrown out around a point. */
  private puff(at: Vector3, radius: number): void {
    this.puffs++;
    if (this.deps.reduced?.()) return;
    if (this.texture === undefined) this.texture = (this.deps.texture ?? dustTexture)();
    const r = (): number => this.deps.random();
    const ring = new Mesh(
      new RingGeometry(0.86, 1, 32),
      new MeshBasicMaterial({
        color: DUST_COLOUR,
        transparent: true,
        opacity: 0.55,
        depthWrite: false,
        side: DoubleSide,
      }),
    );
    ring.rotation.x = -Math.PI / 2;
    ring.position.set(at.x, at.y + 0.02, at.z);
    ring.scale.setScalar(0.7 * radius);
    this.group.add(ring);
    const puffs: Dust['puffs'] = [];
    const count = Math.round(8 + 4 * radius);
    for (let i = 0; i < count; i++) {
      const a = r() * Math.PI * 2;
      const d = (0.75 + 0.2 * r()) * radius;
      const sprite = new Sprite(
        new SpriteMaterial({
          map: this.texture ?? null,
          color: DUST_COLOUR,
          transparent: true,
          opacity: 0.7,
          depthWrite: false,
          blending: this.texture ? NormalBlending : AdditiveBlending,
        }),
      );
      const size = 0.25 + 0.3 * r();
      sprite.scale.setScalar(size);
      sprite.position.set(at.x + Math.cos(a) * d, at.y + 0.1, at.z + Math.sin(a) * d);
      const speed = 0.8 + 1.2 * r();
      const v = new Vector3(Math.cos(a) * speed, 0.5 + 0.6 * r(), Math.sin(a) * speed);
      puffs.push({ sprite, v, life: 0.7 + 0.4 * r(), size });
      this.group.add(sprite);
    }
    this.dust.push({ ring, radius, puffs, t: 0 });
  }

  private stepDust(dt: number): boolean {
    for (let i = this.dust.length - 1; i >= 0; i--) {
      const d = this.dust[i];
      d.t += dt;
      const f = Math.min(1, d.t / RING_S);
      d.ring.scale.setScalar(d.radius * (0.7 + 0.8 * f));
      (d.ring.material as MeshBasicMaterial).opacity = 0.55 * (1 - f);
      let alive = f < 1;
      for (const p of d.puffs) {
        const g = Math.min(1, d.t / p.life);
        p.v.multiplyScalar(Math.exp(-3 * dt));
        p.v.y -= 0.6 * dt;
        p.sprite.position.addScaledVector(p.v, dt);
        p.sprite.scale.setScalar(p.size * (1 + 1.6 * g));
        p.sprite.material.opacity = 0.7 * (1 - g);
        if (g < 1) alive = true;
      }
      if (!alive) {
        d.ring.removeFromParent();
        d.ring.geometry.dispose();
        (d.ring.material as MeshBasicMaterial).dispose();
        for (const p of d.puffs) {
          p.sprite.removeFromParent();
          p.sprite.material.dispose();
        }
        this.dust.splice(i, 1);
      }
    }
    return this.dust.length > 0;
  }

  dispose(): void {
    for (const d of this.dust) {
      d.ring.geometry.dispose();
      (d.ring.material as MeshBasicMaterial).dispose();
      for (const p of d.puffs) p.sprite.material.dispose();
    }
    this.dust.length = 0;
    this.group.clear();
    this.texture?.dispose();
    this.states.clear();
  }
}

/** What the motion part uses of the designer. */
export interface MotionApp {
  readonly world: { readonly items: Object3D };
  readonly objects: ReadonlyMap<string, Object3D>;
  readonly doc: {
    state: { items: readonly { uid: string; x: number; z: number; mount?: { y: number } }[] };
  };
  readonly deps: { now(): number; random(): number };
  /** Where a placed thing stands: a mounted one on its host at its mount's height. */
  baseY?(p: { uid: string; x: number; z: number; mount?: { y: number } }): number;
}

/**
 * The motion part: its dust in the scene, ticked in the frame loop. Undo and redo stop every
 * motion before the scene takes the restored spots; a thing removed, or moved elsewhere while it
 * was still moving, is forgotten so that no motion pulls it back.
 */
export function createMotion(app: MotionApp): {
  motion: Motion;
  tick(dt: number): boolean;
  busy(): boolean;
  changed(): void;
  restored(): void;
  dispose(): void;
} {
  const reduced = (): boolean =>
    typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches;
  const motion = new Motion({
    now: () => app.deps.now(),
    random: () => app.deps.random(),
    reduced,
  });
  (app.world.items.parent ?? app.world.items).add(motion.group);
  return {
    motion,
    tick: (dt) => motion.tick(dt),
    busy: () => [...app.objects.values()].some((o) => motion.busy(o)),
    changed: () => {
      const placed = new Set(app.objects.values());
      for (const obj of motion.objects()) if (!placed.has(obj)) motion.forget(obj);
      for (const p of app.doc.state.items) {
        const obj = app.objects.get(p.uid);
        const to = obj ? motion.targetOf(obj) : undefined;
        if (!obj || !to || !motion.busy(obj)) continue;
        if (Math.abs(to.x - p.x) > 1e-6 || Math.abs(to.z - p.z) > 1e-6) {
          motion.forget(obj);
          obj.position.set(p.x, app.baseY?.(p) ?? p.mount?.y ?? 0, p.z);
        }
      }
    },
    restored: () => motion.stopAll(),
    dispose: () => {
      motion.group.removeFromParent();
      motion.dispose();
    },
  };
}

/** The motion of a designer, when that part is present. */
export function motionOf(app: { parts: ReadonlyMap<string, unknown> }): Motion | undefined {
  return (app.parts.get('motion') as { motion?: Motion } | undefined)?.motion;
}
