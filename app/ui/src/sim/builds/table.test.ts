import { describe, expect, it } from 'vitest';
import {
  buildSpecs,
  defaultConfig,
  DIM_KEYS,
  fitValue,
  hasFittingOption,
  visibleSlots,
  type BuildConfig,
  type ConfigurableBuild,
} from './engine';
import { BUILDS, buildById } from './table';

const FULL = new Set(['tinyhome', 'rainwater', 'raisedbed']);
const slots = BUILDS.flatMap((b) => b.slots.map((s) => ({ b, s })));
const options = slots.flatMap(({ b, s }) => s.options.map((o) => ({ b, s, o })));
const count = <T>(xs: readonly T[], f: (x: T) => boolean) => xs.filter(f).length;

/** The range a build's fit value moves in: l for box and area, d, gal or n otherwise. */
function fitRange(b: ConfigurableBuild): readonly number[] {
  const key = { box: 'l', area: 'l', round: 'd', tank: 'gal', count: 'n' }[b.size.shape] as
    'l' | 'd' | 'gal' | 'n';
  return b.size[key]!;
}

/** Every value a slider reaches, min to max by its step. */
function sliderValues(range: readonly number[]): number[] {
  const [min, max, , step] = range;
  const out: number[] = [];
  for (let v = min; v <= max + 1e-9; v += step || 1) out.push(Math.round(v * 1000) / 1000);
  return out;
}

describe('the build table', () => {
  it('holds the builds, slots and options in the counts the format fixes', () => {
    expect(BUILDS).toHaveLength(38);
    expect(slots).toHaveLength(241);
    expect(options).toHaveLength(767);
    expect(count(slots, ({ s }) => s.optional === true)).toBe(53);
    expect(count(slots, ({ s }) => s.when !== undefined)).toBe(16);
    expect(BUILDS.reduce((n, b) => n + (b.always?.length ?? 0), 0)).toBe(82);
    const shapes: Record<string, number> = {};
    for (const b of BUILDS) shapes[b.size.shape] = (shapes[b.size.shape] ?? 0) + 1;
    expect(shapes).toEqual({ box: 13, area: 8, count: 10, round: 4, tank: 3 });
    expect(new Set(BUILDS.map((b) => b.id)).size).toBe(38);
    expect(buildById('raisedbed')?.name).toBe('Raised garden bed');
    expect(buildById('nope')).toBeUndefined();
  });

  it('names a toggle of its own build in every condition', () => {
    for (const { b, s } of slots) {
      if (!s.when) continue;
      const toggle = s.when.replace(/^!/, '');
      expect(
        b.toggles?.map((t) => t.id),
        `${b.id}.${s.id}`,
      ).toContain(toggle);
    }
  });

  it('keeps option ids unique per slot and every fits range inside the size range', () => {
    for (const { b, s } of slots) {
      expect(new Set(s.options.map((o) => o.id)).size, `${b.id}.${s.id}`).toBe(s.options.length);
      const [min, max] = fitRange(b);
      for (const o of s.options) {
        if (!o.fits) continue;
        expect(o.fits[0], `${b.id}.${s.id}.${o.id}`).toBeGreaterThanOrEqual(min);
        expect(o.fits[1], `${b.id}.${s.id}.${o.id}`).toBeLessThanOrEqual(max);
      }
    }
  });

  it('gives every option a label, a note, a tier and parts; our own parts are marked and unlinked', () => {
    for (const { b, s, o } of options) {
      const where = `${b.id}.${s.id}.${o.id}`;
      expect(o.label, where).not.toBe('');
      expect(o.note, where).not.toBe('');
      expect([1, 2, 3], where).toContain(o.tier);
      expect(o.parts.length, where).toBeGreaterThan(0);
      for (const p of o.parts) {
        expect(p.each, where).toBeGreaterThanOrEqual(0);
        expect(p.covers, where).toBeGreaterThan(0);
        if (p.estimate) expect(p.url, where).toBe('');
      }
    }
    for (const b of BUILDS) {
      expect(b.basis, b.id).not.toBe('');
      expect(b.checked, b.id).toBe(FULL.has(b.id) ? '2026-10' : '');
      if (FULL.has(b.id)) continue;
      // Our own fixings are estimates; a build may instead share the tiny home's seen ones.
      const seen = new Set(buildById('tinyhome')!.always!.map((p) => p.name));
      for (const p of b.always ?? [])
        expect(p.estimate === true || seen.has(p.name), `${b.id} always ${p.name}`).toBe(true);
    }
  });

  it('has a fitting option at every slider-reachable size but the two kits', () => {
    const misses: string[] = [];
    for (const b of BUILDS) {
      for (const v of sliderValues(fitRange(b))) {
        const dims: Record<string, number> = { ...defaultConfig(b).dims };
        const key = DIM_KEYS.find((k) => b.size[k] === fitRange(b))!;
        dims[key] = v;
        for (const s of b.slots)
          if (!hasFittingOption(b, s, dims)) misses.push(`${b.id}.${s.id}@${v}`);
      }
    }
    const kitsOut = [
      ...['8', '10', '12', '14'].map((v) => `runin.kit@${v}`),
      ...['16', '17', '18', '19', '20'].map((v) => `pergola.kit@${v}`),
    ];
    expect(misses.sort()).toEqual(kitsOut.sort());
  });

  it('keeps the yurt maker covers premium and the fabric covers not', () => {
    const cover = buildById('yurt')!.slots.find((s) => s.id === 'roofcover')!;
    const tier = (id: string) => cover.options.find((o) => o.id === id)!.tier;
    for (const id of ['py16', 'py20', 'py24', 'py30']) expect(tier(id)).toBe(3);
    expect(tier('vinyl')).not.toBe(3);
    expect(tier('canvas')).not.toBe(3);
  });
});

