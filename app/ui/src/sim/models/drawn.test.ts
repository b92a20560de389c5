// What is drawn is counted: a model shows solar panels only when its catalogue item counts their
// output, and a chimney only when it counts a stove's heat, so the lot never promises power or
// heat the math leaves out.
import { describe, expect, it } from 'vitest';
import { createCatalog, PRESETS } from '../catalog';
import { computeDesignMath } from '../design/math';
import { itemGenWh } from '../solvane';
import {
  MODEL_BUILDERS,
  builderFor,
  colorOf,
  isSolidPart,
  modelSeed,
  propBuilder,
  seededRandom,
  type SolidPart,
} from './index';

/**
 * Models whose panel is the thing itself or feeds only the thing: a solar water heater's
 * collector (its output is hot water) and a pump station's panel (its output is pumped water).
 */
const OWN_USE_PANELS = new Set(['solarwaterheater', 'solarPumpStation']);

/**
 * Models whose fire heats only the thing itself: the wood-fired tub's stove heats its water and
 * the sap evaporator's arch boils its sap.
 */
const OWN_USE_FIRES = new Set(['hottub', 'mapleEvaporator']);

function solids(model: string): SolidPart[] {
  const builder = Object.hasOwn(MODEL_BUILDERS, model)
    ? MODEL_BUILDERS[model]
    : (propBuilder(model) ?? builderFor(model));
  return builder.build(seededRandom(modelSeed(model))).filter(isSolidPart);
}

/** The solids a model draws in the solar-cell blue (fruit of the same blue left out). */
function panelParts(model: string): SolidPart[] {
  const cell = colorOf('cell');
  return solids(model).filter(
    (p) => p.name !== 'fruit' && p.color.every((v, i) => Math.abs(v - cell[i]) < 1e-6),
  );
}

const catalog = createCatalog();
catalog.registerCustomBuilds();

describe('drawn panels', () => {
  it.each(catalog.items.map((i) => [i.id, i.builder] as const))(
    '%s (model %s) draws panels exactly when it counts their watts',
    (id, model) => {
      if (OWN_USE_PANELS.has(model)) return;
      const watts = catalog.byId.get(id)!.specs?.watts ?? 0;
      expect(panelParts(model).length > 0).toBe(watts > 0);
    },
  );

  // Retired items are no longer offered; the bathhouse's model is its parts-list build's, which
  // counts the tub stove's heat.
  it.each(catalog.items.filter((i) => !i.retired).map((i) => [i.id, i.builder] as const))(
    "%s (model %s) draws a chimney only when it counts a stove's heat",
    (id, model) => {
      if (OWN_USE_FIRES.has(model)) return;
      const chimney = solids(model).some((p) => p.name === 'chimney');
      if (chimney) expect(catalog.byId.get(id)!.specs?.btu ?? 0).toBeGreaterThan(0);
    },
  );

  it('gives the starter homestead the energy of the panels it shows', () => {
    const preset = PRESETS.find((p) => p.id === 'kvth-stage5')!;
    const layout = {
      v: 1,
      acres: preset.acres,
      people: preset.people,
      level: 'frugal' as const,
      extras: [],
      items: preset.items.map((p, i) => ({ uid: `u${i}`, id: p.id, x: p.x, z: p.z, rot: 0 })),
    };
    // As it starts, and with three 200 W panels set out beside the cabin.
    const withPanels = {
      ...layout,
      items: [
        ...layout.items,
        ...[0, 1, 2].map((i) => ({ uid: `p${i}`, id: 'panel200', x: 4 + i, z: 0, rot: 0 })),
      ],
    };
    const county = { solar_kwh_m2_day: 5 };
    const drawnWh = (l: typeof layout) => {
      const dm = computeDesignMath(l, catalog, { county });
      const drawn = dm.placed
        .filter((p) => panelParts(p.item.builder).length > 0)
        .reduce((s, p) => s + itemGenWh(p.item, 5), 0);
      return [dm.math.energy.genWh, drawn];
    };
    expect(drawnWh(layout)).toEqual([0, 0]);
    // Set out at rotation 0 they face west: each counts as rated for that facing.
    const [gen, drawn] = drawnWh(withPanels);
    expect(drawn).toBe(gen);
    expect(gen).toBeGreaterThan(0);
    expect(gen).toBeLessThan(2250);
    const dm = computeDesignMath(layout, catalog, { county });
    // The cabin kit is the building only: a bare roof, and nothing in from it.
    expect(panelParts('cabin')).toEqual([]);
    expect(dm.math.checks.find((c) => c.key === 'power')!.detail).toBe(
      '0 Wh in · 900 Wh out / day',
    );
  });
});
