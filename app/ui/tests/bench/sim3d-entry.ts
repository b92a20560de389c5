// Entry of the 3D world benchmark page: the designer's World with the stage-5 homestead placed,
// per quality preset, against a plain three.js scene of the same meshes (one-colour sky sphere,
// one light, no shadows); and thumbnails against one bare render of the same subject.
import {
  BackSide,
  Box3,
  DirectionalLight,
  Mesh,
  MeshBasicMaterial,
  MeshLambertMaterial,
  PerspectiveCamera,
  Scene,
  SphereGeometry,
  WebGLRenderer,
  type Object3D,
} from 'three';
import { createCatalog, PRESETS } from '../../src/sim/catalog';
import { lowPolyModel, makeModelObject, MODEL_BUILDERS } from '../../src/sim/models';
import { createThumbContext } from '../../src/sim/thumbs/context';
import { frameCamera } from '../../src/sim/thumbs/framing';
import { prepareSubject } from '../../src/sim/thumbs/subject';
import { World } from '../../src/sim/world/world';
import { BIOMES } from '../../src/sim/world/biomes';
import { lotHalf } from '../../src/sim/world/lot';
import { qualityPreset } from '../../src/sim/world/quality';
import { facetMaterial } from '../../src/sim/models';
import { buildScenery } from '../../src/sim/scenery';
import { landBuilders } from '../../src/sim/veg';
import type { QualityKey } from '../../src/sim/world/quality-presets';

const STAGE = 'kvth-stage5';
const DEG = Math.PI / 180;
const { byId } = createCatalog();

interface FrameStats {
  ms: number[];
  calls: number;
  triangles: number;
}

let world: World | null = null;
let models: Object3D[] = [];

function host(): HTMLElement {
  const h = document.getElementById('stage')!;
  h.replaceChildren();
  return h;
}

/** Renders and waits for the frame to be finished (a one-pixel read forces it). */
function timed(renderer: WebGLRenderer, draw: () => void): number {
  const gl = renderer.getContext();
  const px = new Uint8Array(4);
  const t0 = performance.now();
  draw();
  gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, px);
  return performance.now() - t0;
}

function placeStage(w: World): Object3D[] {
  const preset = PRESETS.find((p) => p.id === STAGE)!;
  const out: Object3D[] = [];
  for (const it of preset.items) {
    const builder = byId.get(it.id)?.builder ?? it.id;
    const obj = makeModelObject(builder, w.material);
    obj.position.set(it.x, 0, it.z);
    obj.rotation.y = (it.rot ?? 0) * DEG;
    w.items.add(obj);
    out.push(obj);
  }
  return out;
}

