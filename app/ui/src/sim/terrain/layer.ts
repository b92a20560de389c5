// The designer's real ground: loading it for the county (each result applied only while its key
// is current), levelling pads under placed things, the heights things stand at, foundations and
// their shopping lines, and the Ground card's facts.
import type { Object3D } from 'three';
import { foundationMesh } from './found-mesh';
import type { Foundation, PlacedItem } from '../design/types';
import type { CatalogItem } from '../types';
import { isPerson } from '../solvane';
import type { GroundFacts } from '../panels/math';
import { findOpenSpot, loadTerrain, nearRadius, type TerrainSources } from './load';
import {
  CLEARANCE_M,
  foundExtra,
  foundJob,
  supports,
  type FoundJob,
  type Footprint,
} from './foundations';
import { groundFacts, terrainInfo, whereText, type TerrainInfo } from './info';
import { groundUnder } from './foundations';
import { footAt, type ModelBox } from './lot-push';
import { modelBase, modelBox } from './model-base';
import type { Pad, Terrain } from './terrain';
import type { GroundHintPaint } from '../world/world';
import type { RingPoint } from '../world/lot';
import { parcelRing, ringKey, type Parcel } from './parcel';
import { contourStepFor } from '../world/contours';
import type { TileReader } from './tiles';

export const GROUND_FAILED = '[sim] real ground unavailable; using the flat lot';
/** Pads reach this far beyond a thing's box. */
const PAD_GROW_M = 0.15;
const SKIRT_M = 0.8;
const SKIRT_MAX_M = 3;
/** The lot's relief is read on this many steps a side. */
const RELIEF_STEPS = 8;

/** What the ground layer reads of the world. */
export interface GroundWorld {
  readonly half: number;
  terrain?: unknown;
  setTerrain?(t: Terrain | null): void;
  setPads?(pads: readonly Pad[]): void;
  heightAt?(x: number, z: number): number;
  hintGround?(h: GroundHintPaint | null): void;
  /** The placed things' group: the foundations go beside it. */
  readonly items?: Object3D;
  /** The contour step in metres (0: off). */
  readonly contours?: number;
  setContours?(step: number): void;
}

/** Where and for what a ground load asks the place's public data; `current` while its key holds. */
export interface PlaceStep {
  lat: number;
  lon: number;
  /** The lot's half side and the near ring's radius (m). */
  half: number;
  near: number;
  terrain: Terrain | null;
  current(): boolean;
}

/**
 * The place's public data a ground load asks for, when registered: land cover once the terrain is
 * in; for an exact pin the neighbourhood, the recorded tree mix and what else the place gives
 * (with no terrain, after a failure, the neighbourhood alone); `clear` drops it all.
 */
export interface PlaceSteps {
  cover(step: PlaceStep): void;
  exact(step: PlaceStep): void;
  clear(): void;
}

/** What the ground layer reads of the designer. */
export interface GroundHost {
  readonly world: GroundWorld;
  county(): { lat: number | null; lng: number | null; name?: string | null } | null | undefined;
  items(): readonly PlacedItem[];
  itemOf(id: string): CatalogItem | undefined;
  log(message: string, detail?: unknown): void;
  /** The terrain is in (or gone): season, cover, math and the scene follow. */
  applied(): void;
  /** The pin the aerial photo was shown for, unless a review lot stands aside from it. */
  aerialPin?(): { lat: number; lon: number } | null;
  /** The move plan's land pin and parcel, when the page gives them. */
  landPlan?(): { pin: { lat: number; lon: number } | null; parcel?: Parcel | null } | null;
  /** The parcel's ring (world metres) changed: the lot follows it (null: the chosen square again). */
  parcelChanged?(ring: RingPoint[] | null): void;
}

/** Things that stand on a pad: everything but landscaping and people. */
export function padded(item: CatalogItem | undefined, id: string): boolean {
  return item?.category !== 'Landscape' && !isPerson(item?.builder ?? id);
}

