// The sky dome: a sphere seen from inside, shaded per view direction with the sky colours, the
// sun and its glow, the moon, the stars and at night a Milky Way band. For the cheapest preset
// the sun goes on a cap of its own around its direction, and the rest of the dome by day is its
// gradient shaded per vertex: a pixel there only takes its colour.
import {
  BackSide,
  LatheGeometry,
  LessEqualDepth,
  Mesh,
  ShaderMaterial,
  SphereGeometry,
  Vector2,
  Vector3,
  type Material,
} from 'three';

const RADIUS = 4000;
/**
 * Drawn after the other opaque things, on the far plane with a less-or-equal depth test: the
 * sky's shading then runs only where sky shows (the lot and scenery would hide most of it). The
 * sun's cap comes after the dome and draws over it.
 */
const RENDER_ORDER = 10;
const SUN_CAP_ORDER = 11;
/**
 * The dome's rings above the horizon sit at equal steps of the gradient's own measure
 * (sin(elevation)^0.55, see skyGradient), dense near the horizon where it is steep: shaded per
 * vertex and interpolated it then stays within about two colour steps of the per-pixel gradient.
 * One ring lies on the horizon, where the gradient has its kink; below it the colour is even.
 */
const GRADIENT_POWER = 0.55;
const RINGS_ABOVE = 20;
const ELEVATIONS_BELOW_DEG = [-90, -45, -15];
const SEGMENTS = 32;
/** The sun's terms vanish outside the cone cos(angle) > 0.8 (see SUN_CONE below); 2° to spare. */
const SUN_CAP_ANGLE = Math.acos(0.8) + (2 * Math.PI) / 180;
const SUN_CAP_SEGMENTS = 24;
const SUN_CAP_RINGS = 4;
const UP = new Vector3(0, 1, 0);

/** Shared by both stages: the plain day dome is the sun-less one by day. */
const COMMON = /* glsl */ `
#if defined(SKY_SUNLESS) && !defined(SKY_NIGHT)
#define SKY_PLAIN
#endif
uniform vec3 skyTop;
uniform vec3 skyHor;

vec3 skyGradient(vec3 d) {
  return mix(skyHor, skyTop, pow(max(d.y, 0.0), ${GRADIENT_POWER.toFixed(2)}));
}
`;

const VERTEX = /* glsl */ `${COMMON}
varying vec3 vWorld;
#ifdef SKY_PLAIN
/** The gradient, tone mapped and encoded for the canvas. */
varying vec3 vSky;
#include <tonemapping_pars_fragment>
#include <colorspace_pars_fragment>
#endif
void main() {
  vec4 world = modelMatrix * vec4(position, 1.0);
  vWorld = world.xyz;
  gl_Position = projectionMatrix * viewMatrix * world;
  gl_Position.z = gl_Position.w; // on the far plane, never clipped by it
#ifdef SKY_PLAIN
  // The world draws the dome straight to its canvas, with its own tone curve and sRGB output.
  vec3 col = skyGradient(normalize(world.xyz - cameraPosition));
  vSky = sRGBTransferOETF(vec4(CustomToneMapping(col), 1.0)).rgb;
#endif
}`;

