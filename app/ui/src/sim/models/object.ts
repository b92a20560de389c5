// Scene objects of the low-poly models: the shared faceted material with its night glow, figure
// sprites, the soft ground shadow, and the caches of materials and textures they share.
import {
  DataTexture,
  DoubleSide,
  Group,
  Mesh,
  MeshBasicMaterial,
  MeshDepthMaterial,
  MeshStandardMaterial,
  PlaneGeometry,
  RGBADepthPacking,
  RGBAFormat,
  SRGBColorSpace,
  Texture,
  TextureLoader,
  type Material,
  type MeshStandardMaterialParameters,
} from 'three';
import { lowPolyModel } from './lowpoly';
import { addMaterialPatch } from './surface';
import type { Vec3, Rgb } from './palette';
import type { SpritePart } from './types';

/** The page-wide lamp switch: 0 by day, 1 at night; the world sets it, thumbnails leave it at 0. */
export const LAMP_ON = { value: 0 };

/** Glow of a model's emitting faces by day and the extra the lamps add at night. */
const DAY_GLOW = 0.12;
const NIGHT_GLOW = 1.6;

/** Figures' glow as a share of their own colour. */
const SPRITE_GLOW = 0.4;
/** Sprite pixels below this alpha are cut out. */
const SPRITE_ALPHA_CUT = 0.5;
export const SPRITE_ROOT = '/sim/sprites/';

/** The ground shadow: plane size factor and margin, lift, opacity and texture stops. */
const BLOB_SCALE = 1.35;
const BLOB_MARGIN = 0.3;
const BLOB_LIFT = 0.015;
const BLOB_OPACITY = 0.55;
const BLOB_SIZE = 64;
const BLOB_STOPS: [number, number][] = [
  [0, 0.55],
  [0.6, 0.25],
  [1, 0],
];

/** The faceted material: vertex colours, flat shading, and a glow of colour x emit that grows at night. */
export function facetMaterial(options: MeshStandardMaterialParameters = {}): MeshStandardMaterial {
  const m = new MeshStandardMaterial({
    vertexColors: true,
    flatShading: true,
    roughness: 0.85,
    metalness: 0,
    ...options,
  });
  // A patch in the shared chain, so the snow patch (or any other) can be added on top.
  addMaterialPatch(m, {
    key: 'facet-glow',
    apply: (shader) => {
      shader.uniforms.uLampOn = LAMP_ON;
      shader.vertexShader = shader.vertexShader
        .replace(
          '#include <common>',
          '#include <common>\nattribute float emit;\nvarying float vEmit;',
        )
        .replace('#include <begin_vertex>', '#include <begin_vertex>\nvEmit = emit;');
      shader.fragmentShader = shader.fragmentShader
        .replace(
          '#include <common>',
          '#include <common>\nuniform float uLampOn;\nvarying float vEmit;',
        )
        .replace(
          '#include <emissivemap_fragment>',
          `#include <emissivemap_fragment>\ntotalEmissiveRadiance += vColor.rgb * vEmit * (${DAY_GLOW.toFixed(2)} + ${NIGHT_GLOW.toFixed(2)} * uLampOn);`,
        );
    },
  });
  return m;
}

let sharedMaterial: MeshStandardMaterial | undefined;
/** The one facet material models share unless given their own. */
export function modelMaterial(): MeshStandardMaterial {
  sharedMaterial ??= facetMaterial();
  return sharedMaterial;
}

// ---- sprites

interface SpriteEntry {
  texture: Texture;
  material: MeshStandardMaterial;
  depth: MeshDepthMaterial;
  loaded: boolean;
}

const sprites = new Map<string, SpriteEntry>();
const spritePlanes = new Map<string, PlaneGeometry>();
/**
 * Told of every model object made, with its model id, to add what the model kit does not draw
 * itself (the maker showcase's brand plates).
 */
export const modelDecorators = new Set<(group: Group, id: string) => void>();
/** Told whenever a sprite picture has arrived (views redraw). */
export const spriteListeners = new Set<(name: string) => void>();
let spriteGlow = SPRITE_GLOW;

