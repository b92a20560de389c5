// The ground's shader: eleven layers painted over the lit colour of each fragment, in order:
// soft patches, the season (dry grass, snow), the lot's inside, the aerial photo, the plain
// look, pavement, the lot grid and pointer spot, the survey grid, contour lines, the lot line,
// and the footprint of what is being placed.
import {
  Color,
  Matrix3,
  Vector2,
  Vector3,
  Vector4,
  type MeshLambertMaterial,
  type Texture,
  type WebGLProgramParametersWithUniforms,
} from 'three';
import { seasonUniforms } from '../world/season';

export const PARCEL_POINTS = 48;
export const BLOCK_BOXES = 12;
export const BORDER_COLOR = '#C8553D';

/** The ground shader's values, with their start values. */
export function groundUniforms(half: number) {
  const season = seasonUniforms();
  return {
    uGrid: { value: 0.16 },
    uCursor: { value: new Vector3(0, 0, -1) },
    uHalf: { value: half },
    uFoot: { value: new Vector4(0, 0, 0, 0) },
    uFootRot: { value: 0 },
    uFootOn: { value: 0 },
    uFootOk: { value: 1 },
    uBlk: { value: Array.from({ length: BLOCK_BOXES }, () => new Vector4()) },
    uBlkRot: { value: new Array<number>(BLOCK_BOXES).fill(0) },
    uBlkN: { value: 0 },
    uAerial: { value: null as Texture | null },
    uAerialOn: { value: 0 },
    uAerialMat: { value: new Matrix3() },
    uBorder: { value: new Color(BORDER_COLOR) },
    uLine: { value: 1 },
    uContour: { value: 0 },
    uElev0: { value: 0 },
    uParcel: { value: Array.from({ length: PARCEL_POINTS }, () => new Vector2()) },
    uParcelN: { value: 0 },
    uParcelBox: { value: new Vector4() },
    uAerialH: { value: half },
    uPlain: { value: 0 },
    uWorldGrid: { value: 0 },
    uPave: { value: null as Texture | null },
    uPaveOn: { value: 0 },
    uPaveH: { value: 1 },
    uDry: season.uDry,
    uSnow: season.uSnow,
    uDryCol: season.uDryCol,
  };
}

export type GroundUniforms = ReturnType<typeof groundUniforms>;

const VERTEX_HEAD = /* glsl */ `
varying vec3 vGroundPos;`;

const VERTEX_BODY = /* glsl */ `
vGroundPos = (modelMatrix * vec4(transformed, 1.0)).xyz;`;

const FRAGMENT_HEAD = /* glsl */ `
varying vec3 vGroundPos;
uniform float uGrid;
uniform vec3 uCursor;
uniform float uHalf;
uniform vec4 uFoot;
uniform float uFootRot;
uniform float uFootOn;
uniform float uFootOk;
uniform vec4 uBlk[${BLOCK_BOXES}];
uniform float uBlkRot[${BLOCK_BOXES}];
uniform float uBlkN;
uniform sampler2D uAerial;
uniform float uAerialOn;
uniform mat3 uAerialMat;
uniform vec3 uBorder;
uniform float uLine;
uniform float uContour;
uniform float uElev0;
uniform vec2 uParcel[${PARCEL_POINTS}];
uniform float uParcelN;
uniform vec4 uParcelBox;
uniform float uAerialH;
uniform float uPlain;
uniform float uWorldGrid;
uniform sampler2D uPave;
uniform float uPaveOn;
uniform float uPaveH;
uniform float uDry;
uniform float uSnow;
uniform vec3 uDryCol;

float gHash(vec2 q) {
  q = fract(q * vec2(123.34, 456.21));
  q += dot(q, q + 45.32);
  return fract(q.x * q.y);
}
float gNoise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  float a = mix(gHash(i), gHash(i + vec2(1.0, 0.0)), u.x);
  float b = mix(gHash(i + vec2(0.0, 1.0)), gHash(i + vec2(1.0, 1.0)), u.x);
  return mix(a, b, u.y);
}
float gLum(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
/** Anti-aliased lines every s metres: 1 on a line, 0 between. */
float gLines(vec2 p, float s) {
  vec2 q = p / s;
  vec2 w = max(fwidth(q), vec2(1e-5));
  vec2 g = abs(fract(q - 0.5) - 0.5) / w;
  return 1.0 - min(min(g.x, g.y), 1.0);
}
/** Local coordinates of p in a box turned by r about its centre c. */
vec2 gLocal(vec2 p, vec2 c, float r) {
  vec2 d = p - c;
  float co = cos(r);
  float si = sin(r);
  return vec2(d.x * co - d.y * si, d.x * si + d.y * co);
}
/** Distance outside a turned box (negative inside). */
float gBox(vec2 p, vec4 b, float r) {
  vec2 q = abs(gLocal(p, b.xy, r)) - b.zw;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0);
}
bool gInParcel(vec2 p) {
  if (p.x < uParcelBox.x || p.y < uParcelBox.y || p.x > uParcelBox.z || p.y > uParcelBox.w) return false;
  bool inside = false;
  int n = int(uParcelN);
  for (int i = 0; i < ${PARCEL_POINTS}; i++) {
    if (i >= n) break;
    vec2 a = uParcel[i];
    vec2 b = uParcel[i + 1 < n ? i + 1 : 0];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}
float gParcelDist(vec2 p) {
  float d = 1e9;
  int n = int(uParcelN);
  for (int i = 0; i < ${PARCEL_POINTS}; i++) {
    if (i >= n) break;
    vec2 a = uParcel[i];
    vec2 b = uParcel[i + 1 < n ? i + 1 : 0];
    vec2 ab = b - a;
    float t = clamp(dot(p - a, ab) / max(dot(ab, ab), 1e-6), 0.0, 1.0);
    d = min(d, length(p - a - ab * t));
  }
  return d;
}`;

