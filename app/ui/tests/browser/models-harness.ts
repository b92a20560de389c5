// Browser side of the model-file test: loads asset files through the designer's own loader and
// reports each one's bounds, moving parts, roof nodes and clips.
import {
  AmbientLight,
  Box3,
  DirectionalLight,
  Group,
  PerspectiveCamera,
  Scene,
  WebGLRenderer,
  type Object3D,
} from 'three';
import { LAMP_ON } from '../../src/sim/models/object';
import { SEASON_UNIFORMS } from '../../src/sim/models/uniforms';
import { treeObject } from '../../src/sim/models/trees';
import {
  attachDetailed,
  loadDetailedFile,
  stepMovers,
  toggleMover,
} from '../../src/sim/models/detailed';
import { makeModelObject } from '../../src/sim/models/object';

export interface LoadReport {
  path: string;
  ok: boolean;
  error?: string;
  box?: number[];
  moves?: string[];
  roofs?: number;
  glows?: number;
  clips?: string[];
  bones?: string[];
}

function report(path: string, scene: Object3D, clips: string[]): LoadReport {
  scene.updateMatrixWorld(true);
  const b = new Box3().setFromObject(scene, true);
  const moves: string[] = [];
  const bones: string[] = [];
  let roofs = 0;
  let glows = 0;
  scene.traverse((o) => {
    const move = (o.userData as { move?: string }).move;
    if (move) moves.push(move);
    if (o.name.endsWith('_roof')) roofs++;
    if (o.name.includes('_glow')) glows++;
    if (o.type === 'Bone') bones.push(o.name);
  });
  return {
    path,
    ok: true,
    box: [...b.min.toArray(), ...b.max.toArray()],
    moves,
    roofs,
    glows,
    clips,
    bones,
  };
}

async function loadModels(paths: string[]): Promise<LoadReport[]> {
  return Promise.all(
    paths.map(async (path) => {
      try {
        const m = await loadDetailedFile(path, true);
        return report(
          path,
          m.scene,
          m.clips.map((c) => c.name),
        );
      } catch (e) {
        return { path, ok: false, error: String(e) };
      }
    }),
  );
}

export interface AttachReport {
  id: string;
  levels: number;
  farAt: number;
  bodyHidden: boolean;
  rotorHidden: boolean;
  roofs: number;
  spinners: number;
  movers: number;
  moved: boolean;
  clips: number;
  current?: string;
  /** Each living animal's parts, sorted by name. */
  animals: string[][];
}

/** Attaches the detail of a placed model as the designer does and reports the record. */
async function attach(id: string): Promise<AttachReport | undefined> {
  const lot = new Group();
  const obj = makeModelObject(id);
  lot.add(obj);
  const rec = await attachDetailed(obj, id, {
    lodFar: 60,
    lodPx: 26,
    textures: true,
    shadows: true,
  });
  if (!rec) return undefined;
  const mover = rec.movers[0];
  if (mover) toggleMover(mover);
  return {
    id,
    levels: rec.lod?.levels.length ?? 0,
    farAt: rec.lod?.levels[1]?.distance ?? 0,
    bodyHidden: obj.getObjectByName('body')?.visible === false,
    rotorHidden: obj.getObjectByName('rotor')?.visible === false,
    roofs: rec.roof.length,
    spinners: rec.spinners.length,
    movers: rec.movers.length,
    moved: mover ? stepMovers(rec, 0.25) : false,
    clips: rec.clips.size,
    current: rec.current,
    animals: rec.lod
      ? rec.lod.levels[0].object.children
          .filter((c) => c.name.startsWith('animal-'))
          .map((a) => a.children.map((c) => c.name).sort())
      : [],
  };
}

/**
 * Draws low-poly models, loaded files with surface textures and snow, an animated person and
 * trees of both kinds at night in snow; answers the errors three.js reported and the programs made.
 */
async function render(): Promise<{ errors: string[]; programs: number; lit: number }> {
  const errors: string[] = [];
  const report = console.error;
  console.error = (...args: unknown[]) => {
    errors.push(args.map(String).join(' '));
  };
  try {
    const canvas = document.createElement('canvas');
    canvas.width = canvas.height = 256;
    document.body.append(canvas);
    const renderer = new WebGLRenderer({ canvas, preserveDrawingBuffer: true });
    renderer.shadowMap.enabled = true;
    const scene = new Scene();
    scene.add(new AmbientLight(0xffffff, 0.6));
    const sun = new DirectionalLight(0xffffff, 2);
    sun.position.set(-10, 20, 10);
    sun.castShadow = true;
    scene.add(sun);
    const quality = { lodFar: 60, lodPx: 26, textures: true, shadows: true };
    const placed: [string, number][] = [
      ['cabin', -8],
      ['wind', -2],
      ['man', 2],
      ['vegMaple', 6],
      ['pine', 10],
      ['dairyCow', 14],
    ];
    for (const [id, x] of placed) {
      const obj = makeModelObject(id);
      obj.position.x = x;
      scene.add(obj);
      await attachDetailed(obj, id, quality);
    }
    const plain = makeModelObject('shed');
    plain.position.z = 8;
    scene.add(plain, treeObject('vegOak', false));
    SEASON_UNIFORMS.uSnow.value = 0.6;
    SEASON_UNIFORMS.uFall.value = 0.5;
    LAMP_ON.value = 1;
    const cam = new PerspectiveCamera(38, 1, 0.1, 500);
    cam.position.set(0, 12, 40);
    cam.lookAt(2, 2, 0);
    renderer.render(scene, cam);
    const gl = renderer.getContext();
    const px = new Uint8Array(256 * 256 * 4);
    gl.readPixels(0, 0, 256, 256, gl.RGBA, gl.UNSIGNED_BYTE, px);
    let lit = 0;
    for (let i = 0; i < px.length; i += 4) if (px[i] + px[i + 1] + px[i + 2] > 0) lit++;
    return { errors, programs: renderer.info.programs?.length ?? 0, lit };
  } finally {
    console.error = report;
  }
}

Object.assign(window, { loadModels, attach, render });
