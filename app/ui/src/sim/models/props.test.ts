import { describe, expect, it } from 'vitest';
import {
  colorOf,
  DETAILED_NAMES,
  MODEL_BUILDERS,
  hullArrays,
  arraysBox,
  isSolidPart,
  knownBox,
  lowPolyModel,
  seededRandom,
} from './index';
import { PROPS, propBox } from './props-table';
import { drawnProp, fitPartsToBox, propBuilder } from './props';
import { TOOL_FORMS } from './props-tools';
import { HERDS } from '../herd/table';
import { BUILTIN_INTERIORS } from '../interior/builtins';
import { createCatalog, PACK_MODELS } from '../catalog';
import sampleSystems from '../../../public/sample/systems.json';

describe('props table', () => {
  it('has one row for each detailed name without a builder, and no other', () => {
    const without = DETAILED_NAMES.filter((n) => !Object.hasOwn(MODEL_BUILDERS, n));
    expect(without).toHaveLength(175);
    expect(Object.keys(PROPS).sort()).toEqual([...without].sort());
  });

  it('rows have positive sizes and known palette colours', () => {
    for (const [id, row] of Object.entries(PROPS)) {
      for (const s of row.size) expect(s, id).toBeGreaterThan(0);
      expect(row.what.length, id).toBeGreaterThan(3);
      for (const c of row.colors) expect(() => colorOf(c), `${id} ${c}`).not.toThrow();
      expect(() => lowPolyModel(id), id).not.toThrow();
    }
  });

  it('each stand-in is drawn by its archetype and spans its known box within 2 cm', () => {
    const off: string[] = [];
    for (const id of Object.keys(PROPS)) {
      const parts = propBuilder(id)!.build(seededRandom(1)).filter(isSolidPart);
      const box = arraysBox(hullArrays(parts, 0, 1).position);
      const want = knownBox(id)!;
      // A housing's herd may roam beyond the row's box; the known box then spans it too.
      const row = propBox(PROPS[id]);
      if (Object.hasOwn(HERDS, id) && PROPS[id].kind !== 'animal')
        row.forEach((v, i) => expect(i < 3 ? want[i] < v + 0.02 : want[i] > v - 0.02).toBe(true));
      else expect(want).toEqual(row);
      if (!box || box.some((v, i) => Math.abs(v - want[i]) >= 0.02))
        off.push(`${id}: ${box?.map((v) => v.toFixed(3)).join(' ')}`);
    }
    expect(off).toEqual([]);
  }, 30_000);

  it('tools and workshop pieces are drawn at their size, so the fit keeps wheels and stones round', () => {
    const rows = Object.entries(PROPS).filter(([, row]) => row.form && row.form in TOOL_FORMS);
    expect(rows.map(([id]) => id).sort()).toEqual(
      [
        'dryingRack',
        'milkingStand',
        'canningStation',
        'walkBehindTractor',
        'logSplitter',
        'hayFeeder',
        'picnicTable',
        'pergola',
        'trellisArch',
        'canoeRack',
        'bikeRack',
        'concreteMixer',
        'gardencart',
        'wheelbarrow',
        'cargoBike',
        'dairyTools',
        'fencingTools',
        'grindstone',
        'pedalGen',
        'sawbuck',
        'shavingHorse',
        'toolrack',
        'wheelHoe',
        'milkStation',
        'seedrack',
        'fodderRack',
        'winnowingStation',
        'campKitchen',
        'fiberStation',
        'harvestWashStation',
        'pottingbench',
        'lumberRack',
        'atv',
        'tractor',
        'solarGenCart',
        'ciderPress',
        'coolerBox',
        'grainMill',
        'honeyExtractor',
        'poultryFeeder',
        'rocketStove',
        'smoker',
        'welder',
        'woodCookstove',
        'wringerWasher',
        'zeerPot',
        'forge',
        'mapleEvaporator',
        'solarDehydrator',
        'brooder',
        'compostTumbler',
        'feedBins',
        'harvestCrates',
        'wormbin',
        'fermentationCrocks',
        'springBox',
        'sandFilter',
        'ceramicFilter',
        'waterTrough',
        'stormShelter',
        'satDish',
        'solarTracker',
        'humanureBins',
        'manureBin',
        'weatherStation',
        'verticalWind',
        'radioMast',
        'handpump',
        'deerStand',
        'solarPumpStation',
        'solarFenceCharger',
        'solarSuitcase',
        'hoopbed',
        'growbags',
        'mapleTap',
        'stoneTub',
        'hayboxCooker',
        'bulkStorage',
        'sawmill',
        'clothesline',
        'chickenTractor',
        'boardwalk',
        'stonePatio',
        'reedBed',
        'coldPlunge',
        'hayStack',
        'cornCrib',
        'roundPen',
        'utilityTrailer',
        'cattlePanelHoop',
        'trellisTunnel',
        'coldframe',
        'hayWagon',
        'treehouse',
        'aframe',
        'containerCabin',
        'vardo',
        'skoolie',
        'overlandTrailer',
        'solarStill',
        'waterTower',
      ].sort(),
    );
    const stretched: string[] = [];
    for (const [id, row] of rows) {
      const parts = drawnProp(row, seededRandom(1)).filter(isSolidPart);
      const b = arraysBox(hullArrays(parts, 0, 1).position)!;
      const scale = [0, 1, 2].map((i) => row.size[i] / (b[i + 3] - b[i]));
      if (scale.some((s) => Math.abs(s - 1) > 0.1))
        stretched.push(`${id}: ${scale.map((s) => s.toFixed(2)).join(' ')}`);
    }
    expect(stretched).toEqual([]);
  });

  it('fitting moves lamps with the solids and leaves a list without solids alone', () => {
    const fitted = fitPartsToBox(
      [
        {
          name: 's',
          color: [1, 1, 1],
          pts: [
            [0, 0, 0],
            [1, 0, 0],
            [0, 1, 0],
            [0, 0, 1],
          ],
        },
        { light: true, name: 'lamp', pos: [1, 1, 1], color: [1, 1, 1], intensity: 1 },
      ],
      [-2, 0, -2, 2, 4, 2],
    );
    expect(fitted[1]).toMatchObject({ pos: [2, 4, 2] });
    const lampOnly = [
      {
        light: true as const,
        name: 'lamp',
        pos: [1, 1, 1] as [number, number, number],
        color: [1, 1, 1] as [number, number, number],
        intensity: 1,
      },
    ];
    expect(fitPartsToBox(lampOnly, [0, 0, 0, 1, 1, 1])).toEqual(lampOnly);
  });
});

