// The real ground drawn: a near mesh under and around the lot, a ring mesh out to 29 km, and a
// sea disc where the land reaches down to sea level, all painted by one layered shader.
import {
  BufferGeometry,
  CircleGeometry,
  Color,
  Float32BufferAttribute,
  Group,
  Mesh,
  MeshLambertMaterial,
  MeshPhongMaterial,
  type Texture,
} from 'three';
import type { RingPoint } from '../world/lot';
import type { Biome } from '../world/biomes';
import type { GroundBuilt, GroundHintPaint, LawnPaint } from '../world/world';
import {
  colorAt,
  paletteOf,
  SEA_COLOR,
  type GroundCoverTint,
  type GroundPalette,
} from './ground-paint';
import type { LandCover } from '../geodata/aerial';
import { groundUniforms, patchGround, PARCEL_POINTS, type GroundUniforms } from './ground-shader';
import { padDistance, type Pad, type Terrain } from './terrain';

/** The near mesh ends this far inside the near grid, and this far beyond the lot. */
const NEAR_INSIDE_M = 30;
const NEAR_BEYOND_LOT_M = 70;
const FAR_END_M = 29000;
const RING_POINTS = 256;
const RING_MIN_STEP_M = 2.5;
const RING_GROWTH = 0.05;
/** The innermost far ring sits this much lower, under the near mesh's edge. */
const FAR_TUCK_M = 0.04;
const SEA_RADIUS_M = 30000;
const SEA_SEGMENTS = 96;
const SEA_LIFT_M = 0.3;
/** Land whose lowest far height (every seventh sample) is this high or lower meets the sea. */
const SEA_REACH_M = 1.5;
const SEA_SAMPLE_EVERY = 7;
/** A near vertex this close to a pad's rectangle is coloured as the pad. */
const ON_PAD_M = 0.35;
/** The lot grid shows this strong while a thing is placed or carried. */
const HINT_GRID = 0.3;

/** The parcel ring as the shader takes it: at most 48 points, every ceil(n / 48)-th. */
export function shaderRing(ring: readonly RingPoint[] | null): RingPoint[] {
  if (!ring || ring.length < 3) return [];
  const every = Math.ceil(ring.length / PARCEL_POINTS);
  return ring.filter((_, i) => i % every === 0);
}

/** The key that tells one set of pads from another. */
export function padsKey(pads: readonly Pad[]): string {
  return pads
    .map((p) =>
      [p.x, p.z, p.hw, p.hd]
        .map((v) => v.toFixed(2))
        .concat([p.rot, p.y].map((v) => v.toFixed(3)))
        .join(','),
    )
    .join(';');
}

export class Ground implements GroundBuilt {
  readonly group = new Group();
  readonly uniforms: GroundUniforms;
  private readonly pal: GroundPalette;
  private readonly material: MeshLambertMaterial;
  private near: Mesh<BufferGeometry, MeshLambertMaterial> | null = null;
  private far: Mesh<BufferGeometry, MeshLambertMaterial> | null = null;
  /** The land cover tinting the vertex colours, once set. */
  private cover: GroundCoverTint | undefined;
  private nearStep = 1;
  private nearSide = 0;
  private nearExtent = 0;
  private padKey = '';
  private gridStrength = 0.16;
  private hinting = false;
  private readonly colour = new Color();

  constructor(
    readonly terrain: Terrain,
    biome: Biome,
    readonly half: number,
    density: number,
  ) {
    this.group.name = 'ground';
    this.pal = paletteOf(biome);
    this.uniforms = groundUniforms(half);
    this.material = new MeshLambertMaterial({ vertexColors: true });
    patchGround(this.material, this.uniforms);
    this.padKey = padsKey(terrain.pads);
    this.buildNear(density);
    this.buildFar();
    this.buildSea(biome);
  }

  private vertexColour(x: number, z: number, y: number): Color {
    const t = this.terrain;
    const onPad = t.pads.some((p) => padDistance(p, x, z) <= ON_PAD_M);
    const slope = t.slope(x, z);
    return colorAt(this.colour, this.pal, this.half, t.elev0, x, z, y, slope, onPad, this.cover);
  }

  /** A far vertex's colour (never on a pad). */
  private farColour(x: number, z: number, y: number): Color {
    const t = this.terrain;
    return colorAt(
      this.colour,
      this.pal,
      this.half,
      t.elev0,
      x,
      z,
      y,
      t.slope(x, z),
      false,
      this.cover,
    );
  }

