// The lot drawn on flat ground: lawn, survey grid, outline and corner stakes.
import {
  BoxGeometry,
  BufferGeometry,
  Color,
  Float32BufferAttribute,
  Group,
  LineBasicMaterial,
  LineLoop,
  LineSegments,
  Mesh,
  MeshLambertMaterial,
  MeshStandardMaterial,
  PlaneGeometry,
} from 'three';
import { SQ_M_PER_ACRE } from '../geo/metres';
import { addSnow } from '../models';

const LAWN_Y = 0.006;
const GRID_Y = 0.03;
const OUTLINE_Y = 0.05;
const GRID_COLOR = '#EDE9DA';
const OUTLINE_COLOR = '#E8B64C';
const MAJOR_EVERY_M = 10;
const MAJOR_OPACITY = 0.2;
const MINOR_OPACITY = 0.09;
const RING_OPACITY = 0.85;
const SQUARE_OPACITY = 0.75;
/** A parcel outline turning by more than this (radians) at a point gets a stake there. */
const STAKE_TURN = 0.26;
const POST = { w: 0.12, h: 0.9, color: '#C89A5C' };
const FLAG = { w: 0.02, h: 0.14, d: 0.24, y: 0.8, color: '#FF8A1F', emissive: '#6A2A00' };

/** A point of a parcel outline in world metres: [x, z]. */
export type RingPoint = [number, number];

/** Half the side of a square lot of `acres`. */
export function lotHalf(acres: number): number {
  return Math.sqrt(acres * SQ_M_PER_ACRE) / 2;
}

/** The grid spacing: 2 m, or 5 m on lots above 2 acres. */
export function gridStep(acres: number): number {
  return acres > 2 ? 5 : 2;
}

/**
 * Grid line positions across −half..half every `step` metres from the centre, split into the
 * heavy lines (multiples of 10 m) and the light ones.
 */
export function gridLines(half: number, step: number): { major: number[]; minor: number[] } {
  const major: number[] = [];
  const minor: number[] = [];
  const n = Math.floor(half / step + 1e-9);
  for (let i = -n; i <= n; i++) {
    const v = i * step;
    const isMajor = Math.abs(v / MAJOR_EVERY_M - Math.round(v / MAJOR_EVERY_M)) < 1e-9;
    (isMajor ? major : minor).push(v);
  }
  return { major, minor };
}

/** The corners of a parcel ring where the outline turns by more than a small angle. */
export function stakeCorners(ring: readonly RingPoint[]): RingPoint[] {
  const n = ring.length;
  const out: RingPoint[] = [];
  for (let i = 0; i < n; i++) {
    const a = ring[(i + n - 1) % n];
    const b = ring[i];
    const c = ring[(i + 1) % n];
    const h1 = Math.atan2(b[1] - a[1], b[0] - a[0]);
    const h2 = Math.atan2(c[1] - b[1], c[0] - b[0]);
    let turn = Math.abs(h2 - h1);
    if (turn > Math.PI) turn = 2 * Math.PI - turn;
    if (turn > STAKE_TURN) out.push([b[0], b[1]]);
  }
  return out;
}

function squareRing(half: number): RingPoint[] {
  return [
    [-half, -half],
    [half, -half],
    [half, half],
    [-half, half],
  ];
}

function gridMesh(half: number, lines: readonly number[], opacity: number): LineSegments {
  const pos: number[] = [];
  for (const v of lines) {
    pos.push(v, GRID_Y, -half, v, GRID_Y, half, -half, GRID_Y, v, half, GRID_Y, v);
  }
  const geo = new BufferGeometry();
  geo.setAttribute('position', new Float32BufferAttribute(pos, 3));
  const mat = new LineBasicMaterial({
    color: GRID_COLOR,
    transparent: true,
    opacity,
    depthWrite: false,
  });
  const seg = new LineSegments(geo, mat);
  seg.name = opacity === MAJOR_OPACITY ? 'grid-major' : 'grid-minor';
  return seg;
}

