// Entry of the maker showcase benchmark page: registering the hundred maker products (their
// models once, their items into a fresh catalog), and the all-hundred review lot to its first
// frame in the designer's World against the same layout of crate models.
import type { Object3D, WebGLRenderer } from 'three';
import { createCatalog } from '../../src/sim/catalog';
import { disposeModelCaches, makeModelObject, MODEL_BUILDERS } from '../../src/sim/models';
import { PANEL_MOUNTS } from '../../src/sim/interior/mounts';
import { VENDOR_PRODUCTS } from '../../src/sim/vendors/data';
import { registerMakerProducts } from '../../src/sim/vendors/items';
import { makerRows } from '../../src/sim/vendors/review';
import { World } from '../../src/sim/world/world';

const DEG = Math.PI / 180;
let world: World | null = null;

function host(): HTMLElement {
  const h = document.getElementById('stage')!;
  h.replaceChildren();
  return h;
}

/** Renders and waits for the frame to be finished (a one-pixel read forces it). */
function finish(renderer: WebGLRenderer): void {
  const gl = renderer.getContext();
  gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));
}

/** Forgets the maker models and panel mounts, as on a fresh page. */
function forgetMakers(): void {
  for (const p of VENDOR_PRODUCTS) {
    delete MODEL_BUILDERS[p.id];
    delete PANEL_MOUNTS[p.id];
  }
}

const api = {
  /** ms per registration of the hundred products on a fresh page, `reps` times. */
  register(reps: number): number[] {
    const ms: number[] = [];
    for (let i = 0; i < reps; i++) {
      forgetMakers();
      const catalog = createCatalog();
      const t0 = performance.now();
      registerMakerProducts(catalog);
      ms.push(performance.now() - t0);
    }
    return ms;
  },

  /**
   * The all-hundred lot to its first finished frame with cold model caches: building the models,
   * placing them and rendering. `crates` draws every product as the crate model instead.
   */
  firstFrame(crates: boolean): number {
    world?.dispose();
    disposeModelCaches();
    registerMakerProducts(createCatalog());
    const w = new World(host(), 'appalachian', 'low');
    world = w;
    w.setTime(12.5);
    w.camera.position.set(14, 12, 16);
    w.controls.target.set(0, 0.5, 0);
    w.controls.update();
    w.render();
    finish(w.renderer);
    const t0 = performance.now();
    const objs: Object3D[] = [];
    for (const r of makerRows(270)) {
      const obj = makeModelObject(crates ? 'crate' : r.id, w.material);
      obj.position.set(r.x, 0, r.z);
      obj.rotation.y = r.rot * DEG;
      w.items.add(obj);
      objs.push(obj);
    }
    w.updateLamps(objs);
    w.render();
    finish(w.renderer);
    return performance.now() - t0;
  },
};

export type ShowcaseBench = typeof api;
(window as unknown as { showcaseBench: ShowcaseBench }).showcaseBench = api;
