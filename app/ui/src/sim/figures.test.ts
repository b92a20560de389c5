import { describe, expect, it } from 'vitest';
import { createCatalog } from './catalog';
import { computeDesignMath } from './design/math';
import type { DesignLayout } from './design/types';
import { siteIo } from './figures';
import { fmtRange } from './solvane';
import { flowLabel, flowUnit } from './flows';
import { inspectorHtml } from './panels/inspector';
import { mathHtml } from './panels/math';
import type { CatalogItem, CountyClimate, IoLine } from './types';

// A county whose sun and rain differ from every default and from the io table's typical site.
const COUNTY: CountyClimate = {
  name: 'Sample',
  state: 'NM',
  solar_kwh_m2_day: 5.8,
  rainfall_in: 14,
  temp_min_f: 22,
};

const catalog = createCatalog();
catalog.registerCustomBuilds();

function layout(...ids: string[]): DesignLayout {
  return {
    v: 1,
    acres: 1,
    people: 1,
    level: 'frugal',
    extras: [],
    items: ids.map((id, i) => ({ uid: `u${i}`, id, x: i * 4, z: 0, rot: 0 })),
  };
}

const sum = (lines: readonly IoLine[], keep: (l: IoLine) => boolean): number =>
  lines.filter(keep).reduce((s, l) => s + (l.perDay ?? 0), 0);
const isGen = (l: IoLine): boolean =>
  l.flow === 'electricity' &&
  flowUnit(l) === 'Wh/day' &&
  ['Solar power', 'Wind power', 'Hydro power'].includes(flowLabel(l));

const things = catalog.items.filter((i) => i.category && !['man', 'woman', 'kid'].includes(i.id));

describe('one figure per system output', () => {
  it.each(things.map((i) => [i.id, i] as const))(
    '%s: the inspector gives the figures the math panel counts',
    (_id, item: CatalogItem) => {
      const dm = computeDesignMath(layout(item.id), catalog, { county: COUNTY });
      // The inspector shows the thing as the sums count it (a panel rated for its facing).
      const io = siteIo(dm.placed[0]?.item ?? item, dm.site);
      const m = dm.math;
      expect(sum(io.outputs, isGen)).toBeCloseTo(m.energy.genWh, 9);
      for (const l of io.inputs.filter((x) => x.flow === 'sunlight' && x.perDay !== undefined))
        expect(l.perDay).toBe(m.energy.psh);
      // The power an item draws is the load the math counts, nothing when it counts none.
      expect(sum(io.inputs, (l) => l.flow === 'electricity' && flowUnit(l) === 'Wh/day')).toBe(
        m.energy.loadWh,
      );
      if (m.energy.storageWh > 0)
        expect(sum(io.outputs, (l) => flowUnit(l) === 'Wh stored')).toBe(m.energy.storageWh);
      const stored = io.outputs.filter((l) => l.flow === 'water' && flowUnit(l) === 'gal stored');
      // Water the math doesn't count as stored says so on its line (a pond's irrigation water).
      if (m.water.storageGal > 0) expect(sum(stored, () => true)).toBe(m.water.storageGal);
      else for (const l of stored) expect(l.note).toMatch(/not drinking/);
      if (m.heat.haveBtu > 0)
        expect(io.outputs.find((l) => l.flow === 'heat' && l.perDay !== undefined)?.perDay).toBe(
          m.heat.haveBtu,
        );
      // A roof's catch, counted when a rain tote stands against it.
      const withTote = computeDesignMath(layout(item.id, 'ibc'), catalog, { county: COUNTY });
      const rain = io.outputs.find((l) => flowLabel(l) === 'Rain catchment');
      expect((rain?.perDay ?? 0) * 365).toBeCloseTo(
        item.builder === 'ibc' ? 0 : withTote.math.water.catchGalYr,
        6,
      );
      const food = io.outputs.find((l) => l.flow === 'food' && flowUnit(l) === 'kcal/day');
      const node = dm.graph.nodes.find((n) => n.uid === 'u0' && !n.id.endsWith(':pv'));
      const given = node?.outs.find((p) => p.flow === 'food')?.qty;
      if (item.category === 'Food') expect(food?.perDay).toBe(given);
    },
  );

  it('shows a 200 W panel as the math panel works it out, in words', () => {
    const dm = computeDesignMath(layout('panel200'), catalog, { county: null });
    // Set out at rotation 0 it faces west, so it counts for less than its 200 W.
    const item = dm.placed[0].item;
    const w = item.specs.watts!;
    expect(w).toBeLessThan(200);
    const wh = Math.round(w * 4.5 * 0.75);
    const insp = inspectorHtml({
      thing: { uid: 'u0', id: 'panel200' },
      item,
      chores: false,
      animated: false,
      info: false,
      site: dm.site,
    })!.toString();
    const math = mathHtml({
      math: dm.math,
      balance: dm.balance,
      graph: dm.graph,
      people: 1,
      level: 'frugal',
      count: 1,
      extras: [],
      open: new Set(),
    }).toString();
    expect(math).toContain(`${w} W × 4.5 h × 0.75 = ${wh} Wh`);
    expect(insp).toContain('4.5 peak sun h');
    expect(insp).toContain(`${wh} Wh`);
    expect(insp).not.toContain('600 Wh');
  });

  it('prices a fitted home on its card as the total counts it, fit-out included', () => {
    const state = layout('cabin');
    state.items[0].interior = {
      items: [{ pid: 'natures-head', x: 1.904, y: 1.1, rot: 270 }],
      fixtures: [],
    };
    const dm = computeDesignMath(state, catalog, { county: COUNTY });
    const bare = catalog.byId.get('cabin')!;
    // The fit-out adds to the home's price: the card must not show the bare home's.
    expect(dm.math.costLow).toBeGreaterThan(bare.price);
    const card = inspectorHtml({
      thing: state.items[0],
      item: dm.placed[0].item,
      chores: false,
      animated: false,
      info: false,
    })!.toString();
    expect(card).toContain(
      `<span class="sim-cost">${fmtRange(dm.math.costLow, dm.math.costHigh)}</span>`,
    );
  });

  it('gives the shed cabin no panels, sun or stove, and its 900 Wh a day of use', () => {
    const cabin = catalog.byId.get('cabin')!;
    const io = siteIo(cabin, computeDesignMath(layout('cabin'), catalog).site);
    const labels = [...io.inputs, ...io.outputs].map(flowLabel);
    expect(labels).not.toContain('Solar power');
    expect(labels).not.toContain('Wood stove heat');
    expect(labels).not.toContain('Sunlight');
    expect(io.inputs.find((l) => l.flow === 'electricity')?.perDay).toBe(900);
  });
});
