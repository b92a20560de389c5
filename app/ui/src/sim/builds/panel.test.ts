// @vitest-environment jsdom
import { afterEach, describe, expect, it } from 'vitest';
import { taxContext, type TaxContext } from '../landed';
import type { PriceMode } from '../pricemode';
import { defaultConfig, type BuildConfig, type ConfigurableBuild } from './engine';
import { BuilderPanel, finePrint, fmtK, partsHeading, type BuilderHost } from './panel';
import { cfgScale } from './scale';
import { slotIcon } from './slot-icons';
import { buildById } from './table';

const hosts: HTMLElement[] = [];
afterEach(() => {
  for (const h of hosts.splice(0)) h.remove();
});

function fakeHost(): BuilderHost & { placed: BuildConfig[]; place_ctx: { v: TaxContext | null } } {
  const placed: BuildConfig[] = [];
  const place_ctx = { v: null as TaxContext | null };
  return {
    placed,
    place_ctx,
    thumb: () => undefined,
    wantThumbs: () => undefined,
    place: (_b: ConfigurableBuild, cfg: BuildConfig) => placed.push(cfg),
    placeItem: () => undefined,
    recipes: () => [],
    ctx: () => place_ctx.v,
    mode: (): PriceMode => 'diy',
    open: () => undefined,
    spin: () => undefined,
    stopSpin: () => undefined,
  };
}

function panel() {
  const el = document.createElement('div');
  document.body.appendChild(el);
  hosts.push(el);
  const host = fakeHost();
  const p = new BuilderPanel(el, host);
  return { el, host, p };
}

const text = (el: Element, sel: string) =>
  el.querySelector(sel)?.textContent?.replace(/\s+/g, ' ').trim();
const lit = (el: Element) =>
  el.querySelector('.bld-style[aria-checked="true"]')?.getAttribute('data-style');
const slide = (el: Element, dim: string, value: number) => {
  const input = el.querySelector<HTMLInputElement>(`input[data-dim="${dim}"]`)!;
  input.value = String(value);
  input.dispatchEvent(new Event('input', { bubbles: true }));
};

describe('the list', () => {
  it('lists eight categories with the cheapest-picks "from" prices, and follows a county change', () => {
    const { el, host, p } = panel();
    p.render();
    expect([...el.querySelectorAll('.bld-cat span')].map((s) => s.textContent)).toEqual([
      'Shelter',
      'Power',
      'Water',
      'Food',
      'Waste',
      'Heat & Cooking',
      'Vehicles',
      'Landscape',
    ]);
    const from = (id: string) => text(el, `[data-build="${id}"] .bld-from`);
    expect(from('tinyhome')).toBe('from $12k');
    expect(from('rainwater')).toBe('from $947');
    expect(from('raisedbed')).toBe('from $123');
    host.place_ctx.v = taxContext({}, { state: 'CA' });
    p.repriced();
    expect(from('raisedbed')).not.toBe('from $123');
  });

  it('searches builds and says when nothing matches', () => {
    const { el, p } = panel();
    p.render();
    const q = el.querySelector<HTMLInputElement>('.bld-q')!;
    q.value = 'hive';
    q.dispatchEvent(new Event('input', { bubbles: true }));
    expect([...el.querySelectorAll('.bld-card')].map((c) => c.getAttribute('data-build'))).toEqual([
      'beehives',
    ]);
    q.value = 'zeppelin';
    q.dispatchEvent(new Event('input', { bubbles: true }));
    expect(text(el, '.bld-empty')).toBe('Nothing matches “zeppelin”.');
    expect(el.querySelector('.bld-q')).toBe(q);
  });
});

