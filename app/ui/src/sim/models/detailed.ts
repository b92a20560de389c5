// Detailed models: loading the asset set's files (one glTF loader with the Draco decoder), the
// treatment of loaded materials, two detail levels switched by distance, and what a placed object
// keeps once its detail is attached: roof nodes, interior, roof plan, spinners, movers and clips.
import { makeHerd, type HerdLot } from '../herd/herd';
import {
  AnimationMixer,
  FileLoader,
  LoaderUtils,
  LOD,
  Mesh,
  Quaternion,
  SkinnedMesh,
  Vector3,
  type AnimationAction,
  type AnimationClip,
  type Material,
  type Object3D,
} from 'three';
import { GLTFLoader } from 'three/examples/jsm/loaders/GLTFLoader.js';
import { DRACOLoader } from 'three/examples/jsm/loaders/DRACOLoader.js';
import { clone as cloneSkinned } from 'three/examples/jsm/utils/SkeletonUtils.js';
import { DETAILED, type DetailedEntry } from './detailed-table';
import { addSnow, addSurfaceTexture, surfaceFor } from './surface';
import { isTreeId, treeObject } from './trees';
import { insidePolygon } from '../../lib/polygon';

export { DETAILED, PERSON_CLIPS, TREE_IDS, assetPaths, type DetailedEntry } from './detailed-table';

/** Where the Draco decoder's script, wrapper and binary are served. */
export const DRACO_PATH = '/draco/';
/** Vertical field of view and view height the detail switch assumes. */
const LOD_FOV_DEG = 38;
const LOD_VIEW_PX = 900;
const LOD_HYSTERESIS = 0.1;
/** A root-motion drift below this (m) is left alone. */
const ROOT_DRIFT = 0.05;
/** Movers travel their whole range in 1 / 1.6 s. */
const MOVER_RATE = 1.6;
export const DEFAULT_SPIN = 2.2;
export const DEFAULT_FADE = 0.4;
/**
 * Clips too slight to keep the view drawing on their own (a person standing and breathing): they
 * hold still while nothing else moves and go on only on frames drawn for something else.
 */
const HELD_CLIPS: ReadonlySet<string> = new Set(['Idle']);
/** The clip of a person whose design names none, and of an unknown name: standing. */
const STANDING_CLIP = 'Idle';
/** The most a held clip moves on at one drawn frame, so it never jumps after a still spell. */
const HELD_STEP_CAP_S = 0.05;

/** The parts of a quality preset the detail levels read. */
export interface DetailQuality {
  /** The nearest the far level takes over (m). */
  lodFar: number;
  /** The on-screen size (px) below which the far level takes over. */
  lodPx: number;
  /** Surface textures on loaded materials. */
  textures: boolean;
  /** Whether the quality casts shadows (trees near get their detailed form). */
  shadows: boolean;
}

/** The distance where the far level takes over for a near level of this bounding radius. */
export function lodDistance(radius: number, q: Pick<DetailQuality, 'lodFar' | 'lodPx'>): number {
  const half = Math.tan(((LOD_FOV_DEG / 2) * Math.PI) / 180);
  return Math.max(q.lodFar, (2 * radius * LOD_VIEW_PX) / (2 * half) / q.lodPx);
}

// ---- interiors and roof plans

export interface RoofPlan {
  length: number;
  slope_len: number;
  pitch_deg: number;
  ridge_z?: number;
  rib_top?: number;
  /** The roof side that carries panels (+1 or −1). */
  solar_side?: number;
}

/** An interior floor plan as the interior spaces read it; only its version and floor are checked here. */
export interface InteriorSpec {
  v: number;
  floor: unknown;
  roof?: RoofPlan;
  [key: string]: unknown;
}

/** What the interior spaces provide: built-in specs and spec scaling. */
export interface InteriorProvider {
  builtin: (id: string) => InteriorSpec | undefined;
  /** Scales a spec by sx across, sy deep (the model's z) and sz up. */
  scale: (spec: InteriorSpec, sx: number, sy: number, sz: number) => InteriorSpec;
}

let interiors: InteriorProvider = { builtin: () => undefined, scale: (spec) => spec };

/** The interior spaces register their built-in specs and scaling here. */
export function setInteriorProvider(p: InteriorProvider): void {
  interiors = p;
}