  /**
   * Tints the ground from the land cover: the fine grid near the lot, the wide one around it
   * (both null: the landscape's own colours again). Every vertex colour is worked out anew.
   */
  setCover(grid: LandCover | null, wide: LandCover | null = null): void {
    this.cover = grid || wide ? { fine: grid, wide } : undefined;
    const paint = (
      mesh: Mesh<BufferGeometry> | null,
      colour: (x: number, z: number, y: number) => Color,
    ) => {
      if (!mesh) return;
      const pos = mesh.geometry.getAttribute('position');
      const col = mesh.geometry.getAttribute('color');
      for (let k = 0; k < pos.count; k++) {
        const c = colour(pos.getX(k), pos.getZ(k), pos.getY(k));
        col.setXYZ(k, c.r, c.g, c.b);
      }
      col.needsUpdate = true;
    };
    paint(this.near, (x, z, y) => this.vertexColour(x, z, y));
    paint(this.far, (x, z, y) => this.farColour(x, z, y));
  }

  private buildNear(density: number): void {
    const t = this.terrain;
    const a = Math.min(t.near.half - NEAR_INSIDE_M, this.half + NEAR_BEYOND_LOT_M);
    const r = (this.half > 60 ? 1.6 : 1.1) / Math.max(0.5, density);
    const n = Math.ceil((2 * a) / r) + 1;
    const step = (2 * a) / (n - 1);
    this.nearStep = step;
    this.nearSide = n;
    this.nearExtent = a;
    const pos = new Float32Array(n * n * 3);
    const col = new Float32Array(n * n * 3);
    for (let i = 0; i < n; i++)
      for (let j = 0; j < n; j++) {
        const k = (i * n + j) * 3;
        const x = -a + j * step;
        const z = -a + i * step;
        const y = t.heightAt(x, z);
        pos[k] = x;
        pos[k + 1] = y;
        pos[k + 2] = z;
        this.vertexColour(x, z, y).toArray(col, k);
      }
    const index: number[] = [];
    for (let i = 0; i < n - 1; i++)
      for (let j = 0; j < n - 1; j++) {
        const cx = -a + (j + 0.5) * step;
        const cz = -a + (i + 0.5) * step;
        if (cx * cx + cz * cz > a * a) continue;
        const k = i * n + j;
        index.push(k, k + n, k + 1, k + 1, k + n, k + n + 1);
      }
    this.near = this.addMesh('ground-near', pos, col, index);
  }

  /** A vertex-coloured ground mesh of the shared material, added to the group. */
  private addMesh(
    name: string,
    pos: ArrayLike<number>,
    col: ArrayLike<number>,
    index: number[],
  ): Mesh<BufferGeometry, MeshLambertMaterial> {
    const geo = new BufferGeometry();
    geo.setAttribute('position', new Float32BufferAttribute(pos, 3));
    geo.setAttribute('color', new Float32BufferAttribute(col, 3));
    geo.setIndex(index);
    geo.computeVertexNormals();
    const mesh = new Mesh(geo, this.material);
    mesh.name = name;
    mesh.receiveShadow = true;
    this.group.add(mesh);
    return mesh;
  }

  private buildFar(): void {
    const t = this.terrain;
    const radii: number[] = [];
    for (let r = this.nearExtent - this.nearStep / 2; r < FAR_END_M;) {
      radii.push(r);
      r += Math.max(RING_MIN_STEP_M, RING_GROWTH * r);
    }
    radii.push(FAR_END_M);
    const pos: number[] = [];
    const col: number[] = [];
    radii.forEach((r, ring) => {
      const offset = ring % 2 === 1 ? 0.5 : 0;
      for (let k = 0; k < RING_POINTS; k++) {
        const a = ((k + offset) / RING_POINTS) * Math.PI * 2;
        const x = r * Math.cos(a);
        const z = r * Math.sin(a);
        const y = t.natural(x, z) - (ring === 0 ? FAR_TUCK_M : 0);
        pos.push(x, y, z);
        const c = this.farColour(x, z, y);
        col.push(c.r, c.g, c.b);
      }
    });
    const index: number[] = [];
    for (let ring = 0; ring < radii.length - 1; ring++) {
      const a0 = ring * RING_POINTS;
      const b0 = (ring + 1) * RING_POINTS;
      for (let k = 0; k < RING_POINTS; k++) {
        const k1 = (k + 1) % RING_POINTS;
        index.push(a0 + k, b0 + k, a0 + k1, a0 + k1, b0 + k, b0 + k1);
      }
    }
    this.far = this.addMesh('ground-far', pos, col, index);
  }

  private buildSea(biome: Biome): void {
    const far = this.terrain.far.h;
    let lowest = Infinity;
    for (let k = 0; k < far.length; k += SEA_SAMPLE_EVERY) lowest = Math.min(lowest, far[k]);
    // The far heights are real elevations: a valley below a mountain lot is not the sea.
    if (!(lowest <= SEA_REACH_M)) return;
    const geo = new CircleGeometry(SEA_RADIUS_M, SEA_SEGMENTS);
    geo.rotateX(-Math.PI / 2);
    const mesh = new Mesh(
      geo,
      new MeshPhongMaterial({ color: biome.water?.color ?? SEA_COLOR, shininess: 60 }),
    );
    mesh.name = 'sea';
    mesh.position.y = this.terrain.sea + SEA_LIFT_M;
    this.group.add(mesh);
  }

