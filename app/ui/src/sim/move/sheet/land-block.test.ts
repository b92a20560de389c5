// @vitest-environment jsdom
// "Your land" on a deployed plan: the pinned ground's tiles, the parcel found at an address, the
// neighbourhood and tree sentences the designer's loads give, the look and contour switches,
// forgetting the pin, the start of the designer, and the radon line of the land checklist.
import { afterEach, describe, expect, it } from 'vitest';
import { DeploySheet } from './sheet';
import { clickAt, deployHousehold, type FakeHost, OpenSheets, settle } from './testing';
import type { DeployHost, PinnedGround } from './host';
import type { NeighbourhoodInfo } from '../../geodata/place-data';
import type { Parcel } from '../../geodata/parcels';
import { parcelRing } from '../../terrain/parcel';
import { slopeWord } from './land-block';
import { GROUND_WAITING, PHOTO_FAILED } from './land-table';
import { PIN_COUNTY_DELAY_MS } from './land-ground';
import { radonTableFrom } from '../../land/radon';
import { CHECKLIST_TITLE } from './land-checklist';

const sheets = new OpenSheets();
afterEach(() => sheets.closeAll());

const PIN = { lat: 35.8, lon: -83.5 };

async function located(
  over: Partial<DeployHost> = {},
  pin: { lat: number; lon: number } | null = PIN,
): Promise<{ s: DeploySheet; host: FakeHost }> {
  const { s, host } = sheets.open(over);
  await deployHousehold(s);
  if (pin) s.inputs.pin = pin;
  s.showView('location');
  return { s, host };
}

const land = (s: DeploySheet) => s.card.querySelector<HTMLElement>('.dp-land')!;

describe('the pinned ground', () => {
  it.each([
    [0, 'Nearly flat'],
    [1.99, 'Nearly flat'],
    [2, 'Gentle'],
    [5, 'Moderate'],
    [14.9, 'Steep'],
    [15, 'Very steep'],
  ])('a fall of %s per cent reads %s', (pct, word) => expect(slopeWord(pct)).toBe(word));

  it('shows elevation, slope toward downhill and drop in feet, or waits for the heights', async () => {
    let ground: PinnedGround | null = null;
    const { s } = await located({ ground: () => ground });
    expect(land(s).textContent).toContain(GROUND_WAITING);
    ground = { elev: 300, pct: 3.24, toward: 'south-east', drop: 2, src: '3dep' };
    s.refresh();
    const tiles = [...land(s).querySelectorAll('.dp-ground .lc-tile')].map((t) =>
      [...t.children].map((c) => c.textContent).join(' | '),
    );
    expect(tiles).toEqual([
      '984 ft | above sea level',
      '3.2% ↑ | Gentle, falls south-east',
      '7 ft | drop corner to corner',
    ]);
    const arrow = land(s).querySelector<HTMLElement>('.dp-downhill')!;
    expect(arrow.title).toBe('Downhill: rain runs this way');
    expect(arrow.style.transform).toBe('rotate(135deg)');
    expect(land(s).textContent).toContain(
      'Ground from USGS 3DEP lidar (1 m where flown, about 10 m elsewhere).',
    );
    expect(land(s).textContent).not.toContain(GROUND_WAITING);
  });

  it('shows no ground tiles and says where the lot sits without a pin', async () => {
    const { s } = await located(
      { ground: () => ({ elev: 1, pct: 1, toward: 'north', drop: 1, src: 'tiles' }) },
      null,
    );
    expect(land(s).querySelector('.dp-ground')).toBeNull();
    expect(land(s).textContent).toContain(
      'No pin yet: the lot sits on a gentle open spot near the middle of Sevier. Find your land to see its real slope and hills.',
    );
  });
});