/** A file's interior spec text as a spec, or undefined when it is unreadable or not version 1 with a floor. */
export function parseFileInterior(text: unknown): InteriorSpec | undefined {
  let v: unknown = text;
  if (typeof text === 'string') {
    try {
      v = JSON.parse(text);
    } catch {
      return undefined;
    }
  }
  if (!v || typeof v !== 'object') return undefined;
  const spec = v as Partial<InteriorSpec>;
  return spec.v === 1 && spec.floor !== undefined && spec.floor !== null
    ? (spec as InteriorSpec)
    : undefined;
}

/** The roof plan scaled to a stretched (x, z) or uniformly scaled object. */
export function scaleRoofPlan(plan: RoofPlan, stretch?: [number, number], k = 1): RoofPlan {
  if (stretch) {
    const [sx, sz] = stretch;
    const pitch = (plan.pitch_deg * Math.PI) / 180;
    const run = plan.slope_len * Math.cos(pitch) * sz;
    const rise = plan.slope_len * Math.sin(pitch);
    return {
      ...plan,
      length: plan.length * sx,
      slope_len: Math.hypot(run, rise),
      pitch_deg: (Math.atan2(rise, run) * 180) / Math.PI,
    };
  }
  if (k === 1) return { ...plan };
  const out: RoofPlan = { ...plan, length: plan.length * k, slope_len: plan.slope_len * k };
  if (plan.ridge_z !== undefined) out.ridge_z = plan.ridge_z * k;
  if (plan.rib_top !== undefined) out.rib_top = plan.rib_top * k;
  return out;
}

// ---- loading

export interface LoadedModel {
  scene: Object3D;
  clips: AnimationClip[];
}

let loader: GLTFLoader | undefined;
const files = new Map<string, Promise<LoadedModel>>();
const bytes = new Map<string, Promise<ArrayBuffer>>();

function gltfLoader(): GLTFLoader {
  if (!loader) {
    const draco = new DRACOLoader();
    draco.setDecoderPath(DRACO_PATH);
    loader = new GLTFLoader();
    loader.setDRACOLoader(draco);
  }
  return loader;
}

/** Whether a mesh is a light-emitting part: its name or its parent's contains "_glow". */
export function isGlowMesh(o: Object3D): boolean {
  return o.name.includes('_glow') || (o.parent?.name.includes('_glow') ?? false);
}

const treated = new WeakSet<Material>();

/** Shadows on every mesh (glow parts cast none); each material treated once. */
export function treatLoaded(scene: Object3D, textures: boolean): void {
  scene.traverse((o) => {
    if (!(o instanceof Mesh)) return;
    const glow = isGlowMesh(o);
    o.receiveShadow = true;
    o.castShadow = !glow;
    const mats = (Array.isArray(o.material) ? o.material : [o.material]) as Material[];
    for (const m of mats) {
      if (treated.has(m)) continue;
      treated.add(m);
      if (m.transparent) {
        m.depthWrite = false;
        continue;
      }
      const color = (m as Material & { color?: { r: number; g: number; b: number } }).color;
      if (textures && color) {
        const surface = surfaceFor(m.name, [color.r, color.g, color.b]);
        if (surface) addSurfaceTexture(m, ...surface);
      }
      if (!glow) addSnow(m);
    }
  });
}

/** Removes the Hips drift of each clip so walking loops in place. */
export function removeRootMotion(clip: AnimationClip): void {
  for (const track of clip.tracks) {
    if (!track.name.endsWith('Hips.position') || track.getValueSize() !== 3) continue;
    const { times, values } = track;
    const n = times.length;
    if (n < 2) continue;
    const t0 = times[0];
    const span = times[n - 1] - t0;
    if (span <= 0) continue;
    for (let axis = 0; axis < 3; axis++) {
      const drift = values[(n - 1) * 3 + axis] - values[axis];
      if (Math.abs(drift) < ROOT_DRIFT) continue;
      for (let i = 0; i < n; i++) values[i * 3 + axis] -= (drift * (times[i] - t0)) / span;
    }
  }
}

/**
 * A file's bytes, fetched once however many ways it is treated: a placed model's picture reads
 * it untextured while the lot may read it textured, and each needs its own parsed copy, since
 * the treatment changes the materials.
 */