/** A placed thing's foundation ("grade" unless it keeps another). */
export const foundOf = (p: PlacedItem): Foundation => p.found ?? 'grade';

export class GroundLayer {
  key = '';
  info: TerrainInfo | null = null;
  terrain: Terrain | null = null;
  private loading = 0;
  /** The one "foundations" mesh, and what it was built for. */
  private found: ReturnType<typeof foundationMesh> = null;
  private foundKey = '';
  private foundOn: Terrain | null = null;
  /** The parcel's ring in world metres, while the move plan's parcel is drawn round its pin. */
  ring: RingPoint[] | null = null;
  private ringId = '';
  /** The place-data steps of a load (none registered: skipped). */
  place: PlaceSteps | null = null;
  /** A reel capture's own place: its pin, or its own terrain (then no ground is loaded). */
  private capture: { pin: { lat: number; lon: number } | null; terrain: Terrain | null } | null =
    null;

  constructor(
    private readonly host: GroundHost,
    private readonly sources: (TerrainSources & { tiles: TileReader; on: boolean }) | null,
  ) {}

  /**
   * Loads the ground for the county's centre (an open spot near it) and the lot's size; a newer
   * key arriving meanwhile wins. Without a place the lot is flat; any failure leaves it flat.
   */
  async loadGround(): Promise<void> {
    this.syncParcel();
    if (this.capture?.terrain) return;
    const county = this.host.county();
    const capturePin = this.capture?.pin ?? null;
    const pin = capturePin ?? this.host.aerialPin?.() ?? this.host.landPlan?.()?.pin ?? null;
    const exact = pin !== null;
    // A capture's spot takes none of the exact place's neighbourhood, plants or scan.
    const placeExact = exact && capturePin === null;
    const lat = pin ? pin.lat : county?.lat;
    const lon = pin ? pin.lon : county?.lng;
    const w = this.host.world;
    if (typeof lat !== 'number' || typeof lon !== 'number') {
      this.key = '';
      this.place?.clear();
      this.drop();
      return;
    }
    const half = w.half;
    const key = `${lat.toFixed(5)},${lon.toFixed(5)}|${Math.round(half)}`;
    if (key === this.key) return;
    this.key = key;
    const ticket = ++this.loading;
    try {
      const src = this.sources;
      if (!src?.on) throw new Error('the elevation sources are off');
      // A county's centre may be a lake or a cliff: the lot goes to a gentle open spot near it.
      const spot = exact ? { lat, lon } : await findOpenSpot(lat, lon, src.tiles);
      if (ticket !== this.loading) return;
      const t = await loadTerrain(spot.lat, spot.lon, half, src);
      if (ticket !== this.loading) return;
      this.terrain = t;
      this.info = terrainInfo(t, half, whereText(exact, county?.name), exact);
      w.setTerrain?.(t);
      this.updatePads();
      this.host.applied();
      const step = this.placeStep(t.lat, t.lon, half, t, ticket);
      this.place?.cover(step);
      if (placeExact) this.place?.exact(step);
      else this.place?.clear();
    } catch (e) {
      if (ticket !== this.loading) return;
      this.host.log(GROUND_FAILED, e);
      this.drop();
      if (placeExact) this.place?.exact(this.placeStep(lat, lon, half, null, ticket));
      else this.place?.clear();
    }
  }

  /**
   * A reel capture's place: its pin (the ground is loaded there, as for an exact spot without the
   * neighbourhood), or its own terrain, drawn at once while no ground is loaded; null goes back to
   * the designer's own ground.
   */
  async setCapture(
    capture: { pin?: { lat: number; lon: number }; terrain?: Terrain } | null,
  ): Promise<void> {
    this.capture = capture ? { pin: capture.pin ?? null, terrain: capture.terrain ?? null } : null;
    this.key = '';
    const own = this.capture?.terrain;
    if (own) {
      this.loading++;
      this.terrain = own;
      this.info = null;
      this.place?.clear();
      this.host.world.setTerrain?.(own);
      this.updatePads();
      this.host.applied();
      return;
    }
    await this.loadGround();
  }

