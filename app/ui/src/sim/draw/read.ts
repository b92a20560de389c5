// Stored drawings read back as builds: a drawing whose fields do not make a build is left out.
import { FENCE_KEYS, SURFACE_KEYS, WIDTH_KEYS } from './materials';
import type {
  Build,
  DripBuild,
  FenceBuild,
  FenceKey,
  Line,
  PathBuild,
  Pt,
  SurfaceKey,
  WidthKey,
} from './types';

const isPt = (v: unknown): v is Pt =>
  Array.isArray(v) && v.length === 2 && Number.isFinite(v[0]) && Number.isFinite(v[1]);
const isLine = (v: unknown): v is Line => Array.isArray(v) && v.every(isPt);
const isLines = (v: unknown): v is Line[] => Array.isArray(v) && v.every(isLine);
const isTexts = (v: unknown): v is string[] =>
  Array.isArray(v) && v.every((x) => typeof x === 'string');

/** A stored drawing as a build, or null when its fields do not make one. */
export function readBuild(d: { kind: string; [field: string]: unknown }): Build | null {
  if (typeof d.id !== 'string') return null;
  if (d.kind === 'path') {
    if (!SURFACE_KEYS.includes(d.type as SurfaceKey) || !WIDTH_KEYS.includes(d.width as WidthKey))
      return null;
    if (!isTexts(d.stops) || !isLines(d.lines)) return null;
    return d as unknown as PathBuild;
  }
  if (d.kind === 'fence') {
    if (!FENCE_KEYS.includes(d.type as FenceKey)) return null;
    if (!Array.isArray(d.pts) || !d.pts.every(isPt)) return null;
    return {
      ...(d as unknown as FenceBuild),
      gates: Number.isFinite(d.gates) ? (d.gates as number) : 0,
    };
  }
  if (d.kind === 'drip') {
    if (typeof d.source !== 'string' || !isTexts(d.beds) || !isLines(d.lines)) return null;
    return {
      ...(d as unknown as DripBuild),
      lift: Number.isFinite(d.lift) ? (d.lift as number) : 0,
    };
  }
  return null;
}