function fileBytes(path: string): Promise<ArrayBuffer> {
  let p = bytes.get(path);
  if (!p) {
    p = new FileLoader()
      .setResponseType('arraybuffer')
      .loadAsync('/' + path) as Promise<ArrayBuffer>;
    bytes.set(path, p);
  }
  return p;
}

/** Loads a file once per (path, textures flag), treated and with root motion removed. */
export function loadDetailedFile(path: string, textures: boolean): Promise<LoadedModel> {
  const key = `${path}|${textures ? 1 : 0}`;
  let p = files.get(key);
  if (!p) {
    p = fileBytes(path)
      .then((data) => gltfLoader().parseAsync(data, LoaderUtils.extractUrlBase('/' + path)))
      .then((gltf) => {
        treatLoaded(gltf.scene, textures);
        for (const clip of gltf.animations) removeRootMotion(clip);
        return { scene: gltf.scene, clips: gltf.animations };
      });
    files.set(key, p);
  }
  return p;
}

/** A detached object of a model's file: undefined without an entry or for animated people; trees are built. */
export async function loadModelFile(
  id: string,
  level: 'near' | 'far' = 'far',
): Promise<Object3D | undefined> {
  const entry: DetailedEntry | undefined = Object.hasOwn(DETAILED, id) ? DETAILED[id] : undefined;
  if (!entry || entry.animated) return undefined;
  if (isTreeId(id)) return treeObject(id, level === 'near');
  const m = await loadDetailedFile(level === 'near' ? entry.near : entry.far, false);
  return m.scene.clone();
}

// ---- attached records

export interface Mover {
  node: Object3D;
  kind: 'hinge' | 'slide';
  axis: Vector3;
  min: number;
  max: number;
  t: number;
  target: 0 | 1;
  restRotation: Quaternion;
  restPosition: Vector3;
}

export interface DetailRecord {
  lod?: LOD;
  roof: Object3D[];
  interior?: InteriorSpec;
  roofPlan?: RoofPlan;
  spinners: Object3D[];
  mixer?: AnimationMixer;
  clips: Map<string, AnimationClip>;
  movers: Mover[];
  /** The herd's ticker, for models with livestock. */
  animals?: { tick: (seconds: number) => void };
  /** The clip playing now. */
  current?: string;
  /** Seconds of cross-fade still to run before a held clip may hold. */
  fading?: number;
  /** Seconds a held clip has waited for a drawn frame; undefined until its first pose is set. */
  heldFor?: number;
}

/** Model id to the last loaded near object (not for animated models). */
export const loadedNear = new Map<string, Object3D>();
const records = new WeakMap<Object3D, DetailRecord>();
const pending = new WeakMap<Object3D, Promise<DetailRecord | undefined>>();

export function detailedOf(obj: Object3D): DetailRecord | undefined {
  return records.get(obj);
}

/** Whether a model has an interior: its file's entry says so or a built-in spec exists. */
export function hasInterior(id: string): boolean {
  return (
    (Object.hasOwn(DETAILED, id) && DETAILED[id].interior === true) ||
    interiors.builtin(id) !== undefined
  );
}

function objectScale(obj: Object3D): { stretch?: [number, number]; k: number } {
  const d = obj.userData as { stretch?: [number, number]; scale?: number };
  return d.stretch ? { stretch: d.stretch, k: 1 } : { k: d.scale ?? 1 };
}

function scaleInterior(spec: InteriorSpec, obj: Object3D): InteriorSpec {
  const { stretch, k } = objectScale(obj);
  if (stretch) return interiors.scale(spec, stretch[0], stretch[1], 1);
  return k === 1 ? spec : interiors.scale(spec, k, k, k);
}

/** The record of a low-poly object whose model has a built-in interior but no detailed file. */
export function facetDetail(obj: Object3D): DetailRecord | undefined {
  const id = (obj.userData as { modelId?: string }).modelId;
  if (!id || Object.hasOwn(DETAILED, id)) return undefined;
  const spec = interiors.builtin(id);
  if (!spec) return undefined;
  const roof = obj.children.filter(
    (c) => c instanceof Mesh && !c.userData.groundShadow && !c.userData.billboard,
  );
  return { roof, interior: scaleInterior(spec, obj), spinners: [], clips: new Map(), movers: [] };
}

