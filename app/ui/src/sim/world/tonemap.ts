// The designer's tone curve, put in three's custom tone-mapping hook: exposure, then a gentle
// per-channel roll-off x / (1 + 0.15 x) that keeps midtones near linear and bright sky from clipping.
import { ShaderChunk } from 'three';

/** Roll-off strength of the curve. */
export const TONE_ROLLOFF = 0.15;

const STOCK = 'vec3 CustomToneMapping( vec3 color ) { return color; }';
const OURS = `vec3 CustomToneMapping( vec3 color ) { color *= toneMappingExposure; return color / ( vec3( 1.0 ) + ${TONE_ROLLOFF.toFixed(2)} * color ); }`;

/** The curve on one channel value (as the shader computes it, for checks and CPU-side colours). */
export function toneMap(x: number, exposure = 1): number {
  const c = x * exposure;
  return c / (1 + TONE_ROLLOFF * c);
}

/** Puts the curve into three's shader chunks; later calls change nothing. */
export function installToneMap(): void {
  const chunk = ShaderChunk.tonemapping_pars_fragment;
  if (chunk.includes(OURS)) return;
  if (!chunk.includes(STOCK))
    throw new Error('three.js tone-mapping chunk has no custom tone-mapping hook to replace');
  ShaderChunk.tonemapping_pars_fragment = chunk.replace(STOCK, OURS);
}
