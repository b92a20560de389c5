// A small collector of flat-coloured triangles for the neighbourhood's meshes: triangles, quads,
// n-sided frustums and turned boxes, each in one colour, gathered into one geometry; the
// neighbourhood's colours and the ground its meshes stand on.
import { BufferGeometry, Color, Float32BufferAttribute } from 'three';

export type P3 = [number, number, number];

export const CONTEXT_COLOURS = {
  wall: '#B3B4AF',
  flat: '#9C9D98',
  roof: '#868884',
  metal: '#A3A4A0',
  wood: '#8C8A85',
  dark: '#6E706D',
  wire: '#3E403E',
  edge: '#55575A',
} as const;

/** Walls reach this far below the lowest ground; roofs reach this far past the walls (m). */
export const WALL_BELOW_M = 0.3;
export const OVERHANG_M = 0.35;

/** The ground the meshes stand on: natural for buildings and poles, levelled for roads. */
export interface ContextGround {
  natural(x: number, z: number): number;
  levelled(x: number, z: number): number;
}

export class Solids {
  readonly pos: number[] = [];
  readonly col: number[] = [];
  private readonly c = new Color();

  tri(a: P3, b: P3, c: P3, colour: string): void {
    this.c.set(colour);
    for (const p of [a, b, c]) {
      this.pos.push(p[0], p[1], p[2]);
      this.col.push(this.c.r, this.c.g, this.c.b);
    }
  }

  /** Two triangles a-b-c and a-c-d. */
  quad(a: P3, b: P3, c: P3, d: P3, colour: string): void {
    this.tri(a, b, c, colour);
    this.tri(a, c, d, colour);
  }

  /** An n-sided solid from radius r0 at y0 to r1 at y1 round (x, z), capped at the top. */
  frustum(
    n: number,
    x: number,
    z: number,
    y0: number,
    r0: number,
    y1: number,
    r1: number,
    colour: string,
  ): void {
    const at = (k: number, r: number, y: number): P3 => {
      const a = (k / n) * Math.PI * 2;
      return [x + r * Math.cos(a), y, z + r * Math.sin(a)];
    };
    for (let k = 0; k < n; k++) {
      this.quad(at(k, r0, y0), at(k, r1, y1), at(k + 1, r1, y1), at(k + 1, r0, y0), colour);
      this.tri([x, y1, z], at(k + 1, r1, y1), at(k, r1, y1), colour);
    }
  }

  /** A box w × h × d centred at (x, y, z), turned by yaw about the vertical. */
  box(
    x: number,
    y: number,
    z: number,
    w: number,
    h: number,
    d: number,
    yaw: number,
    colour: string,
  ) {
    const cs = Math.cos(yaw);
    const sn = Math.sin(yaw);
    const v = (i: number, j: number, k: number): P3 => {
      const lx = (i * w) / 2;
      const lz = (k * d) / 2;
      return [x + lx * cs + lz * sn, y + (j * h) / 2, z - lx * sn + lz * cs];
    };
    const faces: [P3, P3, P3, P3][] = [
      [v(-1, -1, -1), v(1, -1, -1), v(1, 1, -1), v(-1, 1, -1)],
      [v(1, -1, 1), v(-1, -1, 1), v(-1, 1, 1), v(1, 1, 1)],
      [v(-1, -1, 1), v(-1, -1, -1), v(-1, 1, -1), v(-1, 1, 1)],
      [v(1, -1, -1), v(1, -1, 1), v(1, 1, 1), v(1, 1, -1)],
      [v(-1, 1, -1), v(1, 1, -1), v(1, 1, 1), v(-1, 1, 1)],
      [v(-1, -1, 1), v(1, -1, 1), v(1, -1, -1), v(-1, -1, -1)],
    ];
    for (const f of faces) this.quad(...f, colour);
  }

  get empty(): boolean {
    return this.pos.length === 0;
  }

  geometry(): BufferGeometry {
    const g = new BufferGeometry();
    g.setAttribute('position', new Float32BufferAttribute(this.pos, 3));
    g.setAttribute('color', new Float32BufferAttribute(this.col, 3));
    g.computeVertexNormals();
    return g;
  }
}
