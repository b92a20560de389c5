// How a configured build's 3D model is sized: each model is drawn at one reference size, and a
// configuration stretches it (box and area builds, along each axis) or scales it (round and tank
// builds) from there, within half to twice the drawn size.
import { DIM_KEYS, type BuildConfig, type ConfigurableBuild } from './engine';

/** The size, in feet, at which a build's model is drawn; other builds at their default size. */
export const MODEL_DIMS: Readonly<Record<string, Readonly<Record<string, number>>>> = {
  tinyhome: { l: 24, w: 8.5 },
  cabin: { l: 14, w: 12 },
  strawbale: { l: 14, w: 12 },
  greenhouse: { l: 19.7, w: 12.5 },
  deck: { l: 16, w: 12 },
  pergola: { l: 12, w: 12 },
  yurt: { d: 20 },
  dome: { d: 20 },
};
const MIN_SCALE = 0.5;
const MAX_SCALE = 2;

/** Kept within half to twice, to two decimals; 1 for anything not finite. */
export function clampScale(x: number): number {
  if (!Number.isFinite(x)) return 1;
  return Math.round(Math.min(MAX_SCALE, Math.max(MIN_SCALE, x)) * 100) / 100;
}

function referenceDims(build: ConfigurableBuild): Readonly<Record<string, number>> {
  if (Object.hasOwn(MODEL_DIMS, build.id)) return MODEL_DIMS[build.id];
  const dims: Record<string, number> = {};
  for (const k of DIM_KEYS) {
    const range = build.size[k];
    if (range) dims[k] = range[2];
  }
  return dims;
}

/**
 * 1, a uniform scale, or a stretch [x, z]. `longAlongX` says whether the model's footprint is at
 * least as long along x as along z, so the longer side of the size goes where the model's is.
 */
export function cfgScale(
  build: ConfigurableBuild,
  cfg: BuildConfig,
  longAlongX = true,
): number | [number, number] {
  if (build.id === 'vanbuild') return 1;
  const ref = referenceDims(build);
  switch (build.size.shape) {
    case 'box':
    case 'area': {
      const l0 = ref.l ?? 1;
      const w0 = ref.w ?? 1;
      const l = cfg.dims.l ?? l0;
      const w = cfg.dims.w ?? w0;
      const big = clampScale(Math.max(l, w) / Math.max(l0, w0));
      const small = clampScale(Math.min(l, w) / Math.min(l0, w0));
      if (big === 1 && small === 1) return 1;
      return longAlongX ? [big, small] : [small, big];
    }
    case 'round':
      return clampScale((cfg.dims.d ?? NaN) / (ref.d ?? NaN));
    case 'tank':
      return clampScale(Math.cbrt((cfg.dims.gal ?? NaN) / (build.size.gal?.[2] ?? NaN)));
    default:
      return 1;
  }
}