function collect(root: Object3D, test: (o: Object3D) => boolean): Object3D[] {
  const out: Object3D[] = [];
  root.traverse((o) => {
    if (test(o)) out.push(o);
  });
  return out;
}

const isSpinner = (o: Object3D) => (o.userData as { move?: string }).move === 'spin';

function moversOf(root: Object3D): Mover[] {
  return collect(root, (o) => {
    const m = (o.userData as { move?: string }).move;
    return m === 'hinge' || m === 'slide';
  }).map((node) => {
    const d = node.userData as {
      move: 'hinge' | 'slide';
      axis?: number[];
      min?: number;
      max?: number;
    };
    return {
      node,
      kind: d.move,
      axis: new Vector3(...(d.axis ?? [0, 1, 0])).normalize(),
      min: d.min ?? 0,
      max: d.max ?? 90,
      t: 0,
      target: 0,
      restRotation: node.quaternion.clone(),
      restPosition: node.position.clone(),
    };
  });
}

/** The mover of a node or of its nearest ancestor that is one. */
export function moverOf(record: DetailRecord, node: Object3D | null): Mover | undefined {
  for (let n = node; n; n = n.parent) {
    const m = record.movers.find((mv) => mv.node === n);
    if (m) return m;
  }
  return undefined;
}

export function toggleMover(m: Mover): boolean {
  m.target = m.t > 0.5 ? 0 : 1;
  return true;
}

const turn = new Quaternion();

/** Moves every mover toward its target; answers whether any moved. */
export function stepMovers(record: DetailRecord, seconds: number): boolean {
  let moved = false;
  for (const m of record.movers) {
    if (m.t === m.target) continue;
    const step = MOVER_RATE * seconds;
    m.t = m.target > m.t ? Math.min(m.target, m.t + step) : Math.max(m.target, m.t - step);
    moved = true;
    const s = m.t * m.t * (3 - 2 * m.t);
    const value = m.min + (m.max - m.min) * s;
    if (m.kind === 'hinge') {
      m.node.quaternion
        .copy(m.restRotation)
        .multiply(turn.setFromAxisAngle(m.axis, (value * Math.PI) / 180));
    } else {
      m.node.position.copy(m.restPosition).addScaledVector(m.axis, value);
    }
  }
  return moved;
}

/** Switches an animated model to a clip (Idle when unknown), cross-fading over `fade` seconds. */
export function playClip(record: DetailRecord, name: string, fade = DEFAULT_FADE): void {
  const mixer = record.mixer;
  if (!mixer) return;
  const clipName = record.clips.has(name) ? name : STANDING_CLIP;
  const clip = record.clips.get(clipName);
  if (!clip || record.current === clipName) return;
  const next = mixer.clipAction(clip);
  const curClip = record.current ? record.clips.get(record.current) : undefined;
  const current: AnimationAction | undefined = curClip ? mixer.clipAction(curClip) : undefined;
  if (next.isRunning() && next.getEffectiveWeight() > 0.01) {
    next.stopFading();
    next.setEffectiveWeight(1);
    next.setEffectiveTimeScale(1);
    current?.fadeOut(fade);
  } else {
    next.reset();
    next.setEffectiveWeight(1);
    next.play();
    if (current) current.crossFadeTo(next, fade, false);
  }
  record.current = clipName;
  record.fading = fade;
  record.heldFor = undefined;
}

/** The clip a placed object names (its design's), else standing. */
function clipOfObject(obj: Object3D): string {
  return (obj.userData as { clip?: string }).clip ?? STANDING_CLIP;
}

/**
 * Sets the clip a placed person plays (none: standing). A figure already loaded cross-fades to it
 * at once; one still loading starts with it, since the object keeps the name.
 */
export function setObjectClip(obj: Object3D, clip: string | undefined): void {
  const data = obj.userData as { clip?: string };
  if (clip) data.clip = clip;
  else delete data.clip;
  const record = records.get(obj);
  if (record) playClip(record, clipOfObject(obj));
}

const spinAxis = new Vector3();