  private placeStep(
    lat: number,
    lon: number,
    half: number,
    terrain: Terrain | null,
    ticket: number,
  ): PlaceStep {
    return {
      lat,
      lon,
      half,
      near: nearRadius(half),
      terrain,
      current: () => ticket === this.loading && this.terrain === terrain,
    };
  }

  /**
   * The lot follows the move plan's parcel when it is drawn round the pin; true when the ring
   * changed (the designer then takes it).
   */
  syncParcel(): boolean {
    const plan = this.host.landPlan?.() ?? null;
    const ring = parcelRing(plan?.parcel, plan?.pin);
    const id = ringKey(ring);
    if (id === this.ringId) return false;
    this.ringId = id;
    this.ring = ring;
    this.host.parcelChanged?.(ring);
    return true;
  }

  /** Back to the flat lot. */
  private drop(): void {
    const had = this.terrain !== null || this.info !== null;
    this.terrain = null;
    this.info = null;
    this.host.world.setTerrain?.(null);
    if (had) this.host.applied();
  }

  /** The spread (m) of the natural ground over the lot, on 9 × 9 points; null without a terrain. */
  relief(): number | null {
    const t = this.terrain;
    if (!t) return null;
    const half = this.host.world.half;
    let lo = Infinity;
    let hi = -Infinity;
    for (let i = 0; i <= RELIEF_STEPS; i++)
      for (let j = 0; j <= RELIEF_STEPS; j++) {
        const y = t.natural(
          -half + (2 * half * i) / RELIEF_STEPS,
          -half + (2 * half * j) / RELIEF_STEPS,
        );
        lo = Math.min(lo, y);
        hi = Math.max(hi, y);
      }
    return hi - lo;
  }

  /** Contour lines, when shown, are stepped again for the ground now under the lot. */
  restepContours(): void {
    const w = this.host.world;
    if ((w.contours ?? 0) > 0) w.setContours?.(contourStepFor(this.relief()));
  }

  /** The Ground card's facts, with a terrain. */
  facts(): GroundFacts | null {
    return this.info ? groundFacts(this.info) : null;
  }

  /** The base rectangle (what it stands on) of a thing of catalog id `id` at its model's size. */
  private baseOf(id: string): ModelBox | null {
    const item = this.host.itemOf(id);
    return item ? modelBase(item) : null;
  }

  /** A placed thing's base rectangle on the lot; null for an unknown catalog id. */
  footOf(p: PlacedItem): Footprint | null {
    const base = this.baseOf(p.id);
    return base ? footAt(base, p.x, p.z, p.rot) : null;
  }

  /**
   * Where a thing of `id` with the model box `box` would rest at (x, z) turned `rotDeg`: flat
   * ground without a terrain; the natural ground for landscaping and people; the highest ground
   * under its base plus the clearance of a raised foundation; else its levelled pad's height.
   */
  restYFor(
    id: string,
    box: ModelBox | null,
    x: number,
    z: number,
    rotDeg: number,
    found: Foundation = 'grade',
  ): number {
    const t = this.terrain;
    if (!t) return 0;
    if (!box || !padded(this.host.itemOf(id), id)) return t.natural(x, z);
    const base = found !== 'grade' ? this.baseOf(id) : null;
    if (base) {
      const f = footAt(base, x, z, rotDeg);
      return groundUnder(f, (a, b) => t.natural(a, b)).highest + CLEARANCE_M[found];
    }
    const f = footAt(box, x, z, rotDeg);
    return t.restY(f.cx, f.cz, f.hw + PAD_GROW_M, f.hd + PAD_GROW_M, f.yaw);
  }

