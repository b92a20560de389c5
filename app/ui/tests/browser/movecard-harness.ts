// Entry of the move-plan card's browser harness (not shipped): the sheet on a fake designer whose
// every outside answer (county, place search, parcel, neighbourhood, scan, soil, wildlife, vehicle
// decoder, checks) is the given markup, with the user's own names the same, as `window.twMoveCard`.
import '../../src/sim/move/sheet/sheet.css';
import { DeploySheet } from '../../src/sim/move/sheet/sheet';
import { SECTION_TABLE } from '../../src/sim/move/sheet/organise';
import { fakeHost, settle, SEVIER } from '../../src/sim/move/sheet/testing';
import type { CardView } from '../../src/sim/move/sheet/host';
import type { PlanTab } from '../../src/sim/move/sheet/organise';

let sheet: DeploySheet | null = null;

const api = {
  /** Deploys a plan for one person where every outside string is `evil`. */
  async start(evil: string): Promise<void> {
    document.body.style.margin = '0';
    const animal = (key: number) => ({
      key,
      name: evil,
      sci: evil,
      group: 'mammals' as const,
      records: 10 + key,
    });
    const host = fakeHost({
      placeSearch: () => Promise.resolve({ name: evil, lat: 35.8, lon: -83.5 }),
      findParcel: () =>
        Promise.resolve({
          id: evil,
          address: evil,
          acres: 5,
          ring: [
            [-83.501, 35.799],
            [-83.499, 35.799],
            [-83.499, 35.801],
          ],
          center: { lat: 35.8, lon: -83.5 },
          src: { label: evil, url: 'https://example.gov/' },
          record: `javascript:${evil}`,
        }),
      neighbourhood: () => ({
        state: 'ready',
        buildings: 3,
        roads: 2,
        poles: 1,
        lines: 1,
        other: 0,
        county: { label: evil, url: 'https://example.gov/' },
        trees: { state: 'ready', project: evil, year: 2019, n: 4, src: evil },
      }),
      ground: () => ({ elev: 400, pct: 4, toward: evil, drop: 2, src: 'tiles' }),
      soil: () =>
        Promise.resolve([
          {
            muname: evil,
            compname: evil,
            pct: 60,
            drainage: evil,
            ph: 6.1,
            om: 2,
            sand: null,
            silt: null,
            clay: null,
            texture: evil,
          },
        ]),
      wildlife: () =>
        Promise.resolve({
          radiusKm: 40,
          years: [2016, 2026],
          total: 99,
          flagged: [
            { ...animal(1), flag: 'predator' as const },
            { ...animal(2), flag: 'venom' as const },
          ],
          top: { mammals: [animal(3)], birds: [], reptiles: [], amphibians: [] },
        }),
      decodeVin: () =>
        Promise.resolve({ name: evil, make: evil, model: evil, body: evil, year: 2020 }),
      checks: () => [{ label: evil, detail: evil, status: 'check' }],
      fireIssues: () => [{ level: 'check', text: evil }],
    });
    host.current = { ...SEVIER, name: evil, state: evil, terrain: evil, hazards: `${evil}, Fire` };
    sheet = new DeploySheet(host);
    sheet.showStart();
    sheet.sheet.querySelector<HTMLElement>('[data-a="household"][data-v="single"]')!.click();
    sheet.sheet.querySelector<HTMLElement>('[data-a="deploy"]')!.click();
    await settle();
    sheet.inputs.spot = evil;
    sheet.inputs.vehicles = [{ id: 'v1', name: evil }];
    sheet.inputs.names = { a1: evil };
    for (const title of Object.keys(SECTION_TABLE)) sheet.ui.open.add(title);
    sheet.showView('location');
    const pin = sheet.card.querySelector<HTMLInputElement>('.dp-pin')!;
    pin.value = '12 Oak Rd';
    sheet.card.querySelector<HTMLElement>('[data-a="pin"]')!.click();
    for (let i = 0; i < 5; i++) await settle();
    const vin = sheet.card.querySelector<HTMLInputElement>('.dp-vin');
    if (vin) vin.value = '1HGCM82633A004352';
  },
  /** Shows a view (and a plan tab), repainted once its lookups answered; answers the card's text. */
  async show(view: CardView, tab: PlanTab = 'money'): Promise<string> {
    sheet!.ui.cardTab = tab;
    sheet!.showView(view);
    for (let i = 0; i < 5; i++) await settle();
    sheet!.refresh();
    return sheet!.card.textContent ?? '';
  },
  /** Opens the start sheet; answers its place name field's value. */
  startSheet(): string {
    sheet!.showStart();
    return sheet!.sheet.querySelector<HTMLInputElement>('[data-w="spot"]')?.value ?? '';
  },
};

export type MoveCardApi = typeof api;
(window as unknown as { twMoveCard: MoveCardApi }).twMoveCard = api;