/** Turns the spinners about their own axes. */
export function spinDetailed(record: DetailRecord, seconds: number, speed = DEFAULT_SPIN): void {
  for (const s of record.spinners) {
    const a = (s.userData as { axis?: number[] }).axis ?? [1, 0, 0];
    spinAxis.set(a[0], a[1], a[2]);
    if (spinAxis.lengthSq() === 0) spinAxis.set(1, 0, 0);
    s.rotateOnAxis(spinAxis.normalize(), speed * seconds);
  }
}

/** Whether the record's clip holds still now: a held clip, its cross-fade over, its pose set. */
function clipHolds(record: DetailRecord): boolean {
  return (
    record.current !== undefined &&
    HELD_CLIPS.has(record.current) &&
    (record.fading ?? 0) <= 0 &&
    record.heldFor !== undefined
  );
}

/** Advances the clips by `seconds`; answers whether they moved (false while a held clip waits). */
function stepClips(record: DetailRecord, seconds: number): boolean {
  const mixer = record.mixer;
  if (!mixer) return false;
  if (clipHolds(record)) {
    record.heldFor = (record.heldFor ?? 0) + seconds;
    return false;
  }
  mixer.update(seconds);
  record.fading = Math.max(0, (record.fading ?? 0) - seconds);
  if (record.current !== undefined && HELD_CLIPS.has(record.current)) record.heldFor ??= 0;
  return true;
}

/**
 * Spins, advances the herd, the clips and the movers; answers whether anything visible moved. A
 * held clip waiting for a frame does not count: `poseHeld` moves it on when a frame is drawn.
 */
export function tickDetailed(record: DetailRecord, seconds: number, speed = DEFAULT_SPIN): boolean {
  spinDetailed(record, seconds, speed);
  record.animals?.tick(seconds);
  const clipsMoved = stepClips(record, seconds);
  const moversMoved = stepMovers(record, seconds);
  return clipsMoved || moversMoved || record.spinners.length > 0;
}

/** Before a frame is drawn: moves a waiting held clip on by the time it waited, at most one short step. */
export function poseHeld(record: DetailRecord): void {
  if (!record.mixer || !clipHolds(record) || !record.heldFor) return;
  record.mixer.update(Math.min(record.heldFor, HELD_STEP_CAP_S));
  record.heldFor = 0;
}

function boundingRadius(o: Object3D): number {
  let r = 0;
  const c = new Vector3();
  o.updateMatrixWorld(true);
  o.traverse((m) => {
    if (!(m instanceof Mesh)) return;
    const g = (m as Mesh).geometry;
    g.computeBoundingSphere();
    const s = g.boundingSphere;
    if (!s) return;
    c.copy(s.center).applyMatrix4(m.matrixWorld);
    r = Math.max(r, c.length() + s.radius * m.matrixWorld.getMaxScaleOnAxis());
  });
  return r;
}

async function buildRecord(
  obj: Object3D,
  id: string,
  entry: DetailedEntry,
  q: DetailQuality,
): Promise<DetailRecord | undefined> {
  let near: Object3D;
  let far: Object3D | undefined;
  let clips: AnimationClip[] = [];
  let loaded: Object3D | undefined;
  if (isTreeId(id)) {
    near = treeObject(id, q.shadows);
    far = treeObject(id, false);
  } else {
    const [n, f] = await Promise.all([
      loadDetailedFile(entry.near, q.textures),
      loadDetailedFile(entry.far, q.textures),
    ]);
    clips = n.clips;
    loaded = n.scene;
    if (!entry.animated) loadedNear.set(id, n.scene);
    if (!obj.parent) return undefined;
    near = entry.animated ? cloneSkinned(n.scene) : n.scene.clone();
    far = entry.animated ? undefined : f.scene.clone();
  }
  if (!obj.parent) return undefined;
  const lod = new LOD();
  lod.name = 'detailed';
  lod.addLevel(near, 0, LOD_HYSTERESIS);
  if (far) lod.addLevel(far, lodDistance(boundingRadius(near), q), LOD_HYSTERESIS);
  const record: DetailRecord = {
    lod,
    roof: [],
    spinners: [],
    clips: new Map(clips.map((c) => [c.name, c])),
    movers: [],
  };
  if (entry.animated) {
    near.traverse((o) => {
      if (o instanceof SkinnedMesh) o.frustumCulled = false;
    });
    record.mixer = new AnimationMixer(near);
  }
  const body = obj.children.find((c) => c instanceof Mesh && !c.userData.groundShadow);
  if (body) body.visible = false;
  for (const c of obj.children) if (c.userData.billboard) c.visible = false;
  obj.add(lod);
  const levels = far ? [near, far] : [near];
  record.roof = levels.flatMap((l) => collect(l, (o) => o.name.endsWith('_roof')));
  record.spinners = levels.flatMap((l) => collect(l, isSpinner));
  record.movers = moversOf(near);
  const herd = loaded && !entry.animated ? makeHerd(id, loaded, near, obj, HERD_LOT) : undefined;
  if (herd) {
    record.animals = herd;
    // The ticker among the spinners keeps frames coming while the animals move.
    record.spinners.push(herd.ticker);
  }
  if (record.spinners.length > 0) {
    const rotor = obj.children.find((c) => c.name === 'rotor');
    if (rotor) rotor.visible = false;
  }
  const fileSpec = near.getObjectByName('interior');
  const fromFile = fileSpec
    ? parseFileInterior((fileSpec.userData as { spec?: unknown }).spec)
    : undefined;
  const builtin = fromFile ? undefined : interiors.builtin(id);
  const spec = fromFile ?? builtin;
  if (spec) {
    record.interior = scaleInterior(spec, obj);
    if (builtin) record.roof = [lod];
    if (spec.roof) {
      const { stretch, k } = objectScale(obj);
      record.roofPlan = scaleRoofPlan(spec.roof, stretch, k);
    }
  }
  if (entry.animated) playClip(record, clipOfObject(obj), 0);
  records.set(obj, record);
  return record;
}