  /** Feeds the shader the look, photo, grids, contours and pavement. */
  paint(p: LawnPaint): void {
    const u = this.uniforms;
    setTexture(u.uAerial, u.uAerialOn, p.aerial);
    if (p.aerial) {
      p.aerial.updateMatrix();
      u.uAerialMat.value.copy(p.aerial.matrix);
    }
    u.uAerialH.value = p.aerialHalf;
    u.uPlain.value = p.plain ? 1 : 0;
    u.uWorldGrid.value = p.worldGrid ? 1 : 0;
    u.uContour.value = p.contour;
    u.uElev0.value = p.contourRef;
    this.gridStrength = p.gridStrength;
    u.uGrid.value = this.hinting && p.gridStrength > 0 ? HINT_GRID : p.gridStrength;
    u.uLine.value = p.lotLine;
    setTexture(u.uPave, u.uPaveOn, p.pave);
    u.uPaveH.value = p.paveHalf;
  }

  /** Marks the pointer spot, the footprint and the things in the way (null: none, grid back). */
  hint(h: GroundHintPaint | null): void {
    const u = this.uniforms;
    this.hinting = h !== null;
    u.uGrid.value = h && this.gridStrength > 0 ? HINT_GRID : this.gridStrength;
    u.uFootOn.value = h ? 1 : 0;
    u.uCursor.value.set(h?.spot.x ?? 0, h?.spot.z ?? 0, h ? h.spot.r : -1);
    u.uBlkN.value = 0;
    if (!h) return;
    u.uFoot.value.set(h.foot.cx, h.foot.cz, h.foot.hw, h.foot.hd);
    u.uFootRot.value = h.foot.yaw;
    u.uFootOk.value = h.ok ? 1 : 0;
    const blocks = h.blocks.slice(0, u.uBlk.value.length);
    blocks.forEach((b, i) => {
      u.uBlk.value[i].set(b.cx, b.cz, b.hw, b.hd);
      u.uBlkRot.value[i] = b.yaw;
    });
    u.uBlkN.value = blocks.length;
  }

  /** The parcel outline for the shader (fewer than 3 points clear it). */
  setParcel(ring: readonly RingPoint[] | null): void {
    const pts = shaderRing(ring);
    const u = this.uniforms;
    u.uParcelN.value = pts.length;
    if (pts.length === 0) return;
    let [x0, z0, x1, z1] = [Infinity, Infinity, -Infinity, -Infinity];
    pts.forEach(([x, z], i) => {
      u.uParcel.value[i].set(x, z);
      x0 = Math.min(x0, x);
      z0 = Math.min(z0, z);
      x1 = Math.max(x1, x);
      z1 = Math.max(z1, z);
    });
    u.uParcelBox.value.set(x0, z0, x1, z1);
  }

  /**
   * Levels the ground under new pads: the terrain takes them, and the near vertices within reach
   * of an old or a new pad get their height and colour again. False when the pads are the same.
   */
  setPads(pads: readonly Pad[]): boolean {
    const key = padsKey(pads);
    if (key === this.padKey) return false;
    const t = this.terrain;
    const touched = [...t.pads, ...pads];
    t.pads = [...pads];
    this.padKey = key;
    const mesh = this.near;
    if (!mesh) return true;
    const pos = mesh.geometry.getAttribute('position');
    const col = mesh.geometry.getAttribute('color');
    const n = this.nearSide;
    const a = this.nearExtent;
    const step = this.nearStep;
    for (const p of touched) {
      const reach = Math.hypot(p.hw, p.hd) + p.skirt + 0.5;
      const j0 = Math.max(0, Math.floor((p.x - reach + a) / step));
      const j1 = Math.min(n - 1, Math.ceil((p.x + reach + a) / step));
      const i0 = Math.max(0, Math.floor((p.z - reach + a) / step));
      const i1 = Math.min(n - 1, Math.ceil((p.z + reach + a) / step));
      for (let i = i0; i <= i1; i++)
        for (let j = j0; j <= j1; j++) {
          const k = i * n + j;
          const x = pos.getX(k);
          const z = pos.getZ(k);
          const y = t.heightAt(x, z);
          pos.setY(k, y);
          const c = this.vertexColour(x, z, y);
          col.setXYZ(k, c.r, c.g, c.b);
        }
    }
    pos.needsUpdate = true;
    col.needsUpdate = true;
    mesh.geometry.computeVertexNormals();
    return true;
  }

  dispose(): void {
    this.group.traverse((o) => {
      const m = o as Partial<Mesh>;
      m.geometry?.dispose();
      if (m.material && m.material !== this.material) (m.material as MeshPhongMaterial).dispose();
    });
    this.material.dispose();
    this.group.removeFromParent();
  }
}

function setTexture(
  slot: { value: Texture | null },
  on: { value: number },
  texture: Texture | null,
): void {
  slot.value = texture;
  on.value = texture ? 1 : 0;
}
