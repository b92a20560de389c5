// The place's public data as the designer uses it: the land cover under the lot once a terrain is
// in, and for an exact pin the neighbourhood and the tree genera recorded nearby, each applied
// only while its load is still current. Every source is off in this build: each step answers
// nothing and the lot keeps its landscape's own ground and plants.
import type { TextStore } from '../../lib/storage';
import type { SourceFetch } from '../geo/sources';
import type { DecodeImage } from '../terrain/tiles';
import type { PlaceStep, PlaceSteps } from '../terrain/layer';
import type { TerrainInfo } from '../terrain/info';
import type { RingPoint } from '../world/lot';
import type { LandData } from '../rules/land';
import { OSM_SOURCE } from '../rules/sources';
import { insidePolygon } from '../../lib/polygon';
import { landCoverLoader, type LandCover } from './aerial';
import { fetchNeighbourhood } from './neighbourhood-load';
import type { Neighbourhood } from './map-features';
import { loadTreeMix, type TreeMix } from './tree-mix';
import { photoPlantsLoader, type PhotoPlants } from './photo-plants';
import { NEIGHBOURHOOD_R_M } from './aerial-photo';
import { neighbourhoodBlock } from '../geo/neighbourhood';

/** The near land cover reaches this far inside the near ring, and at most this far past the lot. */
const COVER_INSIDE_NEAR_M = 10;
const COVER_BEYOND_LOT_M = 150;
/** The wide land cover: half side and cell (m). */
const WIDE_HALF_M = 2500;
const WIDE_CELL_M = 40;
/** The scan's box: the parcel's bounds (else the lot) grown by this much, within ±this (m). */
const SCAN_GROW_M = 25;
const SCAN_MAX_M = 200;

export type LoadState = 'loading' | 'ready' | 'failed';

export interface NeighbourhoodInfo {
  state: LoadState;
  buildings: number;
  roads: number;
  /** Distinct whole-metre positions of poles and towers. */
  poles: number;
  lines: number;
  other: number;
  county?: { label: string; url: string };
  /** The lidar scan's state, once a scan began. */
  trees?: ScanInfo;
}

/** What the location card shows of the lidar scan. */
export interface ScanInfo {
  state: 'loading' | 'ready' | 'none';
  project: string | null;
  year: number | null;
  /** Trees (not shrubs) measured. */
  n: number;
  /** The scan's credit, once a scan answered. */
  src: string | null;
}

/** A box in world metres: x0, x1, z0, z1. */
export type ScanBox = [number, number, number, number];

/**
 * Where an exact pin's measured plants go (the trees part, once it is up): the photo's plants
 * as the world's measured plants, then the lidar scan once the neighbourhood settled.
 */
export interface MeasuredSteps {
  /** The photo's plants (null: none) become the world's measured plants; a scan is dropped. */
  photoPlants(plants: PhotoPlants | null): void;
  /**
   * Reads the scan of the box round the pin; `current` while the load that asked holds. Settles
   * once the scan's state is known.
   */
  scan(
    lat: number,
    lon: number,
    box: ScanBox,
    blocked: (x: number, z: number) => boolean,
    buildings: readonly { ring: readonly (readonly [number, number])[] }[],
    current: () => boolean,
  ): Promise<void> | void;
  /** No exact pin: the measured plants and the scan go. */
  clear(): void;
  /** The scan's state, once one began. */
  info(): ScanInfo | null;
}

/** The scan's box: the parcel ring's bounds (else ±half) grown by 25 m, clamped to ±200 m. */
export function scanBox(
  ring: readonly (readonly [number, number])[] | null,
  half: number,
): ScanBox {
  const xs = ring?.length ? ring.map((p) => p[0]) : [-half, half];
  const zs = ring?.length ? ring.map((p) => p[1]) : [-half, half];
  const clamp = (v: number) => Math.max(-SCAN_MAX_M, Math.min(SCAN_MAX_M, v));
  return [
    clamp(Math.min(...xs) - SCAN_GROW_M),
    clamp(Math.max(...xs) + SCAN_GROW_M),
    clamp(Math.min(...zs) - SCAN_GROW_M),
    clamp(Math.max(...zs) + SCAN_GROW_M),
  ];
}

