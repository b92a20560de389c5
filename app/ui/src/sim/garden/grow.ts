// The garden growing on the lot: every planting of a plan drawn at its stage on a day, in the
// beds, along the market rows (or free strips) and in grow bags. One instanced mesh per unit
// shape holds every piece; the beds' and rows' own decorative plants hide while it shows.
import {
  BoxGeometry,
  BufferGeometry,
  Color,
  ConeGeometry,
  CylinderGeometry,
  Euler,
  Group,
  IcosahedronGeometry,
  InstancedMesh,
  Matrix4,
  Mesh,
  MeshStandardMaterial,
  Object3D,
  Quaternion,
  SphereGeometry,
  Vector3,
} from 'three';
import { parkMiller } from '../models/palette';
import { growthStage } from './growth';
import { rowSpacing, type GardenPlan, type Planting } from './plan';
import { plantPieces, STAKE, type Piece, type ShapeKey } from './plant-pieces';
import { FT_TO_M } from '../units';

const SHAPES: readonly ShapeKey[] = ['blob', 'cone', 'cyl', 'ball', 'box'];
const IN_M = 0.0254;
const SOIL = '#5A3F2C';
const BAG = '#3B3B38';

/** Decorative plant materials of bed and market-row models, hidden while the garden shows. */
export const BED_PLANT_MATERIALS: ReadonlySet<string> = new Set([
  'wood',
  'leaf',
  'leaf2',
  'tomato',
  'kale',
  'pepper',
  'lettuce',
]);
export const ROW_PLANT_MATERIALS: ReadonlySet<string> = new Set([
  'potatoLeaf',
  'potatoBloom',
  'squashLeaf',
  'squashLeaf2',
  'squash',
  'butternut',
  'sweetLeaf',
  'sweetLeaf2',
  'beanLeaf',
  'beanLeaf2',
]);

const BED = {
  slots: [-0.87, -0.29, 0.29, 0.87],
  w: 0.56,
  d: 1.1,
  y: 0.39,
  slotFt2: 8,
  perSlot: 24,
};
const ROW = {
  ft: 100,
  w: 0.55,
  soilH: 0.08,
  plantY: 0.08,
  detailedY: 0.13,
  perFt: 0.7,
  minPlants: 4,
};
const STRIP = {
  maxLen: 30,
  max: 40,
  minGap: 0.45,
  between: 0.6,
  soilH: 0.04,
  maxW: 0.5,
  wShare: 0.6,
};
const BAGS = {
  perPlanting: 40,
  perRow: 16,
  dx: 0.5,
  dz: 0.55,
  from: -3.75,
  r: 0.17,
  h: 0.3,
  soilR: 0.16,
};
const GRID = { minInRow: 0.12, minRows: 0.15, shrink: 0.8 };
const TRELLIS_POST = { r: 0.015, h: 1.4, inset: 0.02 };

export interface Spot {
  x: number;
  z: number;
}

function unitGeometry(shape: ShapeKey): BufferGeometry {
  switch (shape) {
    case 'blob':
      return new IcosahedronGeometry(1, 1);
    case 'cone':
      return new ConeGeometry(1, 1, 6).translate(0, 0.5, 0);
    case 'cyl':
      return new CylinderGeometry(1, 1, 1, 8).translate(0, 0.5, 0);
    case 'ball':
      return new SphereGeometry(1, 10, 8);
    case 'box':
      return new BoxGeometry(1, 1, 1);
  }
}

/** A rectangle on the lot where plants stand: centre, yaw, size along its x and z, lift. */
interface Patch {
  x: number;
  z: number;
  yaw: number;
  len: number;
  wid: number;
  y: number;
}

/** How many plants across and along a patch at a crop's spacing, within a limit. */
export function gridOf(p: Planting, len: number, wid: number, limit: number): [number, number] {
  const along = Math.max(GRID.minInRow, p.crop.inRow[0] * IN_M);
  const across = Math.max(GRID.minRows, rowSpacing(p.crop) * IN_M);
  let n = Math.max(1, Math.floor(len / along));
  let m = Math.max(1, Math.floor(wid / across));
  while (n * m > limit) {
    if (n >= m) n = Math.max(1, Math.floor(n * GRID.shrink));
    else m = Math.max(1, Math.floor(m * GRID.shrink));
  }
  return [n, m];
}

