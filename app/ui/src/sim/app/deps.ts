// The designer's real surroundings: the 3D world, the model kit, the thumbnail renderer, the
// page's storage, clock and timers, and the account's design calls.
import {
  BIOMES,
  clockLabel,
  dayLabel,
  dayOfYear,
  matchBiome,
  pickQuality,
  qualityPreset,
  seasonAt,
  World,
} from '../world';
import {
  attachDetailed,
  detailedOf,
  disposeModelCaches,
  makeModelObject,
  modelDataOf,
  poseHeld,
  setInteriorProvider,
  setObjectClip,
  tickDetailed,
} from '../models';
import type { Group, Object3D } from 'three';
import { renderThumbnails, startSpin, stopSpin as stopThumbSpin } from '../thumbs';
import { INTERIOR_PROVIDER } from '../interior';
import { landBuilders } from '../veg';
import { currentSession } from '../../lib/session';
import { deleteDesign, getDesign, listDesigns, saveDesign } from '../../lib/designs';
import { windowClock } from './loop';
import { localTextStore } from './settings';
import { windowTimers } from './toast';
import type { SimDeps } from './ports';

/** Turns a low-poly rotor, or steps a detailed model's spinners, clips and movers. */
function tickModel(obj: Object3D, dt: number): boolean {
  const record = detailedOf(obj);
  if (record) return tickDetailed(record, dt);
  const rotor = modelDataOf(obj as Group)?.rotor;
  if (!rotor) return false;
  rotor.mesh.rotation[rotor.axis] += rotor.speed * dt;
  return true;
}

export function liveDeps(): SimDeps {
  setInteriorProvider(INTERIOR_PROVIDER);
  return {
    world: {
      createWorld: (stage, biome, quality) => new World(stage, biome, quality, landBuilders()),
      pickQuality: (stored) => pickQuality(stored),
      landscapes: BIOMES,
      matchLandscape: (county) => matchBiome(county).id,
      antialias: (key) => qualityPreset(key).antialias,
      seasonAt: (doy, lat, county, biome) => seasonAt(doy, lat, county, biome),
      clockLabel,
      dayLabel,
      dayOfYear,
    },
    models: {
      makeObject: (id, material, options) => makeModelObject(id, material, options),
      attachDetailed: async (obj, id, quality) =>
        (await attachDetailed(obj, id, qualityPreset(quality))) !== undefined,
      tick: (obj, dt) => tickModel(obj, dt),
      setClip: (obj, clip) => setObjectClip(obj, clip),
      pose: (obj) => {
        const record = detailedOf(obj);
        if (record) poseHeld(record);
      },
      releaseCaches: () => disposeModelCaches(),
    },
    thumbs: renderThumbnails,
    spin: (host, model) => startSpin(host, model),
    stopSpin: () => stopThumbSpin(),
    store: localTextStore(),
    clock: windowClock,
    timers: windowTimers,
    now: () => Date.now(),
    random: () => Math.random(),
    search: () =>
      window.location.search ||
      (window.location.hash.includes('?')
        ? window.location.hash.slice(window.location.hash.indexOf('?'))
        : ''),
    log: (m, d) => console.warn(m, d ?? ''),
    openWindow: (url) => void window.open(url, '_blank', 'noopener'),
    confirm: (text) => window.confirm(text),
    account: {
      signedIn: () => currentSession() !== null,
      designs: { list: listDesigns, get: getDesign, save: saveDesign, remove: deleteDesign },
    },
  };
}