describe('specs the table feeds', () => {
  const with_ = (
    id: string,
    pick: Record<string, string | null>,
  ): [ConfigurableBuild, BuildConfig] => {
    const b = buildById(id)!;
    const cfg = defaultConfig(b);
    return [b, { ...cfg, pick: { ...cfg.pick, ...pick } }];
  };

  it.each([
    ['firebrick8', 27000],
    ['firebrick6', 15000],
    ['ifb', 15000],
  ])('a rocket mass heater with the %s core gives %s BTU an hour', (core, btu) => {
    expect(buildSpecs(...with_('rmh', { core })).btu).toBe(btu);
  });

  it('gives a film-covered greenhouse no roof catchment, a panel-covered one its footprint', () => {
    expect(buildSpecs(...with_('greenhouse', { cover: 'poly' })).roofM2).toBeUndefined();
    expect(buildSpecs(...with_('greenhouse', { cover: 'twinwall' })).roofM2).toBe(14.9);
  });

  it('reads watts, watt-hours and a heater from the van and array parts', () => {
    expect(
      buildSpecs(...with_('vanbuild', { solar: 'flex2', electrical: 'diy', heater: 'espar' })),
    ).toMatchObject({
      watts: 200,
      wh: 2400,
      btu: Math.round(2.2 * 3412),
      sleeps: 2,
      loadWhDay: 600,
    });
    const [array, cfg] = with_('solararray', { panels: 'richmega400', battery: 'agm' });
    expect(buildSpecs(array, cfg)).toMatchObject({ watts: 3200, wh: 9600 });
    expect(buildSpecs(...with_('windturbine', { turbine: 'vevor400' })).windWhDay).toBe(1152);
  });

  it('shows the run-in shelter kit only while the kit toggle is on', () => {
    const b = buildById('runin')!;
    const cfg = defaultConfig(b);
    const ids = (on: boolean) => visibleSlots(b, { ...cfg, on: { kit: on } }).map((s) => s.id);
    expect(ids(false)).not.toContain('kit');
    expect(ids(true)).toEqual(['kit', 'floor', 'feeder', 'trough']);
    expect(fitValue(b, cfg.dims)).toBe(12);
  });
});
