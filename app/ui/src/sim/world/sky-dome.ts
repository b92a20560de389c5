// The sky dome: a sphere seen from inside, shaded per view direction with the sky colours, the
// sun and its glow, the moon, the stars and at night a Milky Way band.
import { BackSide, LessEqualDepth, Mesh, ShaderMaterial, SphereGeometry, Vector3 } from 'three';

const RADIUS = 4000;
/**
 * Drawn after the other opaque things, on the far plane with a less-or-equal depth test: the
 * sky's shading then runs only where sky shows (the lot and scenery would hide most of it).
 */
const RENDER_ORDER = 10;

const VERTEX = /* glsl */ `
varying vec3 vWorld;
void main() {
  vec4 world = modelMatrix * vec4(position, 1.0);
  vWorld = world.xyz;
  gl_Position = projectionMatrix * viewMatrix * world;
  gl_Position.z = gl_Position.w; // on the far plane, never clipped by it
}`;

const FRAGMENT = /* glsl */ `
uniform vec3 skyTop;
uniform vec3 skyHor;
uniform vec3 lightCol;
uniform vec3 sunDir;
uniform vec3 moonDir;
uniform float sunI;
uniform float night;
varying vec3 vWorld;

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
  vec3 d = normalize(vWorld - cameraPosition);
  vec3 col = mix(skyHor, skyTop, pow(max(d.y, 0.0), 0.55));

  // The glow, disc and moon terms are below 1/1000 outside these cones: skipping them there
  // changes no pixel and spares most of the sky the powers.
  float s = max(dot(d, sunDir), 0.0);
  if (s > SUN_CONE) {
    col += lightCol * sunI * (0.18 * pow(s, 24.0) + 0.6 * pow(s, 600.0));
    float disc = smoothstep(0.9988, 0.9993, s);
    col += lightCol * disc * 2.2 * clamp(6.0 * sunDir.y + 0.3, 0.0, 1.0);
  }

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

export type SkyDome = Mesh<SphereGeometry, ShaderMaterial> & {
  material: { uniforms: SkyUniforms };
};

/**
 * Switches the dome's night terms (moon, stars, Milky Way) on or off. They are compiled in only
 * while night > 0, so the day's sky costs no more than its gradient and sun; the program
 * changes only when dusk or dawn is crossed.
 */
export function setSkyNight(sky: SkyDome, on: boolean): void {
  const defines = sky.material.defines as Record<string, number>;
  if ((defines.SKY_NIGHT === 1) === on) return;
  if (on) defines.SKY_NIGHT = 1;
  else delete defines.SKY_NIGHT;
  sky.material.needsUpdate = true;
}

/** A new sky dome; `setTime` of the world fills its uniforms. */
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
  const material = new ShaderMaterial({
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
  const sky = new Mesh(new SphereGeometry(RADIUS, 32, 16), material) as SkyDome;
  sky.name = 'sky';
  sky.renderOrder = RENDER_ORDER;
  sky.frustumCulled = false;
  return sky;
}
