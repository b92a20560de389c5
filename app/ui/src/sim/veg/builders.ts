// The scenery and vegetation builders the designer registers with its world.
import { buildScenery, disposeFloraShapes } from '../scenery';
import type { World, WorldBuilders } from '../world/world';
import { disposePlantModels, loadPlantModel } from './models';
import { chooseVegetation } from './select';
import { coverSampler, measuredPlants, speciesMix, terrainSampler } from './samplers';
import { Vegetation } from './vegetation';
import { dryColorOf } from '../terrain/cover';
import { Ground } from '../terrain/ground';
import type { LandCover } from '../geodata/aerial';
import { buildContext, disposeContext } from '../geodata/context-meshes';
import type { Neighbourhood } from '../geodata/map-features';
import type { Group } from 'three';
import type { Terrain } from '../terrain/terrain';
import { neighbourhoodBlock } from '../geo/neighbourhood';

/** Vegetation is drawn with real shadows out to this far beyond the lot's half side. */
const SHADOW_REACH = 45;

/** Decides which plants stand and hands them to the vegetation (steps 1 to 6). */
export function rebuildVeg(w: World, veg: Vegetation): void {
  const p = w.preset;
  const choice = chooseVegetation({
    scenery: w.scenery?.veg ?? [],
    biomeId: w.biome.id,
    half: w.half,
    quality: { key: p.key, near: p.sceneryNear },
    terrain: terrainSampler(w.terrain, w.lat),
    cover: coverSampler(w.landcover),
    measured: measuredPlants(w.plants),
    mix: speciesMix(w.treeMix),
    look: w.look,
    aerialHalf: w.aerial ? w.aerialHalf || w.half : null,
    blocked: neighbourhoodBlock(w.context)?.blocked ?? null,
    camClear: w.camClear,
    itemClear: w.itemClear,
    clearBrush: w.clearBrush,
    onProperty: (x, z, margin) => w.onProperty(x, z, margin),
  });
  w.vegAll = choice.all;
  w.vegCleared = choice.cleared;
  w.brushCleared = choice.brushCleared;
  void veg.set(choice.shown, w.half + SHADOW_REACH, p.shadows).then(() => w.requestRender());
}

/** Scenery around the lot from its biome, and the vegetation of the scenery and outside data. */
/** The neighbourhood's meshes for the world's context (none without a loaded neighbourhood). */
function rebuildContext(w: World, old: Group | null): Group | null {
  if (old) disposeContext(old);
  const n = neighbourhoodBlock(w.context) ? (w.context as Neighbourhood) : null;
  if (!n) return null;
  const t = w.terrain;
  const group = buildContext(
    n,
    {
      natural: (x, z) => (t ? (t.natural ?? t.heightAt).call(t, x, z) : 0),
      levelled: (x, z) => w.heightAt(x, z),
    },
    w.preset.key === 'low' ? { onlyOnProperty: (x, z) => w.onProperty(x, z, 0) } : {},
  );
  w.ctxGroup.add(group);
  return group;
}

export function landBuilders(): WorldBuilders {
  let veg: Vegetation | null = null;
  let context: Group | null = null;
  return {
    context: (w) => {
      context = rebuildContext(w, context);
    },
    scenery: (w) => {
      const p = w.preset;
      const t = w.terrain;
      return buildScenery(
        w.biome,
        w.half,
        w.material,
        { near: p.sceneryNear, far: p.sceneryFar },
        p.shadows,
        t
          ? { heightAt: (x, z) => (t.natural ?? t.heightAt).call(t, x, z), sea: t.sea ?? -Infinity }
          : null,
        neighbourhoodBlock(w.context),
      );
    },
    // The designer's only terrain is the loaded one: the world's view of it is narrower. A ground
    // drawn again (a new lot size) keeps the land cover's tint.
    ground: (w, t) => {
      const g = new Ground(t as Terrain, w.biome, w.half, w.preset.sceneryNear);
      if (w.landcover || w.landcoverWide)
        g.setCover(w.landcover as LandCover | null, w.landcoverWide as LandCover | null);
      return g;
    },
    dryColor: (id) => dryColorOf(id),
    vegetation: (w) => {
      veg ??= new Vegetation(w.veg, (id, band) => loadPlantModel(id, band));
      rebuildVeg(w, veg);
    },
    dispose: () => {
      if (context) disposeContext(context);
      context = null;
      veg?.dispose();
      veg = null;
      void disposePlantModels();
      disposeFloraShapes();
    },
  };
}
