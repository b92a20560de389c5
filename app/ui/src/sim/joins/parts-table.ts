// The hardware joins are made of: one row per part with its unit price and store, as seen on the
// date below. The store pages of these parts could not be checked from here, so no row links
// anywhere yet (url stays empty until each page is checked).

export interface JoinPartRow {
  name: string;
  /** Dollars per unit. */
  each: number;
  store: string;
  /** Counted in this unit; "pcs" unless given. */
  unit?: string;
  url: string;
}

export const JOIN_PARTS_SEEN = 'October 28, 2026';

export const JOIN_PARTS = {
  gutter: {
    name: 'Vinyl K-style gutter, 5 in x 10 ft (Amerimax)',
    each: 8.99,
    store: 'Ace Hardware',
    url: '',
  },
  endcaps: {
    name: 'Gutter end caps, 5 in, pair (Amerimax M0611)',
    each: 9.98,
    store: 'Home Depot',
    url: '',
  },
  hanger: {
    name: 'Hidden gutter hanger, 5 in (Amerimax M0722B)',
    each: 2.98,
    store: 'Home Depot',
    url: '',
  },
  outlet: {
    name: 'Gutter drop outlet, 5 in (Amerimax M0506)',
    each: 13.99,
    store: 'Ace Hardware',
    url: '',
  },
  downspout: {
    name: 'Vinyl downspout, 2 x 3 in x 10 ft (Amerimax M0593)',
    each: 16.99,
    store: 'Ace Hardware',
    url: '',
  },
  elbow: {
    name: 'Downspout elbow, 2 x 3 in (Amerimax)',
    each: 5.99,
    store: 'Ace Hardware',
    url: '',
  },
  leafEater: {
    name: 'Leaf Eater Advanced rain head, 2x3 or 3x4 in downspout (Rain Harvesting RHAD90)',
    each: 32.96,
    store: 'Walmart',
    url: '',
  },
  firstflush: {
    name: 'First-flush diverter kit (Rain Harvesting WDDP120-4)',
    each: 100,
    store: 'FreshWaterSystems',
    url: '',
  },
  strainer: {
    name: 'Tank top strainer basket and cover (Bushman)',
    each: 49.99,
    store: 'Tractor Supply',
    url: '',
  },
  diverter: {
    name: 'Rain barrel diverter kit (EarthMinded FlexiFit)',
    each: 34.02,
    store: 'Home Depot',
    url: '',
  },
  ibcLink: {
    name: 'IBC valve adapter, 2 in coarse (buttress) to 2 in male NPT (BayTec)',
    each: 7.95,
    store: 'BayTec Containers',
    url: '',
  },
  fem2: {
    name: 'PVC female adapter, 2 in slip x FPT (DURA C435-020)',
    each: 3.43,
    store: 'Home Depot',
    url: '',
  },
  tee2: { name: 'PVC tee, 2 in Sch 40 (Charlotte Pipe)', each: 5.45, store: 'Home Depot', url: '' },
  pvc2: {
    name: 'PVC pipe, 2 in x 10 ft Sch 40 (Charlotte Pipe)',
    each: 27.46,
    store: 'Home Depot',
    url: '',
  },
  barrelLink: {
    name: 'Rain barrel linking kit: 2 hose seals + linking hose (Aquabarrel)',
    each: 19.99,
    store: 'Walmart',
    url: '',
  },
  ibcAdapter: {
    name: 'IBC tote valve adapter, 2 in coarse thread to garden hose',
    each: 18,
    store: 'Walmart',
    url: '',
  },
  pv10: {
    name: 'Solar extension cables, 10 AWG MC4, 10 ft, red + black (Renogy)',
    each: 27.28,
    store: 'Home Depot',
    url: '',
  },
  pv20: {
    name: 'Solar extension cable pair, 10 AWG MC4, 20 ft (Renogy)',
    each: 30.99,
    store: 'Home Depot',
    url: '',
  },
  pv30: {
    name: 'Solar extension cable, 10 AWG, 30 ft, red + black (SVOPES)',
    each: 34.99,
    store: 'Home Depot',
    url: '',
  },
  pv50: {
    name: 'Solar extension cable, 10 AWG, 50 ft, red + black (SVOPES)',
    each: 47.31,
    store: 'Home Depot',
    url: '',
  },
  ybranch: {
    name: 'MC4 Y branch connectors, pair (Renogy)',
    each: 14.43,
    store: 'Home Depot',
    url: '',
  },
  xt60: {
    name: 'Solar charging cable, MC4 to XT60 (EcoFlow)',
    each: 24.99,
    store: 'EcoFlow',
    url: '',
  },
  conduit: {
    name: 'PVC conduit, 3/4 in x 10 ft (Cantex), buried',
    each: 10.32,
    store: 'Home Depot',
    url: '',
  },
  cord50: {
    name: 'Outdoor extension cord, 12/3, 50 ft (Southwire)',
    each: 64.99,
    store: 'Home Depot',
    url: '',
  },
  cord100: {
    name: 'Outdoor extension cord, 12/3, 100 ft (Southwire)',
    each: 121.47,
    store: 'Home Depot',
    url: '',
  },
  gashose: {
    name: 'Propane hose assembly, 12 ft (Mr. Heater)',
    each: 43.99,
    store: 'Tractor Supply',
    url: '',
  },
  gasline: {
    name: 'Underground propane line, installed by a pro',
    each: 25,
    unit: 'ft',
    store: 'Fixr cost guide (installed)',
    url: '',
  },
  hose25: {
    name: 'Drinking-water hose, 25 ft (Camco TastePURE)',
    each: 13.97,
    store: 'Walmart',
    url: '',
  },
  hose50: {
    name: 'Drinking-water hose, 50 ft (Camco TastePURE)',
    each: 19.61,
    store: 'Walmart',
    url: '',
  },
  yvalve: {
    name: 'Brass hose Y with shut-offs (Gilmour)',
    each: 13.99,
    store: 'Ace Hardware',
    url: '',
  },
  drain: { name: 'PVC-DWV pipe, 2 in x 10 ft (Genova)', each: 27.46, store: 'Home Depot', url: '' },
  post4x4: {
    name: '4x4 x 10 ft ground-contact pressure-treated post (pipe supports; one makes 1-2)',
    each: 16.58,
    store: 'Home Depot',
    url: '',
  },
  runner2x4: {
    name: '2x4 x 8 ft ground-contact pressure-treated rail (pipe rides on it)',
    each: 4.48,
    store: 'Home Depot',
    url: '',
  },
  concrete80: {
    name: 'Concrete mix, 80 lb (Quikrete), one per post hole',
    each: 6.47,
    store: 'Home Depot',
    url: '',
  },
  gland: {
    name: 'Solar cable entry gland, double (Renogy RNG-MTS-CE-US)',
    each: 13.99,
    store: 'Renogy',
    url: '',
  },
  weatherhead: {
    name: 'Service entrance cap (weatherhead), 3/4 in, clamp-on (Morris 15521)',
    each: 4.91,
    store: 'an online electrical shop',
    url: '',
  },
  lb: {
    name: 'PVC LB conduit body, 3/4 in (Cantex R5133664)',
    each: 6.43,
    store: 'Home Depot',
    url: '',
  },
  straps: {
    name: 'PVC 2-hole conduit straps, 3/4 in, 5-pack (Cantex R5133737)',
    each: 2.84,
    store: 'Home Depot',
    url: '',
  },
  zipties: {
    name: 'UV-black mounting cable ties, 8 in, 100-pack (Gardner Bender 48-308UVB)',
    each: 14.96,
    store: 'Home Depot',
    url: '',
  },
  staples: {
    name: 'Galvanized landscape staples, 6 in, 50-pack (Agfabric)',
    each: 12.99,
    store: 'Home Depot',
    url: '',
  },
  combiner: {
    name: 'PV combiner box, 4 strings, 15 A fuses + 100 A breaker (ECO-WORTHY)',
    each: 133.82,
    store: 'Signature Solar',
    url: '',
  },
  corrugated: {
    name: 'Solid drain pipe, 4 in x 10 ft (ADS)',
    each: 14.97,
    store: 'Home Depot',
    url: '',
  },
} as const satisfies Record<string, JoinPartRow>;

export type JoinPartKey = keyof typeof JOIN_PARTS;