describe('the A-frame and its floor plan', () => {
  // Floor point (x, y) is the model point (x, floor, -y): the plan's +X wall is the model's +x side.
  const plan = BUILTIN_INTERIORS.aframe;
  const parts = propBuilder('aframe')!.build(seededRandom(1)).filter(isSolidPart);
  const boxOf = (name: string) =>
    parts.filter((p) => p.name === name).map((p) => arraysBox(hullArrays([p], 0, 1).position)!);

  it('has its door on the side the plan puts it, at the same place along that wall', () => {
    const door = plan.openings.find((o) => o.kind === 'door')!;
    expect(door.face).toBe('+X');
    const [box] = boxOf('door');
    const [x0, , z0, x1, , z1] = box;
    expect(x0).toBeGreaterThan(plan.floor.x1 - 0.1);
    expect(x1 - x0).toBeLessThan(0.2);
    expect((z0 + z1) / 2).toBeCloseTo(-door.u, 1);
    expect(z1 - z0).toBeCloseTo(door.w, 1);
  });

  it('encloses the plan floor between its gables and under its roof', () => {
    const gables = boxOf('gable');
    const back = Math.min(...gables.map((b) => b[0]));
    const front = Math.max(...gables.map((b) => b[3]));
    expect(back).toBeLessThanOrEqual(plan.floor.x0);
    expect(front).toBeGreaterThanOrEqual(plan.floor.x1);
    // The roof's two slopes stand across z, wider than the floor.
    const roofs = boxOf('roof');
    expect(Math.min(...roofs.map((b) => b[2]))).toBeLessThan(-plan.floor.y1);
    expect(Math.max(...roofs.map((b) => b[5]))).toBeGreaterThan(-plan.floor.y0);
    for (const r of roofs) expect(r[3] - r[0]).toBeGreaterThan(plan.floor.x1 - plan.floor.x0);
  });
});