/** Loads and attaches the detail levels of a placed object; none without an entry or once removed. */
export function attachDetailed(
  obj: Object3D,
  id: string,
  quality: DetailQuality,
): Promise<DetailRecord | undefined> {
  const known = records.get(obj);
  if (known) return Promise.resolve(known);
  const waiting = pending.get(obj);
  if (waiting) return waiting;
  if (!Object.hasOwn(DETAILED, id)) return Promise.resolve(undefined);
  const p = buildRecord(obj, id, DETAILED[id], quality).finally(() => pending.delete(obj));
  pending.set(obj, p);
  return p;
}

// ---- lot context

/** What the herds read of the lot: the lot context, the night and the reduced-motion setting. */
const HERD_LOT: HerdLot = {
  night: () => lotNight(),
  reducedMotion: () =>
    typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches,
  version: () => lotContext.version,
  half: () => lotContext.half,
  fences: () => lotContext.fences,
  gardens: () => lotContext.gardens,
  ground: (x, z) => lotContext.ground(x, z),
  onLoose: (uid, kind) => lotContext.onLoose?.(uid, kind),
  onGarden: (uid, bed, kind) => lotContext.onGarden?.(uid, bed, kind),
};

export interface LotContext {
  /** Half the lot's side (m). */
  half: number;
  fences: [number, number][][];
  gardens: { uid: string; x: number; z: number; hw: number; hd: number }[];
  /** Hour of the day. */
  time: number;
  ground: (x: number, z: number) => number;
  /** An unfenced herd's animal got beyond the lot: the house's uid and the animal's kind. */
  onLoose?: (uid: string, kind: string) => void;
  /** A herd's animal stands in a garden bed: the house's uid, the bed's uid and the animal's kind. */
  onGarden?: (uid: string, bed: string, kind: string) => void;
  version: number;
}

const NIGHT_BEFORE = 6.5;
const NIGHT_AFTER = 19.75;

export const lotContext: LotContext = {
  half: Infinity,
  fences: [],
  gardens: [],
  time: 14,
  ground: () => 0,
  version: 0,
};

/** Merges fields into the lot context and bumps its version. */
export function setLotContext(fields: Partial<Omit<LotContext, 'version'>>): void {
  Object.assign(lotContext, fields);
  lotContext.version++;
}

/** Whether the point lies inside any fence outline of three or more corners (even-odd rule). */
export function insideFence(x: number, z: number): boolean {
  return lotContext.fences.some((f) => f.length >= 3 && insidePolygon(f, x, z));
}

/** Night in the lot: before 6:30 or after 19:45. */
export function lotNight(): boolean {
  return lotContext.time < NIGHT_BEFORE || lotContext.time > NIGHT_AFTER;
}