function outlineMesh(ring: readonly RingPoint[], opacity: number): LineLoop {
  const geo = new BufferGeometry();
  geo.setAttribute(
    'position',
    new Float32BufferAttribute(
      ring.flatMap(([x, z]) => [x, OUTLINE_Y, z]),
      3,
    ),
  );
  const mat = new LineBasicMaterial({
    color: OUTLINE_COLOR,
    transparent: true,
    opacity,
    depthWrite: false,
  });
  const loop = new LineLoop(geo, mat);
  loop.name = 'outline';
  return loop;
}

function stake(x: number, z: number, y: number): Group {
  const g = new Group();
  g.name = 'stake';
  const post = new Mesh(
    new BoxGeometry(POST.w, POST.h, POST.w),
    new MeshStandardMaterial({ color: POST.color, roughness: 0.9 }),
  );
  post.position.set(0, POST.h / 2, 0);
  post.castShadow = true;
  const flag = new Mesh(
    new BoxGeometry(FLAG.w, FLAG.h, FLAG.d),
    new MeshStandardMaterial({ color: FLAG.color, emissive: FLAG.emissive, roughness: 0.8 }),
  );
  flag.position.set(0, FLAG.y, FLAG.d / 2);
  g.add(post, flag);
  g.position.set(x, y, z);
  return g;
}

export interface LotOptions {
  acres: number;
  half: number;
  /** The lawn colour (the biome's lot colour). */
  lawn: string;
  /** The parcel outline in world metres, when one is known. */
  ring: readonly RingPoint[] | null;
  /** With a terrain the ground draws the lot: no lawn, grid or square outline here. */
  terrain: boolean;
  heightAt: (x: number, z: number) => number;
}

/** Fills `parcel` with the lawn, grid, outline and stakes of a lot; returns the lawn. */
export function buildLot(parcel: Group, o: LotOptions): Mesh<PlaneGeometry, MeshLambertMaterial> {
  // Lambert: a matte lawn looks the same and costs far less per pixel than the physical model.
  const lawn = new Mesh(
    new PlaneGeometry(2 * o.half, 2 * o.half),
    new MeshLambertMaterial({ color: new Color(o.lawn) }),
  );
  // The lawn whitens with the season's snow as the ground around it does.
  addSnow(lawn.material);
  lawn.name = 'lawn';
  lawn.rotation.x = -Math.PI / 2;
  lawn.position.y = LAWN_Y;
  lawn.receiveShadow = true;
  lawn.visible = !o.terrain;
  parcel.add(lawn);
  if (!o.terrain) {
    const { major, minor } = gridLines(o.half, gridStep(o.acres));
    parcel.add(gridMesh(o.half, minor, MINOR_OPACITY), gridMesh(o.half, major, MAJOR_OPACITY));
    parcel.add(
      o.ring ? outlineMesh(o.ring, RING_OPACITY) : outlineMesh(squareRing(o.half), SQUARE_OPACITY),
    );
  }
  for (const [x, z] of o.ring ? stakeCorners(o.ring) : squareRing(o.half))
    parcel.add(stake(x, z, o.heightAt(x, z)));
  return lawn;
}

/**
 * Lays a photo covering ±photoHalf on the lawn where it lies: the lawn's texture coordinates run
 * as the ground's do (u from east to west, v from north to south over the photo's square), so the
 * lawn shows the photo's middle, not the whole photo squeezed onto the lot. Without a photo
 * (photoHalf = the lawn's half) they span 0 to 1 over the lawn again.
 */
export function fitLawnPhoto(lawn: Mesh<PlaneGeometry>, photoHalf: number): void {
  const pos = lawn.geometry.getAttribute('position');
  const uv = lawn.geometry.getAttribute('uv');
  const span = 2 * photoHalf;
  // The lawn lies turned flat: its own y runs toward world south, as the photo's rows do.
  for (let i = 0; i < pos.count; i++)
    uv.setXY(i, (pos.getX(i) + photoHalf) / span, (pos.getY(i) + photoHalf) / span);
  uv.needsUpdate = true;
}

/** Removes every child of `group`, freeing geometries and materials. */
export function clearGroup(group: Group): void {
  for (const child of [...group.children]) {
    child.traverse((o) => {
      const m = o as Partial<Mesh>;
      m.geometry?.dispose();
      const mats =
        m.material === undefined ? [] : Array.isArray(m.material) ? m.material : [m.material];
      for (const mat of mats) mat.dispose();
    });
    group.remove(child);
  }
}
