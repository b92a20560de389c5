// Material patches for loaded models: a chain of shader patches per material (so the snow and the
// surface texture can both apply and programs are shared by key), the snow cover, and the grey
// detail textures (wood, metal, paint) applied from three directions in the model's coordinates.
import {
  DataTexture,
  LinearMipmapLinearFilter,
  RepeatWrapping,
  RGBAFormat,
  Vector2,
  type Material,
  type WebGLProgramParametersWithUniforms,
} from 'three';
import { SEASON_UNIFORMS } from './uniforms';

export interface MaterialPatch {
  key: string;
  apply: (shader: WebGLProgramParametersWithUniforms) => void;
}

const PATCHES = Symbol('patches');
type Patched = Material & { [PATCHES]?: MaterialPatch[] };

/** Adds a patch once per material; answers false when the material already has it. */
export function addMaterialPatch(material: Material, patch: MaterialPatch): boolean {
  const m = material as Patched;
  const list = (m[PATCHES] ??= []);
  if (list.some((p) => p.key === patch.key)) return false;
  list.push(patch);
  m.onBeforeCompile = (shader) => {
    for (const p of list) p.apply(shader);
  };
  m.customProgramCacheKey = () => list.map((p) => p.key).join('+');
  m.needsUpdate = true;
  return true;
}

/** The keys of the patches a material has. */
export function materialPatches(material: Material): string[] {
  return ((material as Patched)[PATCHES] ?? []).map((p) => p.key);
}

// ---- snow

export const SNOW_COLOR = 'vec3(0.92, 0.94, 0.97)';
/** The define that keeps a snowed material's faces bare (`showSnow`). */
const SNOW_OFF = 'SNOW_OFF';

const SNOW_PATCH: MaterialPatch = {
  key: 'snow',
  apply: (shader) => {
    shader.uniforms.uSnow = SEASON_UNIFORMS.uSnow;
    shader.vertexShader = shader.vertexShader
      .replace('#include <common>', '#include <common>\nvarying vec3 vSnowPos;')
      .replace(
        '#include <project_vertex>',
        `#include <project_vertex>
#ifdef USE_INSTANCING
vSnowPos = (modelMatrix * instanceMatrix * vec4(transformed, 1.0)).xyz;
#else
vSnowPos = (modelMatrix * vec4(transformed, 1.0)).xyz;
#endif`,
      );
    shader.fragmentShader = shader.fragmentShader
      .replace(
        '#include <common>',
        '#include <common>\nuniform float uSnow;\nvarying vec3 vSnowPos;',
      )
      .replace(
        '#include <color_fragment>',
        `#include <color_fragment>
#ifndef ${SNOW_OFF}
vec3 snowN = normalize(cross(dFdx(vSnowPos), dFdy(vSnowPos)));
diffuseColor.rgb = mix(diffuseColor.rgb, ${SNOW_COLOR}, uSnow * smoothstep(0.45, 0.8, abs(snowN.y)));
#endif`,
      );
  },
};

/** The snow patch: faces that point up or down whiten with the season's snow. Once per material. */
export function addSnow(material: Material): boolean {
  return addMaterialPatch(material, SNOW_PATCH);
}

/** Shows or hides the snow of a material with the snow patch (a define: the program is swapped). */
export function showSnow(material: Material, on: boolean): void {
  const m = material as Material & { defines?: Record<string, string> };
  if (on === !(m.defines && SNOW_OFF in m.defines)) return;
  const defines = { ...m.defines };
  if (on) delete defines[SNOW_OFF];
  else defines[SNOW_OFF] = '';
  m.defines = defines;
  m.needsUpdate = true;
}

// ---- surface textures

export type SurfaceKind = 'wood' | 'metal' | 'paint';

/** Material name (without a trailing "." or "_" and digits) to texture and scale (across, along). */
export const SURFACE_TEXTURES: Readonly<Record<string, [SurfaceKind, number, number]>> = {
  siding: ['wood', 1.6, 0.45],
  corner: ['wood', 1.6, 0.45],
  ceiling: ['wood', 1.6, 0.45],
  plank: ['wood', 1.2, 0.4],
  wood: ['wood', 1.2, 0.4],
  purlin: ['wood', 1.2, 0.4],
  floor1: ['wood', 1.2, 0.35],
  floor2: ['wood', 1.2, 0.35],
  floor3: ['wood', 1.2, 0.35],
  jamb: ['paint', 1.2, 0.4],
  baseboard: ['paint', 1.2, 0.4],
  trim: ['paint', 1.2, 0.4],
  fascia: ['paint', 1.2, 0.4],
  door: ['paint', 1, 0.4],
  roof: ['metal', 2, 0.5],
  metalclad: ['metal', 2, 0.5],
  galv: ['metal', 1, 0.5],
};

/** Wood on a nearly black or nearly grey colour reads as paint. */
const DARK_MAX = 0.03;
const GREY_SPREAD = 0.22;

/** The texture and scale a material of this name and colour gets, or undefined. */
export function surfaceFor(
  name: string,
  color: readonly [number, number, number],
): [SurfaceKind, number, number] | undefined {
  const base = name.replace(/[._]\d+$/, '');
  if (!Object.hasOwn(SURFACE_TEXTURES, base)) return undefined;
  const [kind, across, along] = SURFACE_TEXTURES[base];
  if (kind === 'wood') {
    const max = Math.max(...color);
    const min = Math.min(...color);
    if (max < DARK_MAX || (max - min) / max < GREY_SPREAD) return ['paint', across, along];
  }
  return [kind, across, along];
}