/** Whether a ring lies wholly inside a box. */
const ringInside = (ring: readonly (readonly [number, number])[], [x0, x1, z0, z1]: ScanBox) =>
  ring.every(([x, z]) => x >= x0 && x <= x1 && z >= z0 && z <= z1);

/** What the place data reads and sets of the designer. */
export interface PlaceDataApp {
  readonly world: {
    setLandCover?(grid: unknown, wide?: unknown): void;
    setContext?(context: unknown): void;
    setTreeMix?(mix: unknown): void;
    setPlants?(plants: unknown): void;
    /** The drawn ground, when a terrain is in: tinted from the land cover. */
    readonly ground?: { setCover?(grid: LandCover | null, wide: LandCover | null): void } | null;
  };
  readonly ground: { info: TerrainInfo | null; ring: RingPoint[] | null };
  readonly isDisposed: boolean;
  groundCover(): { rebuildCover(): void } | undefined;
  readonly doc: { renderMath(): unknown };
  requestRender(): void;
}

export interface PlaceDataDeps {
  sources: SourceFetch;
  decode: DecodeImage;
  fetch: typeof fetch;
  store: TextStore;
  now(): number;
  log(message: string, detail?: unknown): void;
}

export class PlaceData implements PlaceSteps {
  neighbourhood: Neighbourhood | null = null;
  private nKey = '';
  private nState: LoadState | null = null;
  private nTicket = 0;
  /** The neighbourhood load under way (or done) for the current key. */
  private nLoad: Promise<void> = Promise.resolve();
  treeMix: TreeMix | null = null;
  landcover: LandCover | null = null;
  /** Called when the neighbourhood changes (shade and sun go stale). */
  readonly onContext: (() => void)[] = [];
  /** Called when what `neighbourhoodInfo` answers changes (a load or scan starts or ends). */
  readonly onInfo: (() => void)[] = [];
  private readonly landCover: ReturnType<typeof landCoverLoader>;
  private readonly photoPlants: ReturnType<typeof photoPlantsLoader>;
  /** The trees part's side of an exact pin, once it registered. */
  measured: MeasuredSteps | null = null;

  constructor(
    private readonly app: PlaceDataApp,
    private readonly deps: PlaceDataDeps,
  ) {
    this.landCover = landCoverLoader(deps);
    this.photoPlants = photoPlantsLoader(deps);
  }

  /** Land cover near the lot and wide around it; applied when both arrive for a current load. */
  cover(step: PlaceStep): void {
    const nearHalf = Math.min(step.near - COVER_INSIDE_NEAR_M, step.half + COVER_BEYOND_LOT_M);
    void Promise.all([
      this.landCover(step.lat, step.lon, nearHalf),
      this.landCover(step.lat, step.lon, WIDE_HALF_M, WIDE_CELL_M),
    ]).then(([grid, wide]) => {
      if (!grid || !wide || !step.current() || this.app.isDisposed) return;
      this.landcover = grid;
      this.app.world.setLandCover?.(grid, wide);
      this.app.world.ground?.setCover?.(grid, wide);
      const info = this.app.ground.info;
      if (info) {
        info.trees = Math.round(grid.treeShare * 100);
        info.green = Math.round(grid.greenShare * 100);
      }
      this.app.groundCover()?.rebuildCover();
      this.app.doc.renderMath();
    });
  }

  /**
   * For an exact pin: the neighbourhood; with a terrain also the recorded tree mix, the plants in
   * the aerial photo and, once the neighbourhood settled, the lidar scan of the lot.
   */
  exact(step: PlaceStep): void {
    const settled = this.loadNeighbourhood(step.lat, step.lon);
    if (!step.terrain) return;
    const current = () => step.current() && !this.app.isDisposed;
    void loadTreeMix(step.lat, step.lon, this.deps).then((mix) => {
      if (!current()) return;
      this.treeMix = mix;
      this.app.world.setTreeMix?.(mix);
    });
    void this.photoPlants(step.lat, step.lon, NEIGHBOURHOOD_R_M).then((plants) => {
      if (current()) this.measured?.photoPlants(plants);
    });
    void settled.then(() => {
      if (current()) this.scan(step, current);
    });
  }

