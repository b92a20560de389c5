// The grass and flowers around the lot as instanced meshes: one 8-blade tuft drawn many times,
// swaying with the shared wind clock, going dormant with the season's dryness and shrinking
// under snow (flowers also with the bloom).
import {
  BufferGeometry,
  Color,
  DoubleSide,
  Float32BufferAttribute,
  Group,
  InstancedBufferAttribute,
  InstancedMesh,
  Matrix4,
  MeshLambertMaterial,
  Quaternion,
  Vector3,
  type WebGLProgramParametersWithUniforms,
} from 'three';
import { WIND_TIME } from '../models/uniforms';
import { seasonUniforms } from '../world/season';
import { scatterCover, STRIDE, type CoverContext } from './cover';

const BLADES = 8;
const BLADE_WIDTH = 0.045;
const BLADE_LEAN = 0.22;
const FLOWER_HEAD = 0.05;
const STALK_WIDTH = 0.012;

/** One tuft of blades 1 m tall (instances scale it), with `aH` from 0 at the root to 1 at the tip. */
export function tuftGeometry(): BufferGeometry {
  const pos: number[] = [];
  const h: number[] = [];
  const index: number[] = [];
  for (let b = 0; b < BLADES; b++) {
    const a = (b / BLADES) * Math.PI * 2 + 0.4 * Math.sin(b * 2.3);
    const c = Math.cos(a);
    const s = Math.sin(a);
    const tall = 0.75 + (0.25 * ((b * 37) % 5)) / 4;
    const lean = BLADE_LEAN * (0.6 + (0.4 * ((b * 13) % 3)) / 2);
    const base = pos.length / 3;
    // root left, root right, upper left, upper right (narrowing), then the tip.
    const w = BLADE_WIDTH;
    pos.push(-s * w, 0, c * w, s * w, 0, -c * w);
    h.push(0, 0);
    pos.push(c * lean * 0.5 - s * w * 0.5, tall * 0.55, s * lean * 0.5 + c * w * 0.5);
    pos.push(c * lean * 0.5 + s * w * 0.5, tall * 0.55, s * lean * 0.5 - c * w * 0.5);
    h.push(0.55, 0.55);
    pos.push(c * lean, tall, s * lean);
    h.push(1);
    index.push(
      base,
      base + 1,
      base + 2,
      base + 1,
      base + 3,
      base + 2,
      base + 2,
      base + 3,
      base + 4,
    );
  }
  const g = new BufferGeometry();
  g.setAttribute('position', new Float32BufferAttribute(pos, 3));
  g.setAttribute('aH', new Float32BufferAttribute(h, 1));
  g.setIndex(index);
  upNormals(g);
  return g;
}

/** A flower 1 m tall: a thin stalk and a small head, `aH` 1 on the head. */
export function flowerGeometry(): BufferGeometry {
  const w = STALK_WIDTH;
  const r = FLOWER_HEAD;
  const pos = [
    -w,
    0,
    0,
    w,
    0,
    0,
    -w,
    0.9,
    0,
    w,
    0.9,
    0,
    -r,
    0.95,
    0,
    r,
    0.95,
    0,
    0,
    0.95,
    -r,
    0,
    0.95,
    r,
    0,
    1.02,
    0,
  ];
  const h = [0, 0, 0.9, 0.9, 1, 1, 1, 1, 1];
  const g = new BufferGeometry();
  g.setAttribute('position', new Float32BufferAttribute(pos, 3));
  g.setAttribute('aH', new Float32BufferAttribute(h, 1));
  g.setIndex([0, 1, 2, 1, 3, 2, 4, 5, 8, 6, 7, 8, 5, 4, 6, 4, 5, 7]);
  upNormals(g);
  return g;
}

/**
 * Normals straight up: thin blades lit by their own faces would go dark whenever the sun is
 * high; lit as the ground under them they read as part of the lawn.
 */
function upNormals(g: BufferGeometry): void {
  const n = g.getAttribute('position').count;
  const normal = new Float32Array(n * 3);
  for (let k = 0; k < n; k++) normal[k * 3 + 1] = 1;
  g.setAttribute('normal', new Float32BufferAttribute(normal, 3));
}