describe.each([['containerCabin'], ['skoolie']])('the %s and its floor plan', (id) => {
  // Floor point (x, y) is the model point (x, floor, -y): the plan's +X wall is the model's +x side.
  const plan = BUILTIN_INTERIORS[id];
  const parts = propBuilder(id)!.build(seededRandom(1)).filter(isSolidPart);
  const boxOf = (name: string) =>
    parts.filter((p) => p.name === name).map((p) => arraysBox(hullArrays([p], 0, 1).position)!);

  it('has its door in the wall the plan puts it, at the same place along that wall', () => {
    const o = plan.openings.find((x) => x.kind === 'door')!;
    expect(o.face).toBe('+X');
    const [[x0, , z0, x1, , z1]] = boxOf('door');
    expect(x0).toBeGreaterThan(plan.floor.x1 - 0.1);
    expect(x1 - x0).toBeLessThan(0.2);
    expect((z0 + z1) / 2).toBeCloseTo(-o.u, 1);
    expect(z1 - z0).toBeCloseTo(o.w, 1);
  });

  it('runs along the plan and holds its floor inside the body, under the roof', () => {
    const [[x0, y0, z0, x1, y1, z1]] = boxOf('body');
    const f = plan.floor;
    expect(x0).toBeLessThanOrEqual(f.x0);
    expect(x1).toBeGreaterThanOrEqual(f.x1);
    expect(z0).toBeLessThanOrEqual(-f.y1);
    expect(z1).toBeGreaterThanOrEqual(-f.y0);
    // Its width is the floor's and a wall's each side, not the floor's length.
    expect(x1 - x0 - (f.x1 - f.x0)).toBeLessThan(0.2);
    expect(y0).toBeLessThan(f.z);
    expect(y1).toBeGreaterThan(f.z + plan.ceiling_at_wall);
  });
});

describe('the container cabin', () => {
  const plan = BUILTIN_INTERIORS.containerCabin;
  const parts = propBuilder('containerCabin')!.build(seededRandom(1)).filter(isSolidPart);
  const boxOf = (name: string) =>
    parts.filter((p) => p.name === name).map((p) => arraysBox(hullArrays([p], 0, 1).position)!);

  it.each([
    ['door', 'door'],
    ['window', 'glass'],
  ])('has its %s at the height and size the plan gives, on its +x side', (kind, part) => {
    const o = plan.openings.find((x) => x.kind === kind)!;
    const [[x0, y0, z0, , y1, z1]] = boxOf(part);
    expect(x0).toBeGreaterThan(plan.floor.x1 - 0.1);
    expect((z0 + z1) / 2).toBeCloseTo(-o.u, 1);
    expect(z1 - z0).toBeCloseTo(o.w, 1);
    expect(y0).toBeCloseTo(plan.floor.z + o.z, 1);
    expect(y1 - y0).toBeCloseTo(o.h, 1);
  });
});

describe('catalog models', () => {
  it('every loaded catalog item, the sample pack included, has a builder or a known box', () => {
    const catalog = createCatalog();
    catalog.registerCustomBuilds();
    catalog.registerPackSystems(sampleSystems);
    const builders = [
      ...catalog.items.map((i) => i.builder ?? 'crate'),
      ...Object.values(PACK_MODELS).map((m) => m.builder),
    ];
    expect(catalog.items.some((i) => i.source === 'pack')).toBe(true);
    const missing = builders.filter((b) => !Object.hasOwn(MODEL_BUILDERS, b) && !knownBox(b));
    expect(missing).toEqual([]);
  });
});
