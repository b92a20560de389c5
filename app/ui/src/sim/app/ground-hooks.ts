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
import type { Object3D } from 'three';
import type { SimDeps } from './ports';

/** What the ground layer reads of the designer (named here, so the designer imports no circle). */
export interface GroundHooksApp {
  readonly world: GroundHost['world'];
  readonly opts: { county?: ReturnType<GroundHost['county']> };
  readonly state: DesignLayout;
  readonly catalog: { byId: ReadonlyMap<string, CatalogItem> };
  readonly objects: ReadonlyMap<string, Object3D>;
  readonly isDisposed: boolean;
  readonly time: { groundSpot: { lat: number; elev: number } | null; applySeason(): void };
  readonly doc: { renderMath(): unknown };
  sync(): void;
  groundCover(): { rebuildCover(): void } | undefined;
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
  app: GroundHooksApp,
  deps: SimDeps,
  sources: SourceFetch,
): GroundLayer {
  const tiles = terrariumTiles(sources, (b) =>
    deps.decodeImage ? deps.decodeImage(b) : decodeInPage(b),
  );
  const layer: GroundLayer = new GroundLayer(
    {
      world: app.world,
      county: () => app.opts.county,
      items: () => app.state.items,
      itemOf: (id) => app.catalog.byId.get(id),
      object: (uid) => app.objects.get(uid),
      log: (m, d) => deps.log(m, d),
      applied: () => {
        if (app.isDisposed) return;
        const info = layer.info;
        app.time.groundSpot =
          info && layer.terrain ? { lat: layer.terrain.lat, elev: info.elev } : null;
        app.time.applySeason();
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
  return layer;
}
