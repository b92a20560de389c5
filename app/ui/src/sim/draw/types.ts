// The drawn builds kept in the design document: paths between things, fences of corner posts
// and drip lines from a rain tank to the beds. Points are [x, z] on the lot in metres.
export type Pt = [number, number];
export type Line = Pt[];

export type SurfaceKey = 'chips' | 'gravel' | 'pea' | 'stones' | 'dirt' | 'grass';
export type WidthKey = 'walk' | 'barrow' | 'cart' | 'wheelchair' | 'vehicle';
export type FenceKey = 'field' | 'garden';
export type PathStyle = 'grid' | 'natural';
export type PathNet = 'simple' | 'plentiful' | 'pair';

export interface PathBuild {
  kind: 'path';
  id: string;
  type: SurfaceKey;
  width: WidthKey;
  /** The uids of the things it links. */
  stops: string[];
  lines: Line[];
  /** Per line: whether its start and its end fade out. */
  soft?: [boolean, boolean][];
  style: PathStyle;
  /** Absent or "simple" for a network through tapped stops or all buildings. */
  net?: PathNet;
  /** A pair path: the bends the user drew. */
  sketch?: Line;
  /** Links the user took out, as pairs of uids. */
  cut?: [string, string][];
}

export interface FenceBuild {
  kind: 'fence';
  id: string;
  type: FenceKey;
  /** Corner posts. */
  pts: Pt[];
  /** How many gates are wanted, 0 to 6. */
  gates: number;
  /** The one fence Smart fill made. */
  auto?: boolean;
}

export interface DripBuild {
  kind: 'drip';
  id: string;
  /** The tank's uid. */
  source: string;
  beds: string[];
  lines: Line[];
  /** Tank stand height in ft, 0 to 12 in steps of 0.5. */
  lift: number;
}

export type Build = PathBuild | FenceBuild | DripBuild;

/** A build's id: "b", the time in base 36, a random number below 10000 in base 36. */
export function buildId(now: number, random: () => number): string {
  return `b${Math.floor(now).toString(36)}${Math.floor(random() * 10000).toString(36)}`;
}