  /** The lidar scan of the box round the lot, with the neighbourhood's blocked cells and houses. */
  private scan(step: PlaceStep, current: () => boolean): void {
    const box = scanBox(this.app.ground.ring, step.half);
    const n = this.neighbourhood;
    const blocked = neighbourhoodBlock(n)?.blocked ?? (() => false);
    const buildings = (n?.buildings ?? []).filter((b) => ringInside(b.ring, box));
    const scanned = this.measured?.scan(step.lat, step.lon, box, blocked, buildings, current);
    this.infoChanged();
    void Promise.resolve(scanned).then(() => this.infoChanged());
  }

  private infoChanged(): void {
    for (const fn of this.onInfo) fn();
  }

  /** No exact pin: the neighbourhood, measured plants and tree mix go. */
  clear(): void {
    this.treeMix = null;
    this.app.world.setTreeMix?.(null);
    this.app.world.setPlants?.(null);
    this.measured?.clear();
    if (this.neighbourhood || this.nKey) {
      this.nKey = '';
      this.nState = null;
      this.nTicket++;
      this.setNeighbourhood(null);
    }
  }

  /**
   * Loads the neighbourhood round (lat, lon) unless the same place is loaded or loading (then
   * answers that load); settles once it is applied.
   */
  loadNeighbourhood(lat: number, lon: number): Promise<void> {
    const key = `${lat.toFixed(5)},${lon.toFixed(5)}`;
    if (key === this.nKey && this.nState !== 'failed') return this.nLoad;
    this.nKey = key;
    this.nState = 'loading';
    this.infoChanged();
    const ticket = ++this.nTicket;
    this.nLoad = fetchNeighbourhood(lat, lon, this.deps).then((n) => {
      if (ticket !== this.nTicket || this.app.isDisposed) return;
      this.nState = n ? 'ready' : 'failed';
      this.setNeighbourhood(n);
    });
    return this.nLoad;
  }

  private setNeighbourhood(n: Neighbourhood | null): void {
    this.neighbourhood = n;
    this.app.world.setContext?.(n);
    for (const fn of this.onContext) fn();
    this.app.groundCover()?.rebuildCover();
    this.app.requestRender();
    this.infoChanged();
  }

  /** What the location card shows of the neighbourhood, once a load began. */
  neighbourhoodInfo(): NeighbourhoodInfo | null {
    if (!this.nState) return null;
    const n = this.neighbourhood;
    const poleKinds = new Set(['pole', 'tower']);
    const poles = new Set(
      (n?.infra ?? [])
        .filter((i) => poleKinds.has(i.kind))
        .map((i) => `${Math.round(i.x)},${Math.round(i.z)}`),
    );
    const info: NeighbourhoodInfo = {
      state: this.nState,
      buildings: n?.buildings.length ?? 0,
      roads: n?.roads.length ?? 0,
      poles: poles.size,
      lines: n?.lines.length ?? 0,
      other: (n?.infra ?? []).filter((i) => !poleKinds.has(i.kind)).length,
    };
    if (n?.bsrc === 'county' && n.county) info.county = n.county;
    const trees = this.measured?.info();
    if (trees) info.trees = trees;
    return info;
  }

  /** The placement checks' land: the neighbourhood's buildings and the parcel's ring, when known. */
  landData(): LandData {
    const n = this.neighbourhood;
    const ring = this.app.ground.ring;
    return {
      buildings:
        n && n.buildings.length > 0
          ? {
              contains: (x, z) => n.buildings.some((b) => insidePolygon(b.ring, x, z)),
              fromCounty: n.bsrc === 'county',
              src: n.bsrc === 'county' && n.county ? n.county : OSM_SOURCE,
            }
          : null,
      parcel: ring ? { ring: ring.map(([x, z]) => ({ x, z })) } : null,
    };
  }
}