  /**
   * Pads under every padded thing on the ground without a raised foundation (the world levels
   * them), and the raised foundations drawn again.
   */
  updatePads(): void {
    this.rebuildFoundations();
    const t = this.terrain;
    if (!t) return;
    const pads: Pad[] = [];
    for (const p of this.host.items()) {
      const item = this.host.itemOf(p.id);
      if (p.mount || foundOf(p) !== 'grade' || !item || !padded(item, p.id)) continue;
      const f = footAt(modelBox(item), p.x, p.z, p.rot);
      const hw = f.hw + PAD_GROW_M;
      const hd = f.hd + PAD_GROW_M;
      const y = t.restY(f.cx, f.cz, hw, hd, f.yaw);
      const lean = 4 * Math.abs(t.natural(f.cx, f.cz) - y) + 20 * t.slope(f.cx, f.cz);
      pads.push({
        x: f.cx,
        z: f.cz,
        hw,
        hd,
        rot: f.yaw,
        y,
        skirt: SKIRT_M + Math.min(SKIRT_MAX_M, lean),
      });
    }
    this.host.world.setPads?.(pads);
  }

  /**
   * The unlevelled ground at (x, z) and its rise over run: what a thing put there would stand on
   * before its pad (0 and flat without a terrain). Placement checks read these.
   */
  natural(x: number, z: number): number {
    return this.terrain ? this.terrain.natural(x, z) : 0;
  }

  slopeAt(x: number, z: number): number {
    return this.terrain ? this.terrain.slope(x, z) : 0;
  }

  /** The ground height at (x, z): the world's (flat without a terrain). */
  groundY(x: number, z: number): number {
    return this.host.world.heightAt?.(x, z) ?? 0;
  }

  /** The height a placed thing stands at: its mount, its foundation's floor, or the ground. */
  baseY(p: PlacedItem): number {
    if (p.mount) return p.mount.y;
    if (!this.terrain) return 0;
    const kind = foundOf(p);
    if (kind !== 'grade') {
      const f = this.footOf(p);
      if (f)
        return groundUnder(f, (x, z) => this.terrain!.natural(x, z)).highest + CLEARANCE_M[kind];
    }
    if (!padded(this.host.itemOf(p.id), p.id)) return this.terrain.natural(p.x, p.z);
    return this.groundY(p.x, p.z);
  }

  /** The foundations to build: every thing on the ground with a raised foundation. */
  foundJobs(): FoundJob[] {
    const t = this.terrain;
    if (!t) return [];
    const jobs: FoundJob[] = [];
    for (const p of this.host.items()) {
      const kind = foundOf(p);
      if (kind === 'grade' || p.mount) continue;
      const f = this.footOf(p);
      if (f) jobs.push(foundJob(p.uid, kind, f, (x, z) => t.natural(x, z)));
    }
    return jobs;
  }

  /**
   * Draws every raised foundation as one mesh beside the placed things (none without a terrain);
   * unchanged jobs over the same terrain keep the mesh.
   */
  rebuildFoundations(): void {
    const t = this.terrain;
    const jobs = this.foundJobs();
    const key = jobs
      .map((j) => [j.uid, j.kind, ...[j.cx, j.cz, j.hw, j.hd, j.yaw].map((v) => v.toFixed(3))])
      .join(';');
    if (key === this.foundKey && t === this.foundOn) return;
    this.foundKey = key;
    this.foundOn = t;
    if (this.found) {
      this.found.removeFromParent();
      this.found.geometry.dispose();
      this.found.material.dispose();
    }
    this.found = t ? foundationMesh(jobs, (x, z) => t.natural(x, z)) : null;
    const parent = this.host.world.items?.parent ?? this.host.world.items;
    if (this.found) parent?.add(this.found);
  }

  /** The foundations' shopping lines (estimates). */
  foundExtras(): NonNullable<ReturnType<typeof foundExtra>>[] {
    const out: NonNullable<ReturnType<typeof foundExtra>>[] = [];
    for (const job of this.foundJobs()) {
      const p = this.host.items().find((x) => x.uid === job.uid);
      const name = (p && this.host.itemOf(p.id)?.name) ?? 'Thing';
      const line = foundExtra(job, name, supports(job).length);
      if (line) out.push(line);
    }
    return out;
  }
}
