// The lot as a grid of cells for routing: how many things block each cell (overlaps add up),
// which cells each thing blocks, and the cells earlier lines already use.
import { inRect } from './geom';
import type { Bounds } from './fence';
import type { Pt } from './types';

/** A thing on the lot as routing sees it: a turned rectangle when its half sizes are known, else a circle. */
export interface Footprint {
  id: string;
  x: number;
  z: number;
  /** Footprint radius. */
  r: number;
  hw?: number;
  hd?: number;
  /** Turn in degrees. */
  rot: number;
}

/** Clearance added around every footprint beyond half the line's width. */
export const CLEAR_M = 0.05;

export class Grid {
  readonly nx: number;
  readonly nz: number;
  readonly blocked: Int16Array;
  readonly used: Uint8Array;
  /** The cells each thing blocks. */
  readonly cellsOf = new Map<string, number[]>();

  constructor(
    readonly b: Bounds,
    readonly cell: number,
  ) {
    this.nx = Math.max(2, Math.ceil((b.maxX - b.minX) / cell));
    this.nz = Math.max(2, Math.ceil((b.maxZ - b.minZ) / cell));
    this.blocked = new Int16Array(this.nx * this.nz);
    this.used = new Uint8Array(this.nx * this.nz);
  }

  cx(k: number): number {
    return this.b.minX + ((k % this.nx) + 0.5) * this.cell;
  }

  cz(k: number): number {
    return this.b.minZ + (Math.floor(k / this.nx) + 0.5) * this.cell;
  }

  centre(k: number): Pt {
    return [this.cx(k), this.cz(k)];
  }

  /** The cell holding a point, clamped to the grid. */
  at(x: number, z: number): number {
    const i = Math.max(0, Math.min(this.nx - 1, Math.floor((x - this.b.minX) / this.cell)));
    const j = Math.max(0, Math.min(this.nz - 1, Math.floor((z - this.b.minZ) / this.cell)));
    return j * this.nx + i;
  }

  isBlocked(x: number, z: number): boolean {
    return this.blocked[this.at(x, z)] > 0;
  }

  /** Blocks the cells of a footprint grown by `grow`. */
  block(f: Footprint, grow: number): void {
    const reach = (f.hw !== undefined && f.hd !== undefined ? Math.hypot(f.hw, f.hd) : f.r) + grow;
    const i0 = Math.max(0, Math.floor((f.x - reach - this.b.minX) / this.cell));
    const i1 = Math.min(this.nx - 1, Math.floor((f.x + reach - this.b.minX) / this.cell));
    const j0 = Math.max(0, Math.floor((f.z - reach - this.b.minZ) / this.cell));
    const j1 = Math.min(this.nz - 1, Math.floor((f.z + reach - this.b.minZ) / this.cell));
    const rect = f.hw !== undefined && f.hd !== undefined;
    const own: number[] = [];
    for (let j = j0; j <= j1; j++)
      for (let i = i0; i <= i1; i++) {
        const k = j * this.nx + i;
        const x = this.cx(k);
        const z = this.cz(k);
        const inside = rect
          ? inRect(x, z, { x: f.x, z: f.z, rot: f.rot, hw: f.hw!, hd: f.hd! }, grow)
          : Math.hypot(x - f.x, z - f.z) <= f.r + grow;
        if (inside) {
          this.blocked[k]++;
          own.push(k);
        }
      }
    this.cellsOf.set(f.id, [...(this.cellsOf.get(f.id) ?? []), ...own]);
  }

  /** The nearest unblocked cell to k (k itself when free). */
  nearestFree(k: number): number {
    if (this.blocked[k] === 0) return k;
    const seen = new Uint8Array(this.nx * this.nz);
    const queue = [k];
    seen[k] = 1;
    for (let h = 0; h < queue.length; h++) {
      const c = queue[h];
      if (this.blocked[c] === 0) return c;
      const i = c % this.nx;
      const j = Math.floor(c / this.nx);
      const next = [
        i > 0 ? c - 1 : -1,
        i < this.nx - 1 ? c + 1 : -1,
        j > 0 ? c - this.nx : -1,
        j < this.nz - 1 ? c + this.nx : -1,
      ];
      for (const m of next)
        if (m >= 0 && !seen[m]) {
          seen[m] = 1;
          queue.push(m);
        }
    }
    return k;
  }

  /** True when the straight run a–b crosses no blocked cell (sampled every half cell). */
  clear(a: Pt, b: Pt): boolean {
    const len = Math.hypot(b[0] - a[0], b[1] - a[1]);
    const n = Math.max(1, Math.ceil(len / (this.cell / 2)));
    for (let s = 0; s <= n; s++) {
      const t = s / n;
      if (this.isBlocked(a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)) return false;
    }
    return true;
  }
}