describe('the neighbourhood round the pin', () => {
  const base: NeighbourhoodInfo = {
    state: 'ready',
    buildings: 1,
    roads: 3,
    poles: 0,
    lines: 0,
    other: 0,
  };
  it.each<[string, Partial<NeighbourhoodInfo>, string]>([
    [
      'loading, the scan too',
      { state: 'loading', trees: { state: 'loading', project: null, year: null, n: 0, src: null } },
      'Loading the houses, roads and power lines within 1,000 ft… Reading the lidar scan for the trees…',
    ],
    [
      'failed',
      { state: 'failed' },
      "Couldn't reach OpenStreetMap for the neighbourhood just now; it tries again next time.",
    ],
    [
      'mapped, no poles or lines',
      {},
      "Within 1,000 ft: 1 building, 3 roads, driveways and paths, drawn in grey. From OpenStreetMap: only what's been mapped shows",
    ],
    [
      'utilities, county buildings and a scan',
      {
        buildings: 12,
        roads: 1,
        poles: 1,
        lines: 2,
        other: 4,
        county: { label: 'Sevier County GIS', url: 'https://example.gov/' },
        trees: { state: 'ready', project: 'TN 2019', year: 2019, n: 41, src: 'x' },
      },
      'Within 1,000 ft: 12 buildings, 1 road, driveways and paths, 1 utility pole, 2 overhead lines, 4 lights, hydrants and boxes, drawn in grey. Buildings and pavement edges from Sevier County GIS; roads and utilities from OpenStreetMap',
    ],
    [
      'no scan',
      { trees: { state: 'none', project: null, year: null, n: 0, src: null } },
      'No lidar scan here: the trees come from the aerial photo.',
    ],
  ])('%s', async (_, over, text) => {
    const { s } = await located({ neighbourhood: () => ({ ...base, ...over }) });
    expect(land(s).querySelector('.dp-near')?.textContent).toContain(text);
  });

  it('tells the scan measured its trees with the project', async () => {
    const trees = { state: 'ready' as const, project: 'TN 2019', year: 2019, n: 41, src: 'x' };
    const { s } = await located({ neighbourhood: () => ({ ...base, trees }) });
    expect(land(s).querySelector('.dp-near')?.textContent).toContain(
      'Trees on and around the parcel: 41 measured by the USGS lidar (TN 2019), each where it stood',
    );
  });

  it('repaints the card when the designer says the neighbourhood changed', async () => {
    let info: NeighbourhoodInfo | null = null;
    let tell: () => void = () => undefined;
    const { s } = await located({
      neighbourhood: () => info,
      watchNeighbourhood: (fn) => (tell = fn),
    });
    expect(land(s).querySelector('.dp-near')).toBeNull();
    info = { ...base, state: 'loading' };
    tell();
    expect(land(s).querySelector('.dp-near')?.textContent).toContain('Loading the houses');
  });
});

describe('the parcel at an address', () => {
  const parcel: Parcel = {
    id: '123 A 4',
    address: '12 Oak Rd',
    acres: 5.2,
    ring: [
      [-83.501, 35.799],
      [-83.499, 35.799],
      [-83.499, 35.801],
      [-83.501, 35.799],
    ],
    center: { lat: 35.8, lon: -83.5 },
    src: { label: 'Sevier County parcels', url: 'https://example.gov/parcels' },
    record: 'https://example.gov/record/1',
  };
  const over: Partial<DeployHost> = {
    placeSearch: () => Promise.resolve({ name: '12 Oak Rd', lat: 35.81, lon: -83.51 }),
    findParcel: () => Promise.resolve(parcel),
  };

  it('shows its address, acres, id, source and tax record', async () => {
    const { s } = await located(over, null);
    const field = s.card.querySelector<HTMLInputElement>('.dp-pin')!;
    field.value = '12 Oak Rd';
    clickAt(s.card, '[data-a="pin"]');
    await settle();
    await settle();
    const p = land(s).querySelector('.dp-parcel')!;
    expect(p.textContent).toBe(
      '12 Oak Rd · 5.2 acres · Parcel 123 A 4 · Sevier County parcels · Tax record',
    );
    expect([...p.querySelectorAll('a')].map((a) => a.dataset.v)).toEqual([
      'https://example.gov/parcels',
      'https://example.gov/record/1',
    ]);
  });

  it('is handed to the survey as the lot outline takes it', async () => {
    const { s } = await located(over, null);
    const found = await s.locate('12 Oak Rd');
    if ('error' in found) throw new Error(found.error);
    const ring = parcelRing(found.parcel, found.pin);
    expect(ring).toHaveLength(3);
    // The first corner lies 0.001° west and south of the centre: west is +x, south is −z.
    expect(ring![0][0]).toBeCloseTo(90.3, 0);
    expect(ring![0][1]).toBeCloseTo(-110.6, 0);
  });
});