const FRAGMENT_BODY = /* glsl */ `
{
  vec3 col = outgoingLight;
  vec2 p = vGroundPos.xz;
  float dist = length(vGroundPos - cameraPosition);
  float c = max(abs(p.x), abs(p.y));
  // 1. soft patches
  float close = 1.0 - smoothstep(25.0, 140.0, dist);
  col *= 0.94 + 0.12 * gNoise(0.08 * p) + close * (0.07 * gNoise(1.3 * p) + 0.06 * gNoise(6.0 * p) - 0.065);
  // 2. season: dormant grass, then snow
  float greenish = clamp((col.g - max(col.r, col.b)) * 7.0, 0.0, 1.0);
  col = mix(col, uDryCol * (0.55 + 1.1 * gLum(col)), uDry * greenish * 0.8);
  float sn = smoothstep(0.0, 0.3, 1.25 * uSnow - 0.18 + 0.22 * gNoise(0.11 * p) + 0.08 * gNoise(0.9 * p));
  col = mix(col, vec3(0.9, 0.92, 0.96) * (0.97 + 0.04 * gNoise(2.0 * p)), sn);
  // 3. inside the lot
  bool parcel = uParcelN > 2.0;
  float inLot = (c <= uHalf && (!parcel || gInParcel(p))) ? 1.0 : 0.0;
  // 4. the aerial photo
  bool photo = uAerialOn > 0.5 && abs(p.x) < uAerialH && abs(p.y) < uAerialH;
  if (photo) {
    vec2 uv = vec2((p.x + uAerialH) / (2.0 * uAerialH), (uAerialH - p.y) / (2.0 * uAerialH));
    col = texture2D(uAerial, (uAerialMat * vec3(uv, 1.0)).xy).rgb;
  }
  // 5. the plain look
  bool plain = uPlain > 0.5;
  if (plain) {
    vec3 grey = uWorldGrid > 0.5 ? vec3(0.47, 0.475, 0.465) : vec3(0.60, 0.605, 0.59);
    col = mix(grey, vec3(gLum(col)), 0.18);
  }
  // 6. pavement
  if (!photo && uPaveOn > 0.5 && abs(p.x) < uPaveH && abs(p.y) < uPaveH) {
    float mask = texture2D(uPave, vec2((uPaveH - p.x) / (2.0 * uPaveH), (uPaveH - p.y) / (2.0 * uPaveH))).r;
    vec3 pc = plain ? vec3(0.47) : vec3(0.57, 0.565, 0.55) * (0.95 + 0.08 * gNoise(2.3 * p));
    col = mix(col, pc, smoothstep(0.25, 0.75, mask) * 0.9);
  }
  // 7. the lot grid and the pointer spot
  float fade = 1.0 - smoothstep(70.0, 260.0, dist);
  float l1 = gLines(p, 1.0);
  float l5 = gLines(p, 5.0);
  float spot = 0.0;
  if (uCursor.z > 0.0) spot = 1.0 - smoothstep(0.35 * uCursor.z, uCursor.z, length(p - uCursor.xy));
  float plainGrid = plain && inLot < 0.5 ? 0.35 * (0.3 * l1 + 0.8 * l5) * (1.0 - smoothstep(180.0, 420.0, dist)) : 0.0;
  float lotGrid = uGrid * (0.25 * l1 + 0.7 * l5) * (uContour > 0.0 ? 0.35 : 1.0) + spot * (0.55 * l1 + 0.85 * l5);
  float gridA = plainGrid + inLot * fade * lotGrid;
  col = mix(col, vec3(1.0, 0.985, 0.94), min(gridA, 0.7));
  // 8. the survey grid
  if (uWorldGrid > 0.5) {
    float strongest = 0.0;
    float steps[4] = float[4](10.0, 50.0, 250.0, 1000.0);
    float weights[4] = float[4](0.5, 0.8, 1.0, 1.0);
    for (int i = 0; i < 4; i++) {
      float s = steps[i];
      float fine = max(fwidth(p.x), fwidth(p.y)) / s;
      strongest = max(strongest, weights[i] * gLines(p, s) * (1.0 - smoothstep(0.06, 0.25, fine)));
    }
    col = mix(col, vec3(0.98, 0.98, 0.96), 0.65 * strongest);
  }
  // 9. contour lines near the lot
  if (uContour > 0.0) {
    float e = (vGroundPos.y + uElev0) / uContour;
    float thin = 1.0 - smoothstep(0.0, 1.5, abs(fract(e - 0.5) - 0.5) / max(fwidth(e), 1e-5));
    float e5 = e / 5.0;
    float bold = 1.0 - smoothstep(0.0, 2.4, abs(fract(e5 - 0.5) - 0.5) / max(fwidth(e5), 1e-5));
    float a = min(max(0.6 * thin, 0.9 * bold), 0.9);
    a *= (1.0 - smoothstep(uHalf + 10.0, uHalf + 90.0, c)) * (1.0 - smoothstep(150.0, 420.0, dist));
    col = mix(col, vec3(0.24, 0.15, 0.08), a);
  }
  // 10. the lot line
  float edge = parcel ? gParcelDist(p) : abs(c - uHalf);
  float reach = parcel ? 0.08 : 0.05;
  float soft = 1.5 * max(fwidth(edge), 1e-5);
  float onLine = 1.0 - smoothstep(reach, reach + soft, edge);
  col = mix(col, uBorder, 0.85 * uLine * fade * onLine);
  // 11. the footprint of what is being placed
  if (uFootOn > 0.5) {
    vec2 tile = floor(p) + 0.5;
    float inFoot = gBox(tile, uFoot, uFootRot) <= 0.32 ? 1.0 : 0.0;
    float blocked = 0.0;
    int n = int(uBlkN);
    for (int i = 0; i < ${BLOCK_BOXES}; i++) {
      if (i >= n) break;
      if (gBox(tile, uBlk[i], uBlkRot[i]) <= 0.36) blocked = 1.0;
    }
    vec3 tint = blocked > 0.5 ? vec3(0.80, 0.17, 0.10) : vec3(0.22, 0.62, 0.32);
    col = mix(col, tint, inFoot * (blocked > 0.5 ? 0.62 : 0.42));
    float out_ = abs(gBox(p, uFoot, uFootRot));
    float outline = out_ >= 0.02 && out_ <= 0.07 ? 1.0 : 0.0;
    vec3 ink = uFootOk > 0.5 ? vec3(0.12, 0.42, 0.22) : vec3(0.7, 0.14, 0.08);
    col = mix(col, ink, 0.8 * outline);
  }
  outgoingLight = col;
}`;

/** Installs the layers on a lit material and binds the uniforms. */
export function patchGround(mat: MeshLambertMaterial, u: GroundUniforms): void {
  mat.onBeforeCompile = (shader: WebGLProgramParametersWithUniforms) => {
    Object.assign(shader.uniforms, u);
    shader.vertexShader = shader.vertexShader
      .replace('#include <common>', `#include <common>${VERTEX_HEAD}`)
      .replace('#include <worldpos_vertex>', `#include <worldpos_vertex>${VERTEX_BODY}`);
    shader.fragmentShader = shader.fragmentShader
      .replace('#include <common>', `#include <common>${FRAGMENT_HEAD}`)
      .replace('#include <opaque_fragment>', `${FRAGMENT_BODY}\n#include <opaque_fragment>`);
  };
  mat.customProgramCacheKey = () => 'ground-layers';
}