function spriteEntry(name: string): SpriteEntry {
  const known = sprites.get(name);
  if (known) return known;
  const texture = new Texture();
  texture.colorSpace = SRGBColorSpace;
  const material = new MeshStandardMaterial({
    map: texture,
    alphaTest: SPRITE_ALPHA_CUT,
    side: DoubleSide,
    emissive: 0xffffff,
    emissiveMap: texture,
    emissiveIntensity: spriteGlow,
    roughness: 1,
    metalness: 0,
  });
  const depth = new MeshDepthMaterial({
    map: texture,
    alphaTest: SPRITE_ALPHA_CUT,
    depthPacking: RGBADepthPacking,
  });
  const entry: SpriteEntry = { texture, material, depth, loaded: false };
  sprites.set(name, entry);
  // Pictures load only in a page; elsewhere (tests, tools) figures stay blank.
  if (typeof document !== 'undefined') {
    new TextureLoader().load(SPRITE_ROOT + name + '.png', (img) => {
      entry.texture.image = img.image as HTMLImageElement;
      entry.texture.needsUpdate = true;
      entry.loaded = true;
      for (const f of spriteListeners) f(name);
    });
  }
  return entry;
}

/** Whether a sprite picture has arrived. */
export function spriteLoaded(name: string): boolean {
  return sprites.get(name)?.loaded ?? false;
}

/** Sets the glow of every figure sprite (night lighting). */
export function setSpriteGlow(intensity: number): void {
  spriteGlow = intensity;
  for (const e of sprites.values()) e.material.emissiveIntensity = intensity;
}

function spritePlane(w: number, h: number): PlaneGeometry {
  const key = `${w}x${h}`;
  let g = spritePlanes.get(key);
  if (!g) {
    g = new PlaneGeometry(w, h);
    g.translate(0, h / 2, 0);
    spritePlanes.set(key, g);
  }
  return g;
}

function figureMesh(f: SpritePart): Mesh {
  const e = spriteEntry(f.tex);
  const mesh = new Mesh(spritePlane(f.w, f.h), e.material);
  mesh.customDepthMaterial = e.depth;
  mesh.position.set(f.pos[0], 0, f.pos[1]);
  mesh.name = f.name;
  mesh.castShadow = true;
  mesh.userData.billboard = true;
  return mesh;
}

// ---- ground shadow

let shadowTexture: DataTexture | undefined;

/** Opacity of the soft shadow at a distance from its centre (0 centre, 1 rim). */
export function blobAlpha(t: number): number {
  if (t >= 1) return 0;
  for (let i = 1; i < BLOB_STOPS.length; i++) {
    const [t1, a1] = BLOB_STOPS[i];
    if (t <= t1) {
      const [t0, a0] = BLOB_STOPS[i - 1];
      return a0 + ((a1 - a0) * (t - t0)) / (t1 - t0);
    }
  }
  return 0;
}

function blobTexture(): DataTexture {
  if (shadowTexture) return shadowTexture;
  const data = new Uint8Array(BLOB_SIZE * BLOB_SIZE * 4);
  const c = (BLOB_SIZE - 1) / 2;
  for (let y = 0; y < BLOB_SIZE; y++) {
    for (let x = 0; x < BLOB_SIZE; x++) {
      data[(y * BLOB_SIZE + x) * 4 + 3] = Math.round(blobAlpha(Math.hypot(x - c, y - c) / c) * 255);
    }
  }
  shadowTexture = new DataTexture(data, BLOB_SIZE, BLOB_SIZE, RGBAFormat);
  shadowTexture.needsUpdate = true;
  return shadowTexture;
}

/** The ground shadow plane's size for a box: (1.35 x width + 0.3) by (1.35 x depth + 0.3). */
export function blobSize(box: readonly number[]): [number, number] {
  return [
    BLOB_SCALE * (box[3] - box[0]) + BLOB_MARGIN,
    BLOB_SCALE * (box[5] - box[2]) + BLOB_MARGIN,
  ];
}