const TEX_SIZE = 512;
const GRID = 128;
const PARK_MILLER_M = 2147483647;
const PARK_MILLER_A = 16807;

/** A tileable value-noise field: a 128 x 128 grid from the Park-Miller generator. */
export function noiseField(seed: number): (x: number, y: number, px: number, py: number) => number {
  const grid = new Float32Array(GRID * GRID);
  let s = (seed * 9973 + 1) % PARK_MILLER_M;
  for (let i = 0; i < grid.length; i++) {
    s = (s * PARK_MILLER_A) % PARK_MILLER_M;
    grid[i] = s / PARK_MILLER_M;
  }
  const smooth = (t: number) => t * t * (3 - 2 * t);
  return (x, y, px, py) => {
    const i0 = Math.floor(x);
    const j0 = Math.floor(y);
    const fx = smooth(x - i0);
    const fy = smooth(y - j0);
    const wrap = (v: number, p: number) => ((v % p) + p) % p;
    const at = (i: number, j: number) => grid[wrap(j, py) * GRID + wrap(i, px)];
    const a = at(i0, j0) + (at(i0 + 1, j0) - at(i0, j0)) * fx;
    const b = at(i0, j0 + 1) + (at(i0 + 1, j0 + 1) - at(i0, j0 + 1)) * fx;
    return a + (b - a) * fy;
  };
}

/** The grey value of a texture kind at (u, v) in 0..1. */
export function surfaceValue(
  kind: SurfaceKind,
  u: number,
  v: number,
  fields: ReturnType<typeof noiseField>[],
): number {
  const [P, Q, R] = fields;
  if (kind === 'wood') {
    const g =
      0.5 +
      0.5 *
        Math.sin(
          2 * Math.PI * (10 * v + 2.2 * P(3 * u, 6 * v, 3, 6) + 0.6 * Q(8 * u, 2 * v, 8, 2)),
        );
    return 0.93 - 0.13 * g ** 3 + 0.07 * R(6 * u, 120 * v, 6, 120);
  }
  if (kind === 'metal')
    return 0.9 + 0.07 * P(2 * u, 96 * v, 2, 96) + 0.03 * Q(16 * u, 16 * v, 16, 16);
  return 0.985 + 0.015 * P(8 * u, 8 * v, 8, 8);
}

const textures = new Map<SurfaceKind, DataTexture>();

/** The shared 512 x 512 grey texture of a kind, made on first use. */
export function surfaceTexture(kind: SurfaceKind): DataTexture {
  const known = textures.get(kind);
  if (known) return known;
  const fields = [noiseField(3), noiseField(11), noiseField(29)];
  const data = new Uint8Array(TEX_SIZE * TEX_SIZE * 4);
  for (let y = 0; y < TEX_SIZE; y++) {
    for (let x = 0; x < TEX_SIZE; x++) {
      const g = Math.round(
        Math.min(1, Math.max(0, surfaceValue(kind, x / TEX_SIZE, y / TEX_SIZE, fields))) * 255,
      );
      const i = (y * TEX_SIZE + x) * 4;
      data[i] = data[i + 1] = data[i + 2] = g;
      data[i + 3] = 255;
    }
  }
  const tex = new DataTexture(data, TEX_SIZE, TEX_SIZE, RGBAFormat);
  tex.wrapS = tex.wrapT = RepeatWrapping;
  tex.minFilter = LinearMipmapLinearFilter;
  tex.generateMipmaps = true;
  tex.needsUpdate = true;
  textures.set(kind, tex);
  return tex;
}

/** Multiplies the surface texture in, blended from three directions by the normal. */
export function addSurfaceTexture(
  material: Material,
  kind: SurfaceKind,
  across: number,
  along: number,
): boolean {
  return addMaterialPatch(material, {
    key: `surface-${kind}`,
    apply: (shader) => {
      shader.uniforms.uSurfTex = { value: surfaceTexture(kind) };
      shader.uniforms.uSurfScale = { value: new Vector2(across, along) };
      shader.vertexShader = shader.vertexShader
        .replace(
          '#include <common>',
          '#include <common>\nvarying vec3 vTriPos;\nvarying vec3 vTriN;',
        )
        .replace(
          '#include <begin_vertex>',
          '#include <begin_vertex>\nvTriPos = position;\nvTriN = normal;',
        );
      shader.fragmentShader = shader.fragmentShader
        .replace(
          '#include <common>',
          '#include <common>\nuniform sampler2D uSurfTex;\nuniform vec2 uSurfScale;\nvarying vec3 vTriPos;\nvarying vec3 vTriN;',
        )
        .replace(
          '#include <color_fragment>',
          `#include <color_fragment>
vec3 triW = pow(abs(normalize(vTriN)), vec3(6.0));
triW /= max(triW.x + triW.y + triW.z, 1e-5);
vec2 triOff = vec2(0.0);
#ifdef USE_COLOR_ALPHA
triOff = vec2(vColor.a * 17.31, vColor.a * 17.31 * 0.37);
#endif
float triG = texture2D(uSurfTex, vTriPos.zy / uSurfScale + triOff).r * triW.x
  + texture2D(uSurfTex, vTriPos.xz / uSurfScale + triOff).r * triW.y
  + texture2D(uSurfTex, vTriPos.xy / uSurfScale + triOff).r * triW.z;
diffuseColor.rgb *= triG;`,
        );
    },
  });
}

/** Frees the surface textures. */
export function disposeSurfaceTextures(): void {
  for (const t of textures.values()) t.dispose();
  textures.clear();
}