const FRAGMENT = /* glsl */ `${COMMON}
uniform vec3 lightCol;
uniform vec3 sunDir;
uniform vec3 moonDir;
uniform float sunI;
uniform float night;
varying vec3 vWorld;
#ifdef SKY_PLAIN
varying vec3 vSky;
#endif

// 0.18 × 0.8^24 × 1.3 < 0.0012 and 0.08 × 0.97^300 < 1e-5.
#define SUN_CONE 0.8
#define MOON_CONE 0.97

float hash(vec3 p) {
  p = fract(p * 0.3183099 + vec3(0.1, 0.2, 0.3));
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

float vnoise(vec3 p) {
  vec3 i = floor(p);
  vec3 f = fract(p);
  vec3 w = f * f * (3.0 - 2.0 * f);
  float x00 = mix(hash(i), hash(i + vec3(1, 0, 0)), w.x);
  float x10 = mix(hash(i + vec3(0, 1, 0)), hash(i + vec3(1, 1, 0)), w.x);
  float x01 = mix(hash(i + vec3(0, 0, 1)), hash(i + vec3(1, 0, 1)), w.x);
  float x11 = mix(hash(i + vec3(0, 1, 1)), hash(i + vec3(1, 1, 1)), w.x);
  return mix(mix(x00, x10, w.y), mix(x01, x11, w.y), w.z);
}

void main() {
#ifdef SKY_PLAIN
  gl_FragColor = vec4(vSky, 1.0);
#else
  vec3 d = normalize(vWorld - cameraPosition);
  vec3 col = skyGradient(d);

  // The glow, disc and moon terms are below 1/1000 outside these cones: skipping them there
  // changes no pixel and spares most of the sky the powers.
#ifndef SKY_SUNLESS
  float s = max(dot(d, sunDir), 0.0);
  if (s > SUN_CONE) {
    col += lightCol * sunI * (0.18 * pow(s, 24.0) + 0.6 * pow(s, 600.0));
    float disc = smoothstep(0.9988, 0.9993, s);
    col += lightCol * disc * 2.2 * clamp(6.0 * sunDir.y + 0.3, 0.0, 1.0);
  }
#endif

#ifdef SKY_NIGHT
  // Moon, stars and the Milky Way all scale with night: the day's program leaves them out.
  float m = max(dot(d, moonDir), 0.0);
  if (m > MOON_CONE) {
    col = mix(col, vec3(0.86, 0.88, 0.95), smoothstep(0.99905, 0.99935, m) * clamp(6.0 * moonDir.y, 0.0, 1.0) * night);
    col += vec3(0.7, 0.75, 0.9) * pow(m, 300.0) * 0.08 * night;
  }
  {
    vec3 g = floor(260.0 * d);
    float stars = hash(g) >= 0.9975 ? (0.5 + 0.5 * hash(g + 1.0)) * smoothstep(0.0, 0.3, d.y) * night : 0.0;
    vec3 axis = normalize(vec3(-0.62, 0.52, 0.58));
    float b = dot(d, axis);
    vec3 q = 5.0 * d;
    float n = 0.6 * vnoise(q) + 0.3 * vnoise(2.3 * q + 3.1) + 0.1 * vnoise(5.1 * q + 7.7);
    float band = exp(-b * b / 0.022) * (0.45 + 0.75 * n);
    float lane = exp(-(b - 0.025) * (b - 0.025) / 0.0012) * smoothstep(0.35, 0.75, vnoise(1.7 * q + 11.0));
    float fade = smoothstep(-0.02, 0.3, d.y) * night;
    float glow = max(0.0, band - 0.55 * lane) * fade;
    col += mix(vec3(0.42, 0.48, 0.66), vec3(0.72, 0.66, 0.58), n) * glow * 0.3;
    vec3 g2 = floor(420.0 * d);
    float small = hash(g2 + 5.0) >= 1.0 - 0.012 * exp(-b * b / 0.03) - 0.0012
      ? (0.35 + 0.5 * hash(g2 + 9.0)) * fade : 0.0;
    col += vec3(max(stars, small));
  }
#endif

  gl_FragColor = vec4(col, 1.0);
  #include <tonemapping_fragment>
  #include <colorspace_fragment>
#endif
}`;

export type SkyUniforms = {
  skyTop: { value: Vector3 };
  skyHor: { value: Vector3 };
  lightCol: { value: Vector3 };
  sunDir: { value: Vector3 };
  moonDir: { value: Vector3 };
  sunI: { value: number };
  night: { value: number };
};

export type SkyDome = Mesh<LatheGeometry, ShaderMaterial> & {
  material: { uniforms: SkyUniforms };
  /** The sun's own cap (a child of the dome), drawn only while the sun is apart. */
  sunCap: Mesh<SphereGeometry, ShaderMaterial>;
};