describe('look, contours and the pin', () => {
  it.each([
    ['in Tennessee', false, PIN],
    ['in Alaska', true, { lat: 61.2, lon: -149.9 }],
  ])('Photo with a pin %s is disabled: %s', async (_, disabled, pin) => {
    const { s } = await located({}, pin);
    const photo = land(s).querySelector<HTMLButtonElement>('[data-a="look"][data-v="photo"]')!;
    expect(photo.disabled).toBe(disabled);
  });

  it('lays the photo at the pin, says when it fails, and forgets the pin', async () => {
    const looks: string[] = [];
    const asked: unknown[] = [];
    let photoOk = true;
    const { s } = await located({
      look: (m) => looks.push(m),
      aerial: (pin) => {
        asked.push(pin);
        return Promise.resolve(pin === null || photoOk);
      },
    });
    clickAt(s.card, '[data-a="look"][data-v="photo"]');
    await settle();
    expect([looks.at(-1), asked.at(-1), s.inputs.aerial]).toEqual(['photo', PIN, true]);
    expect(land(s).textContent).toContain('Aerial photo: USDA NAIP, can be a few years old.');
    photoOk = false;
    clickAt(s.card, '[data-a="look"][data-v="plain"]');
    await settle();
    expect(asked.at(-1)).toBeNull();
    expect(s.card.querySelector('.dp-pinmsg')).toBeNull();
    clickAt(s.card, '[data-a="look"][data-v="photo"]');
    await settle();
    expect(s.card.querySelector('.dp-pinmsg')?.textContent).toBe(PHOTO_FAILED);
    clickAt(s.card, '[data-a="forgetPin"]');
    await settle();
    expect([s.inputs.pin, s.inputs.aerial, s.inputs.look, looks.at(-1), asked.at(-1)]).toEqual([
      undefined,
      false,
      'real',
      'real',
      null,
    ]);
    expect(land(s).querySelector('[data-a="forgetPin"]')).toBeNull();
  });

  it('turns contour lines on and off', async () => {
    let on = false;
    const { s } = await located({ contours: (v) => (on = v ?? on) });
    const box = () => land(s).querySelector<HTMLInputElement>('[data-f="contours"]')!;
    box().checked = true;
    box().dispatchEvent(new Event('change', { bubbles: true }));
    expect([on, box().checked]).toEqual([true, true]);
    box().checked = false;
    box().dispatchEvent(new Event('change', { bubbles: true }));
    expect([on, box().checked]).toEqual([false, false]);
  });

  it('at start lays out the saved look and, later, plans for the county the pin lies in', async () => {
    const looks: string[] = [];
    const asked: unknown[] = [];
    const { s, host } = await located({
      look: (m) => looks.push(m),
      aerial: (pin) => {
        asked.push(pin);
        return Promise.resolve(true);
      },
      reverse: () => Promise.resolve({ county: 'Knox County', state: 'Tennessee' }),
      findPlace: (t) =>
        Promise.resolve(
          /knox/i.test(t)
            ? [{ id: '47093', label: 'Knox', sub: 'TN' }]
            : [{ id: '47155', label: 'Sevier', sub: 'TN' }],
        ),
      pickPlace: (id) => {
        if (id === '47093') host.current = { ...host.current!, name: 'Knox', fips: '47093' };
        return Promise.resolve(true);
      },
    });
    s.inputs.aerial = true;
    delete s.inputs.look;
    s.start();
    expect([looks, asked]).toEqual([['photo'], []]);
    host.timers.advance(0);
    expect(asked).toEqual([PIN]);
    host.timers.advance(PIN_COUNTY_DELAY_MS - 1);
    await settle();
    expect(s.inputs.place?.id).not.toBe('47093');
    host.timers.advance(1);
    await settle();
    await settle();
    expect(s.inputs.place).toEqual({ id: '47093', name: 'Knox', state: 'TN' });
  });
});

describe('radon on the land checklist', () => {
  it('reads the county zone once the table is in, asking for it once', async () => {
    let asked = 0;
    const { s } = await located({
      radon: () => {
        asked++;
        return Promise.resolve(radonTableFrom('471551'));
      },
    });
    s.ui.open.add(CHECKLIST_TITLE);
    s.refresh();
    await settle();
    const text = s.card.querySelector(`details[data-block="${CHECKLIST_TITLE}"]`)?.textContent;
    expect(text).toContain('EPA radon zone 1: average indoor levels may be above 4 pCi/L.');
    s.refresh();
    expect(asked).toBe(1);
  });
});