const byZThenX = (a: Object3D, b: Object3D) =>
  a.position.z - b.position.z || a.position.x - b.position.x;

export class GardenGrow {
  readonly group = new Group();
  private readonly material = new MeshStandardMaterial({
    color: 0xffffff,
    roughness: 1,
    metalness: 0,
  });
  private readonly meshes = new Map<ShapeKey, InstancedMesh>();
  private readonly geometries = new Map<ShapeKey, BufferGeometry>();
  private hidden: Object3D[] = [];
  private pieces: Record<ShapeKey, { m: Matrix4; c: string }[]> = GardenGrow.empty();
  private draw: () => number = parkMiller(1);
  private readonly m = new Matrix4();
  private readonly q = new Quaternion();
  private readonly e = new Euler(0, 0, 0, 'YXZ');

  constructor(
    parent: Object3D,
    public ground: (x: number, z: number) => number,
  ) {
    this.group.name = 'garden-grow';
    parent.add(this.group);
  }

  private static empty(): Record<ShapeKey, { m: Matrix4; c: string }[]> {
    return { blob: [], cone: [], cyl: [], ball: [], box: [] };
  }

  /** Draws the plan on a day; answers the number of pieces. */
  show(
    plan: GardenPlan,
    day: number,
    beds: readonly Object3D[],
    rows: readonly Object3D[],
    rowSpot: Spot,
    bagSpot: Spot,
    maxLen = STRIP.maxLen,
  ): number {
    this.restore();
    this.pieces = GardenGrow.empty();
    this.draw = parkMiller(1);
    this.hide(beds, BED_PLANT_MATERIALS);
    this.hide(rows, ROW_PLANT_MATERIALS);
    this.layBeds(plan, day, [...beds].sort(byZThenX));
    const rowPlantings = plan.plantings.filter((p) => p.where === 'row');
    if (rows.length > 0) this.layRows(plan, day, rowPlantings, [...rows].sort(byZThenX));
    else this.layStrips(plan, day, rowPlantings, rowSpot, maxLen);
    this.layBags(plan, day, bagSpot);
    return this.commit();
  }

  /** Takes the display down and shows the beds' own plants again. */
  clear(): void {
    this.restore();
    this.pieces = GardenGrow.empty();
    this.commit();
  }

  dispose(): void {
    this.clear();
    for (const mesh of this.meshes.values()) mesh.dispose();
    for (const g of this.geometries.values()) g.dispose();
    this.material.dispose();
    this.group.removeFromParent();
  }

  /** The instanced mesh of a shape, for tests and the picture. */
  mesh(shape: ShapeKey): InstancedMesh | undefined {
    return this.meshes.get(shape);
  }

  private hide(objects: readonly Object3D[], names: ReadonlySet<string>): void {
    for (const obj of objects)
      obj.traverse((o) => {
        if (!(o instanceof Mesh) || !o.visible) return;
        const mats = Array.isArray(o.material) ? o.material : [o.material];
        const parentHit = o.parent instanceof Mesh && this.hidden.includes(o.parent);
        if (parentHit || mats.some((mat: { name: string }) => names.has(mat.name))) {
          o.visible = false;
          this.hidden.push(o);
        }
      });
  }

  private restore(): void {
    for (const o of this.hidden) o.visible = true;
    this.hidden = [];
  }

  private add(shape: ShapeKey, color: string, m: Matrix4): void {
    this.pieces[shape].push({ m: m.clone(), c: color });
  }

  /** A piece in a frame at (x, y, z) turned by `yaw`. */
  private place(x: number, y: number, z: number, yaw: number, p: Piece): void {
    this.e.set(0, yaw, 0);
    const frame = new Matrix4().makeRotationFromEuler(this.e).setPosition(x, y, z);
    this.e.set(p.tilt, p.yaw, 0);
    this.q.setFromEuler(this.e);
    this.m.compose(new Vector3(p.x, p.y, p.z), this.q, new Vector3(p.sx, p.sy, p.sz));
    this.add(p.shape, p.color, frame.multiply(this.m));
  }

