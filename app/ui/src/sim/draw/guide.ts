// The guide shown while a fence is drawn: a ghost post where the next click drops one, a dashed
// line across the lot along the run's direction, the run itself, a dashed line to the first post
// when the run lines up with it, and a label saying what the click will do.
import {
  BoxGeometry,
  BufferGeometry,
  CylinderGeometry,
  Float32BufferAttribute,
  Group,
  Line,
  LineDashedMaterial,
  Mesh,
  MeshBasicMaterial,
} from 'three';
import { snapPost, type Bounds } from './fence';
import type { Pt } from './types';

/** What the guide shows for the pointer at one spot. */
export interface GuideShape {
  /** Where the next post goes. */
  ghost: Pt;
  /** The run's line across the whole lot, through the last post. */
  across: [Pt, Pt] | null;
  /** The run from the last post to the ghost. */
  run: [Pt, Pt] | null;
  /** From the ghost to the first post, when the run lines up with it. */
  lineUp: [Pt, Pt] | null;
  label: string;
}

/** The ends of the line through p along the unit direction d, clipped to the bounds. */
function acrossLot(p: Pt, d: Pt, b: Bounds): [Pt, Pt] {
  const reach = (s: number): number => {
    let t = Infinity;
    const dx = d[0] * s;
    const dz = d[1] * s;
    if (dx > 1e-9) t = Math.min(t, (b.maxX - p[0]) / dx);
    if (dx < -1e-9) t = Math.min(t, (b.minX - p[0]) / dx);
    if (dz > 1e-9) t = Math.min(t, (b.maxZ - p[1]) / dz);
    if (dz < -1e-9) t = Math.min(t, (b.minZ - p[1]) / dz);
    return Number.isFinite(t) ? Math.max(0, t) : 0;
  };
  const f = reach(1);
  const r = reach(-1);
  return [
    [p[0] - d[0] * r, p[1] - d[1] * r],
    [p[0] + d[0] * f, p[1] + d[1] * f],
  ];
}

/** The guide for the posts so far and the pointer on the ground. */
export function fenceGuide(posts: readonly Pt[], pointer: Pt, b: Bounds, alt: boolean): GuideShape {
  const snap = snapPost(posts, pointer, b, alt);
  const last = posts[posts.length - 1];
  if (!last) return { ghost: snap.pt, across: null, run: null, lineUp: null, label: 'First post' };
  if (snap.closes)
    return {
      ghost: snap.pt,
      across: null,
      run: [last, snap.pt],
      lineUp: null,
      label: 'Close the fence',
    };
  const how = snap.linesUp ? ' · lines up' : snap.free ? ' · free angle' : '';
  return {
    ghost: snap.pt,
    across: snap.dir ? acrossLot(last, snap.dir, b) : null,
    run: [last, snap.pt],
    lineUp: snap.linesUp ? [snap.pt, posts[0]] : null,
    label: `${snap.lenFt ?? 0} ft${how}`,
  };
}

const GUIDE_Y = 0.06;
const GHOST = { r: 0.09, h: 1.35, colour: '#C8553D', opacity: 0.55 };
const ACROSS = { colour: '#FFFFFF', dash: 0.5, gap: 0.35, opacity: 0.7 };
/** The run being drawn: a flat bar on the ground, wide enough to see from afar. */
const RUN = { colour: '#C8553D', w: 0.12, h: 0.02 };
const LINE_UP = { colour: '#FFFFFF', dash: 0.25, gap: 0.2 };

/** The guide's objects on the lot, moved as the pointer moves; the label is the caller's. */
export class FenceGuideLayer {
  readonly group = new Group();
  private readonly ghost: Mesh;
  private readonly across: Line;
  private readonly run: Mesh;
  private readonly lineUp: Line;

  constructor() {
    this.group.name = 'fence guide';
    this.ghost = new Mesh(
      new CylinderGeometry(GHOST.r, GHOST.r, GHOST.h, 12),
      new MeshBasicMaterial({
        color: GHOST.colour,
        transparent: true,
        opacity: GHOST.opacity,
        depthWrite: false,
      }),
    );
    const dashed = (c: { colour: string; dash: number; gap: number }, opacity = 1): Line =>
      new Line(
        twoPoints(),
        new LineDashedMaterial({
          color: c.colour,
          dashSize: c.dash,
          gapSize: c.gap,
          transparent: true,
          opacity,
          depthTest: false,
        }),
      );
    this.across = dashed(ACROSS, ACROSS.opacity);
    this.lineUp = dashed(LINE_UP);
    // a unit bar, stretched and turned along the run
    this.run = new Mesh(
      new BoxGeometry(1, RUN.h, RUN.w),
      new MeshBasicMaterial({ color: RUN.colour }),
    );
    for (const l of [this.across, this.lineUp]) l.renderOrder = 2;
    this.group.add(this.across, this.lineUp, this.run, this.ghost);
    this.group.visible = false;
  }

  show(g: GuideShape): void {
    this.group.visible = true;
    this.ghost.position.set(g.ghost[0], GHOST.h / 2, g.ghost[1]);
    setLine(this.across, g.across);
    setLine(this.lineUp, g.lineUp);
    this.run.visible = g.run !== null;
    if (g.run) {
      const [a, b] = g.run;
      this.run.position.set((a[0] + b[0]) / 2, GUIDE_Y, (a[1] + b[1]) / 2);
      this.run.rotation.y = -Math.atan2(b[1] - a[1], b[0] - a[0]);
      this.run.scale.x = Math.max(1e-3, Math.hypot(b[0] - a[0], b[1] - a[1]));
    }
  }

  hide(): void {
    this.group.visible = false;
  }

  dispose(): void {
    this.group.removeFromParent();
    for (const o of [this.ghost, this.run, this.across, this.lineUp]) {
      o.geometry.dispose();
      (o.material as MeshBasicMaterial | LineDashedMaterial).dispose();
    }
  }
}

/** A line's geometry of two points, written in place as the pointer moves. */
function twoPoints(): BufferGeometry {
  const g = new BufferGeometry();
  g.setAttribute('position', new Float32BufferAttribute(new Float32Array(6), 3));
  // the dashes are laid along this: 0 at the start, the length at the end
  g.setAttribute('lineDistance', new Float32BufferAttribute(new Float32Array(2), 1));
  return g;
}

/** Puts a two-point line on the ground, or hides it. */
function setLine(line: Line, ends: [Pt, Pt] | null): void {
  line.visible = ends !== null;
  if (!ends) return;
  const [a, b] = ends;
  const pos = line.geometry.getAttribute('position') as Float32BufferAttribute;
  pos.set([a[0], GUIDE_Y, a[1], b[0], GUIDE_Y, b[1]]);
  pos.needsUpdate = true;
  const along = line.geometry.getAttribute('lineDistance') as Float32BufferAttribute;
  along.setX(1, Math.hypot(b[0] - a[0], b[1] - a[1]));
  along.needsUpdate = true;
  line.geometry.computeBoundingSphere();
}
