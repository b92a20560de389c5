// Picking a graphics preset: the stored choice when it names one, else a guess from the GPU.
import { QUALITY_PRESETS, type QualityKey, type QualityPreset } from './quality-presets';

/** Software renderers and weak mobile or old integrated GPUs. */
const LOW_GPU =
  /swiftshader|llvmpipe|software|mali-g(31|51|52|57)|powervr|adreno.*(3|4|5)\d\d|intel.*(hd|uhd) graphics (4|5|6)\d\d|celeron|kompanio 5/;
/** Apple silicon (also WebKit's masked "Apple GPU") and discrete desktop GPUs. */
const HIGH_GPU = /apple m\d|apple gpu|nvidia|geforce|rtx|radeon|amd|arc/;

export function isQualityKey(key: unknown): key is QualityKey {
  return QUALITY_PRESETS.some((p) => p.key === key);
}

export function qualityPreset(key: QualityKey): QualityPreset {
  return QUALITY_PRESETS.find((p) => p.key === key) ?? QUALITY_PRESETS[0];
}

/** The preset a renderer name suggests. */
export function qualityForRenderer(name: string): QualityKey {
  const n = name.toLowerCase();
  if (LOW_GPU.test(n)) return 'low';
  if (HIGH_GPU.test(n)) return 'high';
  return 'medium';
}

/**
 * What a probe learns of the GPU: null when no WebGL 2 context can be made, else the renderer
 * name (the unmasked one when the debug extension is there).
 */
export type RendererProbe = () => string | null;

/** Makes a throwaway WebGL 2 context, reads the renderer name and releases the context. */
export function probeRenderer(): string | null {
  const canvas = document.createElement('canvas');
  const gl = canvas.getContext('webgl2');
  if (!gl) return null;
  try {
    const ext = gl.getExtension('WEBGL_debug_renderer_info');
    const name: unknown = gl.getParameter(ext ? ext.UNMASKED_RENDERER_WEBGL : gl.RENDERER);
    return typeof name === 'string' ? name : '';
  } finally {
    gl.getExtension('WEBGL_lose_context')?.loseContext();
  }
}

/**
 * The desktop shell's own name for the GL renderer the window draws with, when it hands one
 * over. WebKitGTK masks the WebGL renderer as "Apple GPU" whatever draws (Mesa's llvmpipe
 * included), so the page alone would take a software window for a fast GPU.
 */
export function shellRenderer(): string | null {
  if (typeof window === 'undefined') return null;
  const name = window.__TARNWICK__?.glRenderer;
  return typeof name === 'string' && name.trim() !== '' ? name : null;
}

/**
 * The preset the GPU suggests: "low" without WebGL 2, "medium" when probing fails. A renderer
 * name the shell hands over is believed before the page's (possibly masked) one.
 */
export function guessQuality(
  probe: RendererProbe = probeRenderer,
  handed: string | null = shellRenderer(),
): QualityKey {
  try {
    const name = probe();
    if (name === null) return 'low';
    return qualityForRenderer(handed ?? name);
  } catch {
    return 'medium';
  }
}

/** The stored preset when it names one, else the guess. */
export function pickQuality(stored: unknown, guess: () => QualityKey = guessQuality): QualityKey {
  return isQualityKey(stored) ? stored : guess();
}