  private plantsOn(plan: GardenPlan, p: Planting, day: number, patch: Patch, limit: number): void {
    const st = growthStage(p, day, plan.frost);
    if (!st || limit <= 0) return;
    const [n, m] = gridOf(p, patch.len, patch.wid, limit);
    const cos = Math.cos(patch.yaw);
    const sin = Math.sin(patch.yaw);
    for (let i = 0; i < n; i++)
      for (let j = 0; j < m; j++) {
        const lx = (i + 0.5) * (patch.len / n) - patch.len / 2;
        const lz = (j + 0.5) * (patch.wid / m) - patch.wid / 2;
        const x = patch.x + lx * cos + lz * sin;
        const z = patch.z - lx * sin + lz * cos;
        const y = this.ground(x, z) + patch.y;
        for (const piece of plantPieces(p.crop, st, this.draw))
          this.place(x, y, z, patch.yaw, piece);
      }
    if (p.crop.look === 'trellis')
      for (const end of [-1, 1]) {
        const lx = end * (patch.len / 2 - TRELLIS_POST.inset);
        const x = patch.x + lx * cos;
        const z = patch.z - lx * sin;
        this.place(x, this.ground(x, z) + patch.y, z, patch.yaw, {
          shape: 'cyl',
          x: 0,
          y: 0,
          z: 0,
          sx: TRELLIS_POST.r,
          sy: TRELLIS_POST.h,
          sz: TRELLIS_POST.r,
          yaw: 0,
          tilt: 0,
          color: STAKE,
        });
      }
  }

  private layBeds(plan: GardenPlan, day: number, beds: readonly Object3D[]): void {
    const slots: Patch[] = [];
    const v = new Vector3();
    for (const bed of beds) {
      bed.updateMatrixWorld(true);
      const yaw = bed.rotation.y;
      for (const sx of BED.slots) {
        v.set(sx, 0, 0).applyMatrix4(bed.matrixWorld);
        slots.push({ x: v.x, z: v.z, yaw, len: BED.w, wid: BED.d, y: BED.y });
      }
    }
    let next = 0;
    for (const p of plan.plantings) {
      if (p.where !== 'bed') continue;
      const want = Math.ceil(p.ft2 / BED.slotFt2);
      for (let k = 0; k < want && next < slots.length; k++) {
        const s = slots[next++];
        // The slot's long side runs across the bed: rows go that way.
        this.plantsOn(
          plan,
          p,
          day,
          { ...s, len: s.wid, wid: s.len, yaw: s.yaw + Math.PI / 2 },
          BED.perSlot,
        );
      }
    }
  }

  private soil(x: number, z: number, yaw: number, len: number, h: number, wid: number): void {
    this.place(x, this.ground(x, z) + h / 2, z, yaw, {
      shape: 'box',
      x: 0,
      y: 0,
      z: 0,
      sx: len,
      sy: h,
      sz: wid,
      yaw: 0,
      tilt: 0,
      color: SOIL,
    });
  }

  private layRows(
    plan: GardenPlan,
    day: number,
    plantings: readonly Planting[],
    rows: readonly Object3D[],
  ): void {
    const rowLen = ROW.ft * FT_TO_M;
    const v = new Vector3();
    let row = 0;
    let usedFt = 0;
    for (const r of rows) {
      r.updateMatrixWorld(true);
      if (!r.getObjectByName('detailed'))
        this.soil(r.position.x, r.position.z, r.rotation.y, rowLen, ROW.soilH, ROW.w);
    }
    for (const p of plantings) {
      let left = p.rowFt;
      while (left > 0 && row < rows.length) {
        const r = rows[row];
        const feet = Math.min(left, ROW.ft - usedFt);
        const mid = (usedFt + feet / 2) * FT_TO_M - rowLen / 2;
        v.set(mid, 0, 0).applyMatrix4(r.matrixWorld);
        const y = r.getObjectByName('detailed') ? ROW.detailedY : ROW.plantY;
        const limit = Math.max(ROW.minPlants, Math.round((ROW.perFt * 100 * feet) / 100));
        this.plantsOn(
          plan,
          p,
          day,
          { x: v.x, z: v.z, yaw: r.rotation.y, len: feet * FT_TO_M, wid: ROW.w, y },
          limit,
        );
        left -= feet;
        usedFt += feet;
        if (usedFt >= ROW.ft - 1e-6) {
          row++;
          usedFt = 0;
        }
      }
    }
  }