/** Adds the sway, dormancy and snow to a cover material; `flower` also shrinks with the bloom. */
function patchCover(mat: MeshLambertMaterial, base: Color, tip: Color, flower: boolean): void {
  const season = seasonUniforms();
  mat.onBeforeCompile = (shader: WebGLProgramParametersWithUniforms) => {
    Object.assign(shader.uniforms, {
      uTime: WIND_TIME,
      uDry: season.uDry,
      uSnow: season.uSnow,
      uBloom: season.uBloom,
      uDryCol: season.uDryCol,
      uBase: { value: base },
      uTip: { value: tip },
    });
    shader.vertexShader = shader.vertexShader
      .replace(
        '#include <common>',
        `#include <common>
attribute float aH;
varying float vH;
uniform float uTime;
uniform float uSnow;
uniform float uBloom;`,
      )
      .replace(
        '#include <begin_vertex>',
        `#include <begin_vertex>
vH = aH;
vec4 iw = instanceMatrix * vec4(0.0, 0.0, 0.0, 1.0);
float phi = 0.37 * iw.x + 0.23 * iw.z;
float gust = 0.55 + 0.45 * sin(0.35 * uTime + 0.02 * iw.x + 0.015 * iw.z);
float sway = (0.6 * sin(1.7 * uTime + phi) + 0.25 * sin(2.9 * uTime + 1.7 * phi)) * gust;
transformed.xz += vec2(0.09, 0.05) * aH * aH * sway;
transformed *= (1.0 - smoothstep(0.3, 0.6, uSnow))${flower ? ' * uBloom' : ''};`,
      );
    shader.fragmentShader = shader.fragmentShader
      .replace(
        '#include <common>',
        `#include <common>
varying float vH;
uniform float uDry;
uniform vec3 uDryCol;
uniform vec3 uBase;
uniform vec3 uTip;`,
      )
      .replace(
        '#include <color_fragment>',
        `#include <color_fragment>
${flower ? '' : 'diffuseColor.rgb *= mix(uBase, uTip, vH);'}
float lum = dot(diffuseColor.rgb, vec3(0.299, 0.587, 0.114));
diffuseColor.rgb = mix(diffuseColor.rgb, uDryCol * (0.75 + 0.6 * lum), 0.85 * uDry);`,
      );
  };
  mat.customProgramCacheKey = () => (flower ? 'cover-flower' : 'cover-grass');
}

/** Fills an instanced mesh from scatter numbers (position, turn, scale, tint). */
function instanced(
  geo: BufferGeometry,
  mat: MeshLambertMaterial,
  data: Float32Array,
  name: string,
): InstancedMesh {
  const count = data.length / STRIDE;
  const mesh = new InstancedMesh(geo, mat, count);
  mesh.name = name;
  const m = new Matrix4();
  const q = new Quaternion();
  const up = new Vector3(0, 1, 0);
  const p = new Vector3();
  const s = new Vector3();
  const tint = new Float32Array(count * 3);
  for (let k = 0; k < count; k++) {
    const o = k * STRIDE;
    q.setFromAxisAngle(up, data[o + 3]);
    m.compose(
      p.set(data[o], data[o + 1], data[o + 2]),
      q,
      s.set(data[o + 4], data[o + 5], data[o + 6]),
    );
    mesh.setMatrixAt(k, m);
    tint[k * 3] = data[o + 7];
    tint[k * 3 + 1] = data[o + 8];
    tint[k * 3 + 2] = data[o + 9];
  }
  mesh.instanceColor = new InstancedBufferAttribute(tint, 3);
  mesh.instanceMatrix.needsUpdate = true;
  mesh.frustumCulled = false;
  mesh.receiveShadow = true;
  mesh.castShadow = false;
  return mesh;
}

export class GroundCover {
  readonly group = new Group();
  private readonly tuft = tuftGeometry();
  private readonly flower = flowerGeometry();

  constructor() {
    this.group.name = 'ground-cover';
  }

  /** True while any cover is drawn. */
  get active(): boolean {
    return this.group.children.length > 0;
  }

  /** Tufts drawn now. */
  get count(): number {
    const grass = this.group.getObjectByName('grass') as InstancedMesh | undefined;
    return grass?.count ?? 0;
  }

  /** Grows the cover of a landscape around a lot (`s` ≤ 0: none). */
  build(biomeId: string, half: number, ctx: CoverContext, s: number): void {
    this.clear();
    const scatter = scatterCover(biomeId, half, ctx, s);
    if (!scatter || scatter.count === 0) return;
    const mat = new MeshLambertMaterial({ color: 0xffffff, side: DoubleSide });
    patchCover(mat, new Color(scatter.row.base), new Color(scatter.row.tip), false);
    this.group.add(instanced(this.tuft, mat, scatter.tufts, 'grass'));
    scatter.flowers.forEach((heads, k) => {
      if (heads.length === 0) return;
      const fm = new MeshLambertMaterial({ color: scatter.row.flowers[k], side: DoubleSide });
      patchCover(fm, new Color(1, 1, 1), new Color(1, 1, 1), true);
      this.group.add(instanced(this.flower, fm, heads, `flowers-${k}`));
    });
  }

  /** Removes the cover (the shared geometries stay for the next build). */
  clear(): void {
    for (const child of [...this.group.children]) {
      const mesh = child as InstancedMesh;
      (mesh.material as MeshLambertMaterial).dispose();
      mesh.dispose();
      this.group.remove(mesh);
    }
  }

  dispose(): void {
    this.clear();
    this.tuft.dispose();
    this.flower.dispose();
    this.group.removeFromParent();
  }
}
