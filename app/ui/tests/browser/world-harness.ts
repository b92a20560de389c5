// Entry of the 3D world's browser harness: mounts a World in a fixed-size host and exposes the
// calls the tests make as `window.twWorld`.
import { Box3, Group, Ray, Vector3 } from 'three';
import { World, type Look } from '../../src/sim/world/world';
import { guessQuality, probeRenderer } from '../../src/sim/world/quality';
import { seasonAt, seasonUniforms } from '../../src/sim/world/season';
import type { QualityKey } from '../../src/sim/world/quality-presets';

let world: World | null = null;

/** RGB (0..255) of the pixel at (x, y) from the top-left of the freshly drawn frame. */
function pixelAt(w: World, x: number, y: number): [number, number, number] {
  const gl = w.renderer.getContext();
  const buf = new Uint8Array(4);
  const r = w.renderer.getPixelRatio();
  gl.readPixels(
    Math.round(x * r),
    gl.drawingBufferHeight - 1 - Math.round(y * r),
    1,
    1,
    gl.RGBA,
    gl.UNSIGNED_BYTE,
    buf,
  );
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
    return {
      canvas: host.querySelector('canvas.sim-canvas') !== null,
      webgl2: world.renderer.capabilities.isWebGL2,
    };
  },
  /** Draws at an hour and reads a few pixels: sky high up, lawn at the centre. */
  frame(hour: number, points: [number, number][]) {
    const w = world!;
    w.setTime(hour);
    w.render();
    return {
      pixels: points.map(([x, y]) => pixelAt(w, x, y)),
      lampOn: w.li.lampOn,
      calls: w.renderer.info.render.calls,
    };
  },
  /** Pixels at noon on a day of the year at latitude 45 in a look; answers the season's snow too. */
  seasonLook(doy: number, look: Look, points: [number, number][]) {
    const w = world!;
    const season = seasonAt(doy, 45);
    w.setSeason(doy, 45, season);
    w.setLook(look);
    w.setTime(12.5);
    w.render();
    return { snow: season.snow, pixels: points.map(([x, y]) => pixelAt(w, x, y)) };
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
    return {
      center: w.shadowCenter.toArray(),
      radius: w.shadowRadius,
      near: cam.near,
      far: cam.far,
      right: cam.right,
    };
  },
  quality(key: QualityKey) {
    const w = world!;
    w.setQuality(key);
    return {
      shadows: w.renderer.shadowMap.enabled,
      lamps: w.lamps.filter((l) => l.visible).length,
      map: w.sun.shadow.mapSize.x,
    };
  },
  /** Biome, fog and season switches and what the light does with them. */
  looks() {
    const w = world!;
    w.setBiome('atlantis');
    const fallback = w.biome.id;
    w.setBiome('desert');
    w.setTime(12);
    const desertFog = w.fog.density;
    const desertHemi = w.hemi.groundColor.getHexString();
    const season = seasonAt(25, 45);
    w.setSeason(25, 45, season);
    const u = seasonUniforms();
    const snow = u.uSnow.value;
    w.setSeason(172, 38, seasonAt(172, 38));
    w.setBiome('appalachian');
    w.setCinema(true);
    const cinema = {
      polar: w.controls.maxPolarAngle,
      far: w.controls.maxDistance,
      shown: w.parcel.children.filter((c) => c.visible).map((c) => c.name),
    };
    w.setCinema(false);
    return {
      fallback,
      desertFog,
      desertHemi,
      snow,
      lat: w.lat,
      cinema,
      polar: w.controls.maxPolarAngle,
    };
  },
  /** Registers counting builders and runs held and unheld scenery changes. */
  rebuilds() {
    const w = world!;
    const count = { scenery: 0, veg: 0, context: 0 };
    w.builders = {
      scenery: () => {
        count.scenery++;
        const group = new Group();
        const near = new Group();
        near.name = 'oak-near';
        const far = new Group();
        far.name = 'oak-far';
        group.add(near, far);
        return { group, veg: [], dispose: () => undefined };
      },
      vegetation: () => void count.veg++,
      context: () => void count.context++,
    };
    const snap = () => ({ ...count });
    w.setBiome('prairie');
    const afterBiome = snap();
    w.holdScenery(true);
    w.setTreeMix({ oak: 1 });
    w.setLandCover({ cells: 1 });
    w.setPlants([{ id: 'vegOak' }]);
    const held = snap();
    w.holdScenery(false);
    const released = snap();
    w.setLook('plain');
    const plainShown = w.scenery!.group.children.map((c) => c.visible);
    w.setLook('real');
    w.builders = {};
    return { afterBiome, held, released, plainShown };
  },
  /** Lights placed models' lamps at night, nearest the orbit target first. */
  lamps(hour: number) {
    const w = world!;
    w.setQuality('medium');
    w.setTime(hour);
    const models = [5, 1, 9].map((x) => {
      const g = new Group();
      g.position.set(x, 0, 0);
      g.userData = { lamps: [{ pos: [0, 2, 0], color: [1, 0.72, 0.38], intensity: 2 }] };
      return g;
    });
    w.controls.target.set(0, 0, 0);
    w.updateLamps(models);
    return w.lamps.filter((l) => l.visible).map((l) => ({ x: l.position.x, i: l.intensity }));
  },
  dispose() {
    world?.dispose();
    world = null;
    return document.querySelectorAll('canvas').length;
  },
};

(window as unknown as { twWorld: typeof api }).twWorld = api;