  private layStrips(
    plan: GardenPlan,
    day: number,
    plantings: readonly Planting[],
    spot: Spot,
    maxLen: number,
  ): void {
    const len = Math.min(maxLen, STRIP.maxLen);
    let z = spot.z;
    for (const p of plantings) {
      const gap = Math.max(STRIP.minGap, rowSpacing(p.crop) * IN_M);
      const wid = Math.min(STRIP.maxW, STRIP.wShare * rowSpacing(p.crop) * IN_M);
      const strips = Math.min(STRIP.max, Math.ceil((p.rowFt * FT_TO_M) / len));
      for (let i = 0; i < strips; i++) {
        this.soil(spot.x, z, 0, len, STRIP.soilH, wid);
        const feet = len / FT_TO_M;
        const limit = Math.max(ROW.minPlants, Math.round(ROW.perFt * feet));
        this.plantsOn(plan, p, day, { x: spot.x, z, yaw: 0, len, wid, y: STRIP.soilH }, limit);
        z += gap;
      }
      z += STRIP.between;
    }
  }

  private layBags(plan: GardenPlan, day: number, spot: Spot): void {
    let k = 0;
    for (const p of plan.plantings) {
      if (p.where !== 'bag') continue;
      const st = growthStage(p, day, plan.frost);
      const count = Math.min(BAGS.perPlanting, p.bags ?? 0);
      for (let i = 0; i < count; i++, k++) {
        const x = spot.x + BAGS.from + (k % BAGS.perRow) * BAGS.dx;
        const z = spot.z + Math.floor(k / BAGS.perRow) * BAGS.dz;
        const y = this.ground(x, z);
        const unit = (shape: ShapeKey, color: string, dy: number, r: number, h: number): Piece => ({
          shape,
          x: 0,
          y: dy,
          z: 0,
          sx: r,
          sy: h,
          sz: r,
          yaw: 0,
          tilt: 0,
          color,
        });
        this.place(x, y, z, 0, unit('cyl', BAG, 0, BAGS.r, BAGS.h));
        this.place(x, y, z, 0, unit('cyl', SOIL, BAGS.h, BAGS.soilR, 0.005));
        if (st)
          for (const piece of plantPieces(p.crop, st, this.draw))
            this.place(x, y + BAGS.h, z, 0, piece);
      }
    }
  }

  /** Writes the collected pieces into the instanced meshes; answers how many there are. */
  private commit(): number {
    const color = new Color();
    let total = 0;
    for (const shape of SHAPES) {
      const list = this.pieces[shape];
      total += list.length;
      let mesh = this.meshes.get(shape);
      if (!mesh || mesh.instanceMatrix.count < list.length) {
        mesh?.removeFromParent();
        mesh?.dispose();
        let geo = this.geometries.get(shape);
        if (!geo) {
          geo = unitGeometry(shape);
          this.geometries.set(shape, geo);
        }
        mesh = new InstancedMesh(geo, this.material, Math.max(16, list.length));
        mesh.name = `grow-${shape}`;
        mesh.castShadow = true;
        mesh.receiveShadow = true;
        mesh.frustumCulled = false;
        this.meshes.set(shape, mesh);
        this.group.add(mesh);
      }
      list.forEach((piece, i) => {
        mesh.setMatrixAt(i, piece.m);
        mesh.setColorAt(i, color.set(piece.c));
      });
      mesh.count = list.length;
      mesh.instanceMatrix.needsUpdate = true;
      if (mesh.instanceColor) mesh.instanceColor.needsUpdate = true;
    }
    return total;
  }
}