const api = {
  /** The World with the stage placed at a preset, then `frames` timed frames at noon. */
  world(quality: QualityKey, frames: number): FrameStats {
    world?.dispose();
    const w = new World(host(), 'appalachian', quality);
    world = w;
    models = placeStage(w);
    const box = new Box3();
    for (const m of models) box.expandByObject(m);
    w.fitShadow(box);
    w.setTime(12.5);
    w.camera.position.set(16, 10, 18);
    w.controls.target.set(0, 1, 1);
    w.controls.update();
    for (let i = 0; i < 3; i++) w.render();
    const ms: number[] = [];
    for (let i = 0; i < frames; i++) {
      ms.push(
        timed(w.renderer, () => {
          w.updateLamps(models);
          w.render();
        }),
      );
    }
    const info = w.renderer.info.render;
    return { ms, calls: info.calls, triangles: info.triangles };
  },

  /** Builds the scenery of every landscape `reps` times on a 1-acre lot at "medium" (ms each). */
  scenery(reps: number): { id: string; ms: number[] }[] {
    const material = facetMaterial();
    const p = qualityPreset('medium');
    const out = BIOMES.map((b) => {
      const ms: number[] = [];
      for (let i = 0; i < reps; i++) {
        const t0 = performance.now();
        const s = buildScenery(
          b,
          lotHalf(1),
          material,
          { near: p.sceneryNear, far: p.sceneryFar },
          true,
        );
        ms.push(performance.now() - t0);
        s.dispose();
      }
      return { id: b.id, ms };
    });
    material.dispose();
    return out;
  },

  /**
   * The stage-5 lot in its landscape (scenery, backdrop and vegetation) at a preset, then the
   * same lot with flora, plants and backdrop hidden: `frames` timed frames of each.
   */
  async landscape(
    quality: QualityKey,
    frames: number,
  ): Promise<{ full: FrameStats; bare: FrameStats }> {
    world?.dispose();
    const w = new World(host(), 'appalachian', quality, landBuilders());
    world = w;
    models = placeStage(w);
    const box = new Box3();
    for (const m of models) box.expandByObject(m);
    w.fitShadow(box);
    w.setTime(12.5);
    w.camera.position.set(16, 10, 18);
    w.controls.target.set(0, 1, 1);
    w.controls.update();
    // The plants arrive once their models are built or loaded (a prop file the page cannot
    // fetch counts as none).
    for (let i = 0; i < 100 && w.veg.children.length === 0 && w.vegAll.length > 0; i++)
      await new Promise((r) => setTimeout(r, 30));
    const run = (): FrameStats => {
      for (let i = 0; i < 3; i++) w.render();
      const ms: number[] = [];
      for (let i = 0; i < frames; i++) ms.push(timed(w.renderer, () => w.render()));
      const info = w.renderer.info.render;
      return { ms, calls: info.calls, triangles: info.triangles };
    };
    const full = run();
    w.setFlora(false);
    w.veg.visible = false;
    const backdrop = w.scenery?.group.getObjectByName('backdrop');
    if (backdrop) backdrop.visible = false;
    const bare = run();
    return { full, bare };
  },

  /** The same meshes as plain three.js: Lambert vertex colours, one light, a one-colour sky. */
  peer(frames: number): FrameStats {
    const w = world!;
    const scene = new Scene();
    const plain = new MeshLambertMaterial({ vertexColors: true });
    w.scene.updateMatrixWorld(true);
    w.scene.traverse((o) => {
      const mesh = o as Mesh;
      if (!mesh.isMesh || o === w.sky || o.parent === w.sky || !o.visible) return;
      const copy = new Mesh(
        mesh.geometry,
        mesh.geometry.getAttribute('color') ? plain : new MeshLambertMaterial({ color: 0x6c9a50 }),
      );
      copy.matrixAutoUpdate = false;
      copy.matrix.copy(mesh.matrixWorld);
      scene.add(copy);
    });
    w.scene.traverse((o) => {
      if ((o as { isLine?: boolean }).isLine) scene.add(o.clone());
    });
    scene.add(
      new Mesh(
        new SphereGeometry(4000, 32, 16),
        new MeshBasicMaterial({ color: 0x9fb8d8, side: BackSide }),
      ),
    );
    const sun = new DirectionalLight(0xffffff, 3);
    sun.position.set(0.3, 1, 0.2);
    scene.add(sun);
    const h = host();
    const renderer = new WebGLRenderer({ antialias: false });
    renderer.setPixelRatio(1);
    renderer.setSize(h.clientWidth, h.clientHeight);
    h.appendChild(renderer.domElement);
    const cam = new PerspectiveCamera(38, h.clientWidth / h.clientHeight, 0.2, 6000);
    cam.position.set(16, 10, 18);
    cam.lookAt(0, 1, 1);
    for (let i = 0; i < 3; i++) renderer.render(scene, cam);
    const ms: number[] = [];
    for (let i = 0; i < frames; i++) ms.push(timed(renderer, () => renderer.render(scene, cam)));
    const info = renderer.info.render;
    const out = { ms, calls: info.calls, triangles: info.triangles };
    renderer.dispose();
    renderer.forceContextLoss();
    return out;
  },

  /**
   * Every procedural model at 84 px: the whole thumbnail (prepare, frame, render, finish, PNG)
   * against one bare render of the same prepared subject (render and read back). The models are
   * built first (the kit's cache), so neither side pays for building them. The first draw of a
   * subject also uploads its geometry: every other model takes the thumbnail first, the rest the
   * bare render first, so that cost falls on both sides alike. A second pass times both again with
   * everything on the GPU (the pictures a reopened list or another size would make). The first
   * thumbnail also compiles the studio's shader programs, once for all: its time is given too.
   */
  thumbs(): {
    count: number;
    full: number;
    first: number;
    bare: number;
    fullAgain: number;
    bareAgain: number;
  } {
    const ctx = createThumbContext();
    if (!ctx) throw new Error('no WebGL for thumbnails');
    const px = 168;
    const ids = Object.keys(MODEL_BUILDERS);
    for (const id of ids) lowPolyModel(id);
    let full = 0;
    let first = 0;
    let bare = 0;
    ids.forEach((id, i) => {
      const s = prepareSubject(id, true, ctx.material);
      if (s === 'wait') throw new Error(`${id} not ready`);
      const whole = (): void => {
        const t0 = performance.now();
        ctx.picture(prepareSubject(id, true, ctx.material) as typeof s, px);
        const ms = performance.now() - t0;
        if (i === 0) first = ms;
        full += ms;
      };
      const plain = (): void => {
        frameCamera(ctx.camera, { S: s.S, W: s.W, top: s.top, bottom: s.bottom });
        ctx.scene.add(s.holder);
        bare += timed(ctx.renderer, () => ctx.renderer.render(ctx.scene, ctx.camera));
        ctx.scene.remove(s.holder);
      };
      if (i % 2 === 0) {
        whole();
        plain();
      } else {
        plain();
        whole();
      }
    });
    // Once more, every subject's geometry and programs already on the GPU.
    let fullAgain = 0;
    let bareAgain = 0;
    for (const id of ids) {
      const t0 = performance.now();
      const s = prepareSubject(id, true, ctx.material);
      if (s === 'wait') throw new Error(`${id} not ready`);
      ctx.picture(s, px);
      fullAgain += performance.now() - t0;
      frameCamera(ctx.camera, { S: s.S, W: s.W, top: s.top, bottom: s.bottom });
      ctx.scene.add(s.holder);
      bareAgain += timed(ctx.renderer, () => ctx.renderer.render(ctx.scene, ctx.camera));
      ctx.scene.remove(s.holder);
    }
    return { count: ids.length, full, first, bare, fullAgain, bareAgain };
  },
};

export type Sim3dBench = typeof api;
(window as unknown as { sim3dBench: Sim3dBench }).sim3dBench = api;