describe('the configurator', () => {
  it('shows the tiny home totals and the no-place fine print, and places a copy', () => {
    const { el, host, p } = panel();
    p.edit(defaultConfig(buildById('tinyhome')!));
    expect(text(el, '.bld-title')).toBe('Tiny home');
    expect(text(el, '.bld-total.is-on b')).toBe('$17,055');
    expect([...el.querySelectorAll('.bld-total b')].map((b) => b.textContent)).toEqual([
      '$17,055',
      '$70,185',
    ]);
    expect(text(el, '.bld-total small')).toBe('about 759 h of your time');
    el.querySelector<HTMLElement>('[data-act="parts"]')!.click();
    expect(text(el, '.bld-partlist h4 small')).toBe('26 lines · prices seen 2026-10');
    expect(text(el, '.bld-fine')).toContain(
      'Shipping and sales tax are added once a place is picked.',
    );
    el.querySelector<HTMLElement>('[data-act="place"]')!.click();
    expect(host.placed).toHaveLength(1);
    expect(host.placed[0]).not.toBe(p.c);
    expect(host.placed[0]).toEqual(p.c);
  });

  it('keeps "Balanced" lit and re-derives the picks while the length is dragged', () => {
    const { el, p } = panel();
    p.edit(defaultConfig(buildById('tinyhome')!));
    expect(lit(el)).toBe('balanced');
    slide(el, 'l', 22);
    slide(el, 'l', 24);
    expect(p.c!.pick.trailer).toBe('pjf824');
    expect(lit(el)).toBe('balanced');
    expect(text(el, '[data-slot="trailer"] .bld-slot-pick')).toBe('PJ 24 ft');
  });

  it('keeps a manual pick that matches no style while the size changes, resolving by tier', () => {
    const { el, p } = panel();
    p.edit(defaultConfig(buildById('tinyhome')!));
    el.querySelector<HTMLElement>('[data-slot="siding"]')!.click();
    el.querySelector<HTMLElement>('[data-opt="siding:cedar"]')!.click();
    expect(lit(el)).toBeUndefined();
    slide(el, 'l', 24);
    expect(p.c!.pick).toMatchObject({ siding: 'cedar', trailer: 'arc20' });
    expect(text(el, '[data-slot="trailer"] .bld-slot-pick')).toBe('PJ 24 ft');
  });

  it('offers the closest kits for a run-in shelter too short for any', () => {
    const { el, p } = panel();
    p.edit({ ...defaultConfig(buildById('runin')!), on: { kit: true } });
    const row = el.querySelector<HTMLElement>('[data-slot="kit"]')!;
    expect(row.title).toMatch(/ \(closest size\)$/);
    row.click();
    expect(text(el, '.bld-closest')).toBe(
      'None is made at 12 × 10 ft; these are the closest sizes.',
    );
  });

  it('draws no slider for a fixed size and a "Depth" slider for a well', () => {
    const { el, p } = panel();
    p.edit(defaultConfig(buildById('outhouse')!));
    expect(
      [...el.querySelectorAll('input[data-dim]')].map((i) => i.getAttribute('data-dim')),
    ).toEqual(['l', 'w']);
    p.edit(defaultConfig(buildById('well')!));
    expect(text(el, '.bld-dim')).toBe('Depth 25 ft');
  });

  it('normalises a stored configuration: sizes clamped, toggles boolean, unknown builds ignored', () => {
    const { p } = panel();
    p.edit({ b: 'tinyhome', dims: { l: 99, w: 'wide' }, on: { wheels: 'yes' }, pick: 7 }, 'u1');
    expect(p.c!.dims).toEqual({ l: 32, w: 8.5, h: 9 });
    expect(p.c!.on).toEqual({ wheels: true });
    expect(p.c!.pick.trailer).toBe('trailmaxx32');
    expect(p.editing).toBe('u1');
    p.edit({ b: 'nope', dims: {}, on: {}, pick: {} });
    expect(p.b!.id).toBe('tinyhome');
  });

  it('goes back to the list and puts the focus on the build just left', () => {
    const { el, p } = panel();
    p.render();
    el.querySelector<HTMLElement>('[data-build="deck"]')!.click();
    expect(text(el, '.bld-title')).toBe('Ground-level deck');
    el.querySelector<HTMLElement>('[data-act="back"]')!.focus();
    el.querySelector<HTMLElement>('[data-act="back"]')!.click();
    expect(document.activeElement?.getAttribute('data-build')).toBe('deck');
  });
});

describe('texts and sizes', () => {
  it.each([
    [17055, '$17k'],
    [2201, '$2.2k'],
    [3000, '$3k'],
    [459, '$459'],
    [9999, '$10k'],
  ])('fmtK(%s) = %s', (x, t) => {
    expect(fmtK(x)).toBe(t);
  });

  it('says where the parts prices come from and what the place adds', () => {
    expect(partsHeading(7, '')).toBe('7 lines · our estimates, not checked prices');
    expect(partsHeading(1, '2026-10')).toBe('1 line · prices seen 2026-10');
    const cost = { sticker: 100, ship: 0, tax: 0, diy: 100, direct: 200 };
    expect(finePrint(cost, true)).toMatch(/^No shipping or sales tax here\. /);
    expect(finePrint({ ...cost, ship: 12, tax: 7 }, true)).toMatch(
      /^\$12 shipping and \$7 sales tax included in the total\. /,
    );
  });

  it.each([
    ['deck', { l: 24, w: 16, h: 1 }, [1.5, 1.33]],
    ['hottub', { gal: 500 }, 1.08],
    ['yurt', { d: 30, h: 6.5 }, 1.5],
    ['raisedbed', { l: 16, w: 4, h: 1 }, [2, 1]],
    ['raisedbed', { l: 8, w: 4, h: 1 }, 1],
    ['vanbuild', { l: 14, w: 6, h: 6 }, 1],
    ['solararray', { n: 24 }, 1],
  ])('cfgScale of %s at %j', (id, dims, scale) => {
    const b = buildById(id)!;
    expect(cfgScale(b, { ...defaultConfig(b), dims })).toEqual(scale);
  });

  it.each([
    ['trailer', 'Trailer', 'trailer'],
    ['van', 'Van', 'trailer'],
    ['tub', 'Tub', 'tank'],
    ['run', 'Run fence', 'fence'],
    ['hive', 'Hive', 'bees'],
    ['gear', 'Protective gear', 'tool'],
    ['x', 'Something else', 'box'],
  ])('slotIcon(%s, %s) = %s', (id, label, icon) => {
    expect(slotIcon(id, label)).toBe(icon);
  });
});
