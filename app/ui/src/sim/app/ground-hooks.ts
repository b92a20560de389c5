// The real ground of a designer: its outside sources (all off unless the developer setting turns
// one on) and the ground layer, told what changes once a terrain comes or goes.
import { readSources, SourceFetch } from '../geo/sources';
import { GroundLayer } from '../terrain/layer';
import { terrariumTiles } from '../terrain/tiles';
import { loadLidarGrid } from '../terrain/lidar';
import { decodeInPage } from '../terrain/decode-canvas';
import type { GroundHost } from '../terrain/layer';
import type { DesignLayout } from '../design/types';
import type { CatalogItem } from '../types';
import type { SimDeps } from './ports';
import type { RingPoint } from '../world/lot';
import { lotAcres, PARCEL_TIP } from '../terrain/parcel';
import { clampXZ, EDGE_M } from '../interact/lot';
import { PlaceData, type PlaceDataApp } from '../geodata/place-data';
import { AerialPhoto } from '../geodata/aerial-photo';
import { TextureLoader, type Texture } from 'three';

/** What the ground layer reads of the designer (named here, so the designer imports no circle). */
export interface GroundHooksApp {
  readonly world: GroundHost['world'] & {
    setAcres(acres: number): void;
    setParcelRing?(ring: RingPoint[] | null): void;
  };
  readonly opts: {
    county?: ReturnType<GroundHost['county']>;
    landPlan?: GroundHost['landPlan'];
  };
  readonly state: DesignLayout;
  readonly catalog: { byId: ReadonlyMap<string, CatalogItem> };
  readonly isDisposed: boolean;
  /** A review lot is shown (the aerial pin then stands aside). */
  readonly review: boolean;
  readonly aerial: AerialPhoto;
  readonly time: { groundSpot: { lat: number; elev: number } | null; applySeason(): void };
  readonly doc: { renderMath(): unknown };
  sync(): void;
  groundCover(): { rebuildCover(): void } | undefined;
  q<T extends HTMLElement = HTMLElement>(selector: string): T;
  frameLot(): void;
}

/**
 * The lot takes a parcel's ring (or, with null, the chosen square again): the lot line, the size
 * from the ring with the acres select disabled and saying why, every thing kept on the lot.
 */
export function followParcel(app: GroundHooksApp, ring: RingPoint[] | null): void {
  app.world.setParcelRing?.(ring);
  const select = app.q<HTMLSelectElement>('.sim-acres');
  select.disabled = ring !== null;
  select.title = ring ? PARCEL_TIP : '';
  app.world.setAcres(lotAcres(ring, app.state.acres));
  const limit = Math.max(0, app.world.half - EDGE_M);
  for (const p of app.state.items) {
    p.x = clampXZ(p.x, limit);
    p.z = clampXZ(p.z, limit);
  }
  app.sync();
  if (ring) app.frameLot();
}

/** The sources a designer may read, from the stored developer setting. */
export function sourcesOf(deps: SimDeps): SourceFetch {
  return new SourceFetch(readSources(deps.store), {
    fetch: deps.fetch ?? ((input, init) => fetch(input, init)),
    log: (m, d) => deps.log(m, d),
  });
}

/** The ground layer of a designer; a terrain coming or going reseats the season, scene, cover and math. */
export function groundLayerOf(
  app: GroundHooksApp & PlaceDataApp,
  deps: SimDeps,
  sources: SourceFetch,
): GroundLayer {
  const decode = (b: ArrayBuffer) => (deps.decodeImage ? deps.decodeImage(b) : decodeInPage(b));
  const tiles = terrariumTiles(sources, decode);
  const layer: GroundLayer = new GroundLayer(
    {
      world: app.world,
      county: () => app.opts.county,
      items: () => app.state.items,
      itemOf: (id) => app.catalog.byId.get(id),
      log: (m, d) => deps.log(m, d),
      landPlan: () => app.opts.landPlan?.() ?? null,
      aerialPin: () => (app.review ? null : app.aerial.pin),
      parcelChanged: (ring) => followParcel(app, ring),
      applied: () => {
        if (app.isDisposed) return;
        const info = layer.info;
        app.time.groundSpot =
          info && layer.terrain ? { lat: layer.terrain.lat, elev: info.elev } : null;
        app.time.applySeason();
        layer.restepContours();
        app.sync();
        app.groundCover()?.rebuildCover();
        app.doc.renderMath();
      },
    },
    {
      on: sources.on('elevationTiles'),
      tiles,
      lidar: (lat, lon, r, d) => loadLidarGrid(sources, lat, lon, r, d),
    },
  );
  layer.place = new PlaceData(app, {
    sources,
    decode,
    fetch: deps.fetch ?? ((input, init) => fetch(input, init)),
    store: deps.store,
    now: () => deps.now(),
    log: (m, d) => deps.log(m, d),
  });
  return layer;
}

/** What the aerial photo reads and sets of the designer. */
export interface AerialApp {
  readonly world: {
    readonly half: number;
    readonly renderer: {
      readonly domElement: unknown;
      capabilities?: { getMaxAnisotropy(): number };
    };
    setAerial?(texture: Texture | null, half?: number): void;
  };
}

/** The aerial photo of a designer, from the `aerialImage` source (cross-origin pictures). */
export function aerialOf(app: AerialApp, deps: SimDeps, sources: SourceFetch): AerialPhoto {
  const loader = new TextureLoader().setCrossOrigin('anonymous');
  return new AerialPhoto({
    base: () => sources.table.aerialImage?.[0] ?? null,
    loadTexture: (url) => (deps.loadTexture ? deps.loadTexture(url) : loader.loadAsync(url)),
    anisotropy: () => app.world.renderer.capabilities?.getMaxAnisotropy() ?? 1,
    half: () => app.world.half,
    setAerial: (t, half) => app.world.setAerial?.(t, half),
    log: (m, d) => deps.log(m, d),
  });
}

/** What a new lot size sets going: the ground for it and the photo's reach. */
export function lotChanged(app: { loadGround(): void; refreshAerial(): Promise<boolean> }) {
  return (): void => {
    app.loadGround();
    void app.refreshAerial();
  };
}