function blobMesh(box: readonly number[]): Mesh {
  const [w, d] = blobSize(box);
  const mat = new MeshBasicMaterial({
    map: blobTexture(),
    transparent: true,
    opacity: BLOB_OPACITY,
    depthWrite: false,
    color: 0x000000,
  });
  const mesh = new Mesh(new PlaneGeometry(w, d), mat);
  mesh.rotation.x = -Math.PI / 2;
  mesh.position.set((box[0] + box[3]) / 2, BLOB_LIFT, (box[2] + box[5]) / 2);
  mesh.renderOrder = -1;
  mesh.name = 'shadow';
  mesh.userData.groundShadow = true;
  return mesh;
}

// ---- model objects

export interface ModelObjectOptions {
  shadows?: boolean;
  blob?: boolean;
  scale?: number;
  /** Scale along x and z; wins over `scale`. */
  stretch?: [number, number];
}

/** A lamp of a model, for the world to light. */
export interface ModelLamp {
  name: string;
  pos: Vec3;
  color: Rgb;
  intensity: number;
}

/** What a model object records in its userData. */
export interface ModelObjectData {
  modelId: string;
  lamps: ModelLamp[];
  rotor?: { mesh: Mesh; axis: 'x' | 'y' | 'z'; speed: number };
  stretch?: [number, number];
  scale?: number;
}

/** A scene group for a model id: body, rotor, figures, lamps recorded, and a ground shadow. */
export function makeModelObject(
  id: string,
  material?: Material,
  options: ModelObjectOptions = {},
): Group {
  const m = lowPolyModel(id);
  const mat = material ?? modelMaterial();
  const shadows = options.shadows ?? true;
  const group = new Group();
  group.name = id;
  const body = new Mesh(m.geometry, mat);
  body.name = 'body';
  body.castShadow = shadows;
  body.receiveShadow = shadows;
  group.add(body);
  const data: ModelObjectData = {
    modelId: id,
    lamps: m.lights.map((l) => ({
      name: l.name,
      pos: [...l.pos] as Vec3,
      color: [...l.color] as Rgb,
      intensity: l.intensity,
    })),
  };
  if (m.rotor) {
    const rotor = new Mesh(m.rotor.geometry, mat);
    rotor.name = 'rotor';
    rotor.position.set(...m.rotor.pivot);
    rotor.castShadow = shadows;
    group.add(rotor);
    data.rotor = { mesh: rotor, axis: m.rotor.axis, speed: m.rotor.speed };
  }
  for (const f of m.billboards) {
    const fig = figureMesh(f);
    fig.castShadow = shadows;
    group.add(fig);
  }
  if (options.blob ?? true) group.add(blobMesh(m.box));
  for (const decorate of modelDecorators) decorate(group, id);
  if (options.stretch) {
    group.scale.set(options.stretch[0], 1, options.stretch[1]);
    data.stretch = [options.stretch[0], options.stretch[1]];
  } else if (options.scale !== undefined && options.scale !== 1) {
    group.scale.setScalar(options.scale);
    data.scale = options.scale;
  }
  group.userData = data;
  return group;
}

/** The model data a model object recorded. */
export function modelDataOf(obj: Group): ModelObjectData | undefined {
  const d = obj.userData as Partial<ModelObjectData>;
  return typeof d.modelId === 'string' ? (d as ModelObjectData) : undefined;
}

/** Frees the sprite materials and textures, the figure planes and the shadow texture. */
export function disposeObjectCaches(): void {
  for (const e of sprites.values()) {
    e.texture.dispose();
    e.material.dispose();
    e.depth.dispose();
  }
  sprites.clear();
  for (const g of spritePlanes.values()) g.dispose();
  spritePlanes.clear();
  shadowTexture?.dispose();
  shadowTexture = undefined;
  sharedMaterial?.dispose();
  sharedMaterial = undefined;
}
