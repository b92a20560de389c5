// What the designer knows of the real ground under the lot, and the Ground card's facts from it.
import type { GroundFacts } from '../panels/math';
import type { Terrain, TerrainSource } from './terrain';

export const LIDAR_CREDIT =
  'Lot elevation: USGS 3D Elevation Program (3DEP), bare-earth lidar at 1 m where flown, about 10 m elsewhere (public domain)';
export const TILE_CREDIT =
  'Elevation: Terrain Tiles on AWS (Mapzen/Tilezen); 3DEP and SRTM data courtesy of the U.S. Geological Survey';
export const PLANTS_CREDIT =
  'USDA National Agriculture Imagery Program, via USGS The National Map (public domain)';

/** The ground facts the designer keeps (the move plan's location card reads them too). */
export interface TerrainInfo {
  /** "your land pin", or "near the middle of <county>". */
  where: string;
  pct: number;
  toward: string;
  drop: number;
  elev: number;
  src: TerrainSource;
  exact: boolean;
  /** Land-cover shares (per cent), once known. */
  trees?: number;
  green?: number;
}

/** Where the ground was read, in the card's words. */
export function whereText(exact: boolean, county: string | null | undefined): string {
  return exact ? 'your land pin' : `near the middle of ${county || 'the county'}`;
}

/** The facts of a terrain for a lot of half side `half`. */
export function terrainInfo(t: Terrain, half: number, where: string, exact: boolean): TerrainInfo {
  const fall = t.lotFall(half);
  return { where, ...fall, elev: t.elev0, src: t.source, exact };
}

/** The Ground card's facts. */
export function groundFacts(info: TerrainInfo): GroundFacts {
  const facts: GroundFacts = {
    pct: info.pct,
    where: info.where,
    elevationM: info.elev,
    direction: info.toward,
    dropM: info.drop,
    lotCredit: LIDAR_CREDIT,
    surroundCredit: TILE_CREDIT,
    lidar: info.src === '3dep',
  };
  if (info.trees !== undefined && info.green !== undefined) {
    facts.trees = info.trees;
    facts.green = info.green;
    facts.coverSource = PLANTS_CREDIT;
  }
  return facts;
}