function setDefine(material: ShaderMaterial, name: string, on: boolean): void {
  const defines = material.defines as Record<string, number>;
  if ((defines[name] === 1) === on) return;
  if (on) defines[name] = 1;
  else delete defines[name];
  material.needsUpdate = true;
}

/**
 * Switches the dome's night terms (moon, stars, Milky Way) on or off. They are compiled in only
 * while night > 0, so the day's sky costs no more than its gradient and sun; the program
 * changes only when dusk or dawn is crossed.
 */
export function setSkyNight(sky: SkyDome, on: boolean): void {
  setDefine(sky.material, 'SKY_NIGHT', on);
  setDefine(sky.sunCap.material, 'SKY_NIGHT', on);
}

/**
 * Draws the sun on its own cap and the dome without it (by day then the gradient per vertex
 * alone), or the sun on the dome as one per-pixel sky. The first is for the cheapest preset: a
 * software renderer pays for every sky pixel's shading, and most of the sky is far from the sun.
 */
export function setSkySunApart(sky: SkyDome, on: boolean): void {
  setDefine(sky.material, 'SKY_SUNLESS', on);
  sky.sunCap.visible = on;
}

/** Turns the sun's cap to the sun's direction (the `sunDir` uniform); call when it changes. */
export function aimSkySun(sky: SkyDome): void {
  const dir = sky.material.uniforms.sunDir.value;
  if (dir.lengthSq() === 0) return;
  sky.sunCap.quaternion.setFromUnitVectors(UP, dir.clone().normalize());
}

export function disposeSkyDome(sky: SkyDome): void {
  for (const mesh of [sky, sky.sunCap]) {
    mesh.geometry.dispose();
    (mesh.material as Material).dispose();
  }
}

/** The dome's profile, bottom to top: x the distance from the axis, y the height. */
function domeProfile(): Vector2[] {
  const elevations = ELEVATIONS_BELOW_DEG.map((deg) => (deg * Math.PI) / 180);
  for (let k = 0; k <= RINGS_ABOVE; k++)
    elevations.push(Math.asin(Math.pow(k / RINGS_ABOVE, 1 / GRADIENT_POWER)));
  return elevations.map((e) => new Vector2(RADIUS * Math.cos(e), RADIUS * Math.sin(e)));
}

function skyMaterial(uniforms: SkyUniforms): ShaderMaterial {
  return new ShaderMaterial({
    uniforms,
    vertexShader: VERTEX,
    fragmentShader: FRAGMENT,
    side: BackSide,
    depthWrite: false,
    depthTest: true,
    depthFunc: LessEqualDepth,
    fog: false,
    toneMapped: true,
    defines: {},
  });
}

/** A new sky dome, the sun on it; `setTime` of the world fills its uniforms. */
export function makeSkyDome(): SkyDome {
  const uniforms: SkyUniforms = {
    skyTop: { value: new Vector3(0.4, 0.6, 0.88) },
    skyHor: { value: new Vector3(0.82, 0.88, 0.93) },
    lightCol: { value: new Vector3(1, 0.93, 0.8) },
    sunDir: { value: new Vector3(0, 1, 0) },
    moonDir: { value: new Vector3(0, -1, 0) },
    sunI: { value: 1.3 },
    night: { value: 0 },
  };
  const sky = new Mesh(
    new LatheGeometry(domeProfile(), SEGMENTS),
    skyMaterial(uniforms),
  ) as unknown as SkyDome;
  sky.name = 'sky';
  sky.renderOrder = RENDER_ORDER;
  sky.frustumCulled = false;
  const cap = new Mesh(
    new SphereGeometry(RADIUS, SUN_CAP_SEGMENTS, SUN_CAP_RINGS, 0, 2 * Math.PI, 0, SUN_CAP_ANGLE),
    skyMaterial(uniforms),
  );
  cap.name = 'sky-sun';
  cap.renderOrder = SUN_CAP_ORDER;
  cap.frustumCulled = false;
  cap.visible = false;
  sky.add(cap);
  sky.sunCap = cap;
  aimSkySun(sky);
  return sky;
}
