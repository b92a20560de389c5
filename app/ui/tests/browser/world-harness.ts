// Entry of the 3D world's browser harness: mounts a World in a fixed-size host and exposes the
// calls the tests make as `window.twWorld`.
import { Box3, Ray, Vector3 } from 'three';
import { World } from '../../src/sim/world/world';
import { guessQuality, probeRenderer } from '../../src/sim/world/quality';
import type { QualityKey } from '../../src/sim/world/quality-presets';

let world: World | null = null;

/** RGB (0..255) of the pixel at (x, y) from the top-left of the freshly drawn frame. */
function pixelAt(w: World, x: number, y: number): [number, number, number] {
  const gl = w.renderer.getContext();
  const buf = new Uint8Array(4);
  const r = w.renderer.getPixelRatio();
  gl.readPixels(Math.round(x * r), gl.drawingBufferHeight - 1 - Math.round(y * r), 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, buf);
  return [buf[0], buf[1], buf[2]];
}

export const api = {
  renderer: () => probeRenderer(),
  guess: () => guessQuality(),
  mount(width: number, height: number, quality: QualityKey = 'low', biome = 'appalachian') {
    world?.dispose();
    const host = document.createElement('div');
    host.id = 'world-host';
    host.style.cssText = `width:${width}px;height:${height}px;position:fixed;left:0;top:0`;
    document.body.replaceChildren(host);
    world = new World(host, biome, quality);
    return { canvas: host.querySelector('canvas.sim-canvas') !== null, webgl2: world.renderer.capabilities.isWebGL2 };
  },
  /** Draws at an hour and reads a few pixels: sky high up, lawn at the centre. */
  frame(hour: number, points: [number, number][]) {
    const w = world!;
    w.setTime(hour);
    w.render();
    return { pixels: points.map(([x, y]) => pixelAt(w, x, y)), lampOn: w.li.lampOn, calls: w.renderer.info.render.calls };
  },
  /** Puts the camera at `pos` looking at `target`. */
  view(pos: [number, number, number], target: [number, number, number]) {
    const w = world!;
    w.camera.position.set(...pos);
    w.controls.target.set(...target);
    w.controls.update();
  },
  lot(acres: number) {
    const w = world!;
    w.setAcres(acres);
    const names = w.parcel.children.map((c) => c.name);
    const hit = w.rayGround(new Ray(new Vector3(3, 10, -2), new Vector3(0, -1, 0)));
    const miss = w.rayGround(new Ray(new Vector3(3, 10, -2), new Vector3(0, 1, 0)));
    return { half: w.half, names, hit: hit?.toArray() ?? null, miss, far: w.controls.maxDistance };
  },
  shadow(min: [number, number, number] | null, max: [number, number, number] | null) {
    const w = world!;
    w.fitShadow(min && max ? new Box3(new Vector3(...min), new Vector3(...max)) : null);
    const cam = w.sun.shadow.camera;
    return { center: w.shadowCenter.toArray(), radius: w.shadowRadius, near: cam.near, far: cam.far, right: cam.right };
  },
  quality(key: QualityKey) {
    const w = world!;
    w.setQuality(key);
    return { shadows: w.renderer.shadowMap.enabled, lamps: w.lamps.filter((l) => l.visible).length, map: w.sun.shadow.mapSize.x };
  },
  dispose() {
    world?.dispose();
    world = null;
    return document.querySelectorAll('canvas').length;
  },
};

(window as unknown as { twWorld: typeof api }).twWorld = api;
