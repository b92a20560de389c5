// The per-item io table: what each built-in item takes in and gives out.
import type { ItemIo } from '../types';
import { rainLine, solarLine } from '../flows';

export const IO_TABLE: Record<string, ItemIo> = {
  wombat: {
    inputs: [{ flow: 'electricity', perDay: 100 }],
    outputs: [{ flow: 'shelter', perDay: 2, unit: 'people', label: 'Sleeps' }],
  },
  coolcamp: {
    inputs: [{ flow: 'electricity', perDay: 150 }],
    outputs: [{ flow: 'shelter', perDay: 2, unit: 'people', label: 'Sleeps' }],
  },
  rouser: {
    inputs: [{ flow: 'electricity', perDay: 200 }],
    outputs: [{ flow: 'shelter', perDay: 2, unit: 'people', label: 'Sleeps' }],
  },
  cabin: {
    inputs: [
      { flow: 'sunlight' },
      { flow: 'fuel', perDay: 30, unit: 'lb/day', label: 'Firewood', note: 'heating season' },
      { flow: 'water', perDay: 10 },
    ],
    outputs: [
      { flow: 'shelter', perDay: 2, unit: 'people', label: 'Sleeps' },
      solarLine(600),
      rainLine(19),
      { flow: 'heat', perDay: 25000, unit: 'BTU/h', label: 'Wood stove heat' },
    ],
  },
  tinyhouse: {
    inputs: [
      { flow: 'sunlight' },
      { flow: 'electricity', perDay: 1500 },
      { flow: 'water', perDay: 25 },
      { flow: 'gas', perDay: 1, unit: 'lb/day', label: 'Propane' },
    ],
    outputs: [
      { flow: 'shelter', perDay: 2, unit: 'people', label: 'Sleeps' },
      solarLine(600),
      rainLine(22),
      { flow: 'greywater', perDay: 20 },
    ],
  },
  yurt: {
    inputs: [
      { flow: 'electricity', perDay: 400 },
      { flow: 'fuel', perDay: 20, unit: 'lb/day', label: 'Firewood', note: 'heating season' },
    ],
    outputs: [{ flow: 'shelter', perDay: 4, unit: 'people', label: 'Sleeps' }],
  },
  belltent: {
    inputs: [{ flow: 'electricity', perDay: 60, unit: 'Wh/day', label: 'Lights & phone' }],
    outputs: [{ flow: 'shelter', perDay: 4, unit: 'people', label: 'Sleeps' }],
  },
  hobbit: {
    inputs: [
      { flow: 'electricity', perDay: 800 },
      {
        flow: 'fuel',
        perDay: 8,
        unit: 'lb/day',
        label: 'Firewood',
        note: 'earth mass keeps it 50–60°F',
      },
    ],
    outputs: [
      { flow: 'shelter', perDay: 2, unit: 'people', label: 'Sleeps' },
      { flow: 'heat', perDay: 8000, unit: 'BTU/h', label: 'Thermal mass' },
    ],
  },
  shed: { inputs: [], outputs: [{ flow: 'shelter', label: 'Dry storage' }, rainLine(13)] },
  river3plus: {
    inputs: [{ flow: 'electricity', label: 'Solar / AC charge' }],
    outputs: [{ flow: 'electricity', perDay: 286, unit: 'Wh stored', label: 'AC/DC power' }],
  },
  delta3classic: {
    inputs: [{ flow: 'electricity', label: 'Solar / AC charge' }],
    outputs: [{ flow: 'electricity', perDay: 1024, unit: 'Wh stored', label: 'AC/DC power' }],
  },
  delta3plus: {
    inputs: [{ flow: 'electricity', label: 'Solar / AC charge' }],
    outputs: [{ flow: 'electricity', perDay: 1024, unit: 'Wh stored', label: 'AC/DC power' }],
  },
  renogy100flex: {
    inputs: [{ flow: 'sunlight', perDay: 4, unit: 'peak sun h' }],
    outputs: [solarLine(100)],
  },
  ecoflow220: {
    inputs: [{ flow: 'sunlight', perDay: 4, unit: 'peak sun h' }],
    outputs: [solarLine(220)],
  },
  panel200: {
    inputs: [{ flow: 'sunlight', perDay: 4, unit: 'peak sun h' }],
    outputs: [solarLine(200)],
  },
  array: {
    inputs: [
      { flow: 'sunlight', perDay: 4, unit: 'peak sun h' },
      { flow: 'labor', perDay: 0.02, unit: 'h/day', label: 'Cleaning' },
    ],
    outputs: [solarLine(1600)],
  },
  wind400: {
    inputs: [{ flow: 'wind', perDay: 12, unit: 'mph avg', label: 'Wind' }],
    outputs: [{ flow: 'electricity', perDay: 350, unit: 'Wh/day', label: 'Wind power' }],
  },
  waterkit: {
    inputs: [{ flow: 'water', perDay: 14, unit: 'gal per fill', label: 'Refill' }],
    outputs: [{ flow: 'water', perDay: 14, unit: 'gal stored', label: 'Filtered drinking water' }],
  },
  aquatainer: {
    inputs: [{ flow: 'water', perDay: 7, unit: 'gal per fill', label: 'Refill' }],
    outputs: [{ flow: 'water', perDay: 7, unit: 'gal stored' }],
  },
  ibc: {
    inputs: [{ flow: 'water', label: 'Rain from a roof gutter' }],
    outputs: [{ flow: 'water', perDay: 275, unit: 'gal stored' }],
  },
  barrel: {
    inputs: [{ flow: 'water', label: 'Rain from a downspout' }],
    outputs: [{ flow: 'water', perDay: 55, unit: 'gal stored' }],
  },
  wellpump: {
    inputs: [
      { flow: 'water', label: 'Groundwater (drilled well)' },
      { flow: 'labor', perDay: 0.25, unit: 'h/day', label: 'Pumping' },
    ],
    outputs: [
      {
        flow: 'water',
        perDay: 50,
        unit: 'gal/day',
        label: 'Well water',
        note: '≈5 gal/min by hand',
      },
    ],
  },
  camplux: {
    inputs: [
      { flow: 'gas', perDay: 0.3, unit: 'lb/day', label: 'Propane', note: '≈ one 10-min shower' },
      { flow: 'water', perDay: 3 },
    ],
    outputs: [
      { flow: 'heat', perDay: 41000, unit: 'BTU/h', label: 'Hot water' },
      { flow: 'greywater', perDay: 3 },
    ],
  },
  'camplux-pump': {
    inputs: [
      { flow: 'gas', perDay: 0.3, unit: 'lb/day', label: 'Propane', note: '≈ one 10-min shower' },
      { flow: 'water', perDay: 3 },
      { flow: 'electricity', perDay: 20 },
    ],
    outputs: [
      { flow: 'heat', perDay: 41000, unit: 'BTU/h', label: 'Hot water' },
      { flow: 'greywater', perDay: 3 },
    ],
  },
  shower: {
    inputs: [
      { flow: 'sunlight', perDay: 4, unit: 'peak sun h' },
      { flow: 'water', perDay: 3 },
    ],
    outputs: [
      { flow: 'water', perDay: 3, unit: 'gal/day', label: 'Warm shower water' },
      { flow: 'greywater', perDay: 3 },
    ],
  },
  bed: {
    inputs: [
      { flow: 'water', perDay: 3, unit: 'gal/day', label: 'Irrigation' },
      { flow: 'compost', perDay: 0.3, unit: 'lb/day' },
      { flow: 'labor', perDay: 0.1, unit: 'h/day' },
    ],
    outputs: [{ flow: 'food', label: 'Vegetables', note: '≈40–80 lb a season' }],
  },
  greenhouse: {
    inputs: [
      { flow: 'sunlight' },
      { flow: 'water', perDay: 10, unit: 'gal/day', label: 'Irrigation' },
      { flow: 'compost', perDay: 1, unit: 'lb/day' },
      { flow: 'labor', perDay: 0.3, unit: 'h/day' },
    ],
    outputs: [{ flow: 'food', label: 'Vegetables', note: '+2–3 months of season' }],
  },
  coop: {
    inputs: [
      { flow: 'food', perDay: 1.5, unit: 'lb/day', label: 'Layer feed', note: '6 hens' },
      { flow: 'water', perDay: 1 },
      { flow: 'compost', perDay: 0.5, unit: 'lb/day', label: 'Kitchen scraps' },
      { flow: 'labor', perDay: 0.25, unit: 'h/day' },
    ],
    outputs: [
      {
        flow: 'food',
        perDay: 300,
        unit: 'kcal/day',
        label: 'Eggs',
        note: '≈4 eggs a day from 6 hens',
      },
      { flow: 'compost', perDay: 1.5, unit: 'lb/day', label: 'Manure' },
    ],
  },
  fridge: {
    inputs: [{ flow: 'electricity', perDay: 250 }],
    outputs: [{ flow: 'food', label: 'Cold storage (20 L)' }],
  },
  luggableloo: {
    inputs: [
      { flow: 'blackwater', perDay: 1, unit: 'lb/day', label: 'Humanure', note: 'per person' },
      { flow: 'compost', perDay: 0.2, unit: 'lb/day', label: 'Cover material (sawdust)' },
    ],
    outputs: [{ flow: 'compost', perDay: 1.2, unit: 'lb/day', label: 'Compost feedstock' }],
  },
  trelino: {
    inputs: [
      { flow: 'blackwater', perDay: 1, unit: 'lb/day', label: 'Humanure', note: 'per person' },
      { flow: 'electricity', perDay: 5 },
    ],
    outputs: [{ flow: 'compost', perDay: 1, unit: 'lb/day', label: 'Compost feedstock' }],
  },
  natureshead: {
    inputs: [
      { flow: 'blackwater', perDay: 1, unit: 'lb/day', label: 'Humanure', note: 'per person' },
      { flow: 'electricity', perDay: 25, unit: 'Wh/day', label: 'Vent fan' },
      { flow: 'compost', perDay: 0.1, unit: 'lb/day', label: 'Coco coir / peat' },
    ],
    outputs: [{ flow: 'compost', perDay: 1, unit: 'lb/day', label: 'Compost feedstock' }],
  },
  outhouse: {
    inputs: [
      { flow: 'blackwater', perDay: 2, unit: 'lb/day', label: 'Humanure', note: 'two people' },
      { flow: 'compost', perDay: 0.4, unit: 'lb/day', label: 'Cover material' },
      { flow: 'labor', perDay: 0.05, unit: 'h/day' },
    ],
    outputs: [{ flow: 'compost', perDay: 2.4, unit: 'lb/day', label: 'Compost feedstock' }],
  },
  greywater: {
    inputs: [
      {
        flow: 'greywater',
        perDay: 15,
        unit: 'gal/day',
        label: 'Greywater',
        note: 'sinks + a short shower for 2–3 people',
      },
      { flow: 'labor', perDay: 0.02, unit: 'h/day', label: 'Topping up mulch' },
    ],
    outputs: [{ flow: 'water', label: 'Irrigates fruit trees' }],
  },
  puxin: {
    inputs: [
      {
        flow: 'compost',
        perDay: 13,
        unit: 'lb/day',
        label: 'Food scraps & manure',
        note: 'estimate: Puxin gives no daily figure for the PX-2.65',
      },
    ],
    outputs: [
      { flow: 'gas', perDay: 2, unit: 'h cooking/day', label: 'Biogas (estimate)' },
      { flow: 'compost', label: 'Liquid fertiliser' },
    ],
  },
  homebiogas: {
    inputs: [
      {
        flow: 'compost',
        perDay: 13,
        unit: 'lb/day',
        label: 'Food scraps & manure',
        note: 'up to 6 L of food waste',
      },
    ],
    outputs: [
      { flow: 'gas', perDay: 2, unit: 'h cooking/day', label: 'Biogas' },
      { flow: 'compost', label: 'Liquid fertiliser' },
    ],
  },
  gosungo: {
    inputs: [{ flow: 'sunlight', perDay: 4, unit: 'peak sun h' }],
    outputs: [{ flow: 'food', label: 'Hot meals', note: '≈0.5 lb a batch' }],
  },
  gosunsport: {
    inputs: [{ flow: 'sunlight', perDay: 4, unit: 'peak sun h' }],
    outputs: [{ flow: 'food', label: 'Hot meals', note: '≈3 lb a batch' }],
  },
  gosunfusion: {
    inputs: [
      { flow: 'sunlight', perDay: 4, unit: 'peak sun h' },
      { flow: 'electricity', perDay: 140, unit: 'Wh/day', label: '12 V element (optional)' },
    ],
    outputs: [{ flow: 'food', label: 'Hot meals', note: 'cooks after dark too' }],
  },
  gasone: {
    inputs: [
      { flow: 'gas', perDay: 0.25, unit: 'lb/day', label: 'Butane', note: 'half an 8 oz canister' },
    ],
    outputs: [
      { flow: 'heat', perDay: 9000, unit: 'BTU/h', label: 'Burner' },
      { flow: 'food', label: 'Hot meals' },
    ],
  },
  littlebuddy: {
    inputs: [{ flow: 'gas', perDay: 0.7, unit: 'lb/day', label: 'Propane', note: '≈4 h a day' }],
    outputs: [{ flow: 'heat', perDay: 3800, unit: 'BTU/h' }],
  },
  woodstove: {
    inputs: [
      { flow: 'fuel', perDay: 30, unit: 'lb/day', label: 'Firewood', note: 'heating season' },
    ],
    outputs: [
      { flow: 'heat', perDay: 40000, unit: 'BTU/h' },
      { flow: 'food', label: 'Stovetop cooking' },
    ],
  },
  firewood: {
    inputs: [
      {
        flow: 'labor',
        perDay: 0.1,
        unit: 'h/day',
        label: 'Cutting & splitting',
        note: '≈40 h a cord',
      },
    ],
    outputs: [{ flow: 'fuel', perDay: 3500, unit: 'lb stored', label: '1 cord seasoned wood' }],
  },
  firepit: {
    inputs: [{ flow: 'fuel', perDay: 10, unit: 'lb/day', label: 'Firewood', note: 'per evening' }],
    outputs: [
      { flow: 'heat' },
      { flow: 'food', label: 'Campfire cooking' },
      {
        flow: 'compost',
        perDay: 0.3,
        unit: 'lb/day',
        label: 'Charcoal for biochar',
        note: 'douse the embers',
      },
    ],
  },
  propane500: {
    inputs: [{ flow: 'gas', label: 'Delivery' }],
    outputs: [
      { flow: 'gas', perDay: 1600, unit: 'lb stored', label: 'Propane', note: '≈400 gal usable' },
    ],
  },
  propane20: {
    inputs: [{ flow: 'gas', label: 'Refill / exchange' }],
    outputs: [
      { flow: 'gas', perDay: 20, unit: 'lb stored', label: 'Propane', note: '≈430,000 BTU' },
    ],
  },
  campkitchen: {
    inputs: [{ flow: 'gas' }, { flow: 'sunlight' }],
    outputs: [{ flow: 'food', label: 'Meals' }],
  },
  car: { inputs: [{ flow: 'fuel', label: 'Gasoline' }], outputs: [] },
  van: {
    inputs: [
      { flow: 'fuel', label: 'Gasoline / diesel' },
      { flow: 'sunlight' },
      { flow: 'electricity', perDay: 600 },
    ],
    outputs: [{ flow: 'shelter', perDay: 2, unit: 'people', label: 'Sleeps' }, solarLine(300)],
  },
  pine: {
    inputs: [{ flow: 'sunlight' }, { flow: 'water', label: 'Rain' }],
    outputs: [
      { flow: 'shelter', label: 'Shade & windbreak' },
      { flow: 'fuel', label: 'Deadfall & prunings' },
    ],
  },
  pinetall: {
    inputs: [{ flow: 'sunlight' }, { flow: 'water', label: 'Rain' }],
    outputs: [{ flow: 'shelter', label: 'Shade & windbreak' }],
  },
  rocks: { inputs: [], outputs: [] },
  fence: { inputs: [{ flow: 'labor', label: 'Install' }], outputs: [] },
  chair: { inputs: [], outputs: [] },
  table: { inputs: [], outputs: [] },
  crate: { inputs: [], outputs: [{ flow: 'shelter', label: 'Dry storage' }] },
  man: {
    inputs: [
      { flow: 'food', perDay: 2600, unit: 'kcal/day' },
      {
        flow: 'water',
        perDay: 4,
        unit: 'gal/day',
        label: 'Water',
        note: 'drink, cook, wash (Sphere minimum)',
      },
      { flow: 'electricity', perDay: 40, unit: 'Wh/day', label: 'Devices' },
    ],
    outputs: [
      { flow: 'labor', perDay: 4, unit: 'h/day' },
      { flow: 'blackwater', perDay: 3.4, unit: 'lb/day', label: 'Humanure', note: 'feces + urine' },
      { flow: 'greywater', perDay: 2.9, unit: 'gal/day' },
      { flow: 'compost', perDay: 0.5, unit: 'lb/day', label: 'Food scraps' },
    ],
  },
  woman: {
    inputs: [
      { flow: 'food', perDay: 2000, unit: 'kcal/day' },
      {
        flow: 'water',
        perDay: 4,
        unit: 'gal/day',
        label: 'Water',
        note: 'drink, cook, wash (Sphere minimum)',
      },
      { flow: 'electricity', perDay: 40, unit: 'Wh/day', label: 'Devices' },
    ],
    outputs: [
      { flow: 'labor', perDay: 4, unit: 'h/day' },
      { flow: 'blackwater', perDay: 3.4, unit: 'lb/day', label: 'Humanure', note: 'feces + urine' },
      { flow: 'greywater', perDay: 2.9, unit: 'gal/day' },
      { flow: 'compost', perDay: 0.5, unit: 'lb/day', label: 'Food scraps' },
    ],
  },
  walltent: {
    inputs: [{ flow: 'electricity', perDay: 60, unit: 'Wh/day', label: 'Lights & phone' }],
    outputs: [{ flow: 'shelter', perDay: 4, unit: 'people', label: 'Sleeps' }],
  },
  rvtrailer: {
    inputs: [
      { flow: 'electricity', perDay: 1200 },
      {
        flow: 'gas',
        perDay: 1,
        unit: 'lb/day',
        label: 'Propane',
        note: 'fridge, furnace, water heater',
      },
      { flow: 'water', perDay: 20 },
    ],
    outputs: [
      { flow: 'shelter', perDay: 4, unit: 'people', label: 'Sleeps' },
      { flow: 'greywater', perDay: 15 },
      { flow: 'blackwater', label: 'Black tank', note: 'emptied at a dump station' },
    ],
  },
  deck: {
    inputs: [{ flow: 'labor', perDay: 0.02, unit: 'h/day', label: 'Sealing & upkeep' }],
    outputs: [{ flow: 'shelter', label: 'Shade & outdoor living' }],
  },
  bathhouse: {
    inputs: [{ flow: 'water', perDay: 8, unit: 'gal/day', label: 'Shower & sink' }],
    outputs: [
      { flow: 'shelter', label: 'Bath & washroom' },
      { flow: 'greywater', perDay: 8 },
      rainLine(7),
    ],
  },
  solar400: {
    inputs: [{ flow: 'sunlight', perDay: 4, unit: 'peak sun h' }],
    outputs: [solarLine(400)],
  },
  powerwall: {
    inputs: [
      { flow: 'electricity', label: 'Solar charge (MPPT)', note: 'inverter idles at a few watts' },
    ],
    outputs: [
      {
        flow: 'electricity',
        perDay: 5000,
        unit: 'Wh stored',
        label: '120 V AC',
        note: '3,000 W inverter',
      },
    ],
  },
  microhydro: {
    inputs: [
      { flow: 'water', label: 'Creek flow', note: 'passes through, not used up' },
      { flow: 'labor', perDay: 0.02, unit: 'h/day', label: 'Clearing the intake' },
    ],
    outputs: [
      {
        flow: 'electricity',
        perDay: 4800,
        unit: 'Wh/day',
        label: 'Hydro power',
        note: '≈200 W day and night; site-dependent',
      },
    ],
  },
  cistern: {
    inputs: [{ flow: 'water', label: 'Rain from the roof gutters' }],
    outputs: [{ flow: 'water', perDay: 1000, unit: 'gal stored' }],
  },
  firstflush: {
    inputs: [{ flow: 'water', label: 'Roof runoff' }],
    outputs: [
      { flow: 'water', label: 'Cleaner rain to the tank' },
      {
        flow: 'water',
        label: 'First flush to the garden',
        note: 'the first few gallons of each rain',
      },
    ],
  },
  gravityfilter: {
    inputs: [{ flow: 'water', perDay: 3, unit: 'gal/day', label: 'Rain or well water' }],
    outputs: [
      {
        flow: 'water',
        perDay: 3,
        unit: 'gal/day',
        label: 'Drinking water',
        note: 'carbon + ceramic elements',
      },
    ],
  },
  campsink: {
    inputs: [{ flow: 'water', perDay: 5, unit: 'gal per fill', label: 'Refill (19 L tank)' }],
    outputs: [{ flow: 'greywater', perDay: 3, unit: 'gal/day', label: 'Sink water to the garden' }],
  },
  solarwaterheater: {
    inputs: [
      { flow: 'sunlight', perDay: 4, unit: 'peak sun h' },
      { flow: 'water', perDay: 20, unit: 'gal/day', label: 'Cold feed' },
    ],
    outputs: [{ flow: 'heat', label: 'Hot water', note: 'stored in the tank for evening use' }],
  },
  hottub: {
    inputs: [
      { flow: 'water', perDay: 300, unit: 'gal per fill' },
      { flow: 'fuel', perDay: 25, unit: 'lb per soak', label: 'Firewood' },
    ],
    outputs: [
      { flow: 'heat', label: 'Hot soak' },
      { flow: 'greywater', label: 'Drain to the garden' },
    ],
  },
  pond: {
    inputs: [{ flow: 'water', label: 'Cistern overflow & runoff' }],
    outputs: [
      {
        flow: 'water',
        perDay: 5000,
        unit: 'gal stored',
        label: 'Pond water',
        note: 'for irrigation, not drinking',
      },
      {
        flow: 'food',
        perDay: 70,
        unit: 'kcal/day',
        label: 'Fish',
        note: '≈50 lb a year from a small pond',
      },
    ],
  },
  chestfreezer: {
    inputs: [{ flow: 'electricity', perDay: 600 }],
    outputs: [{ flow: 'food', label: 'Frozen storage (3.5 cu ft)' }],
  },
  fruitguild: {
    inputs: [
      { flow: 'water', perDay: 5, unit: 'gal/day', label: 'Irrigation', note: 'first two summers' },
      { flow: 'compost', perDay: 0.3, unit: 'lb/day' },
      { flow: 'labor', perDay: 0.05, unit: 'h/day' },
    ],
    outputs: [
      {
        flow: 'food',
        perDay: 100,
        unit: 'kcal/day',
        label: 'Fruit',
        note: '≈150 lb a year once mature (year 4+)',
      },
      { flow: 'compost', perDay: 0.5, unit: 'lb/day', label: 'Comfrey chop-and-drop' },
    ],
  },
  jlf: {
    inputs: [
      { flow: 'compost', perDay: 2, unit: 'lb/day', label: 'Weeds & green biomass' },
      { flow: 'water', perDay: 1.5 },
      { flow: 'labor', perDay: 0.05, unit: 'h/day' },
    ],
    outputs: [
      {
        flow: 'compost',
        perDay: 1.5,
        unit: 'lb/day',
        label: 'Liquid fertiliser',
        note: 'dilute about 1:10',
      },
    ],
  },
  bsf: {
    inputs: [{ flow: 'compost', perDay: 2, unit: 'lb/day', label: 'Food scraps' }],
    outputs: [
      { flow: 'food', perDay: 0.3, unit: 'lb/day', label: 'Larvae for hens' },
      { flow: 'compost', perDay: 0.5, unit: 'lb/day', label: 'Frass' },
    ],
  },
  pigs: {
    inputs: [
      { flow: 'food', perDay: 3, unit: 'lb/day', label: 'Pig feed & pasture' },
      { flow: 'compost', perDay: 2, unit: 'lb/day', label: 'Kitchen scraps' },
      { flow: 'water', perDay: 4 },
      { flow: 'labor', perDay: 0.2, unit: 'h/day' },
    ],
    outputs: [
      { flow: 'food', perDay: 300, unit: 'kcal/day', label: 'Pork', note: '≈1 pig a year' },
      { flow: 'compost', perDay: 3, unit: 'lb/day', label: 'Manure' },
    ],
  },
  goats: {
    inputs: [
      { flow: 'food', perDay: 4, unit: 'lb/day', label: 'Hay & feed' },
      { flow: 'water', perDay: 3 },
      { flow: 'labor', perDay: 0.4, unit: 'h/day', label: 'Milking & chores' },
    ],
    outputs: [
      {
        flow: 'food',
        perDay: 500,
        unit: 'kcal/day',
        label: 'Milk',
        note: '2 does, ≈10 months in milk',
      },
      { flow: 'compost', perDay: 2, unit: 'lb/day', label: 'Manure' },
    ],
  },
  biotoilet: {
    inputs: [
      { flow: 'blackwater', perDay: 1, unit: 'lb/day', label: 'Humanure', note: 'per person' },
      {
        flow: 'water',
        perDay: 1,
        unit: 'gal/day',
        label: 'Flush water',
        note: '≈1/10 of a normal flush',
      },
      { flow: 'compost', perDay: 6, unit: 'lb/day', label: 'Food scraps & manure' },
    ],
    outputs: [
      { flow: 'gas', perDay: 2, unit: 'h cooking/day', label: 'Biogas' },
      {
        flow: 'compost',
        label: 'Effluent',
        note: 'to a wood-chip bed under trees, not vegetables',
      },
    ],
  },
  canvasouthouse: {
    inputs: [
      { flow: 'blackwater', perDay: 1, unit: 'lb/day', label: 'Humanure', note: 'per person' },
      { flow: 'electricity', perDay: 25, unit: 'Wh/day', label: 'Vent fan' },
      { flow: 'compost', perDay: 0.1, unit: 'lb/day', label: 'Coco coir / peat' },
      { flow: 'water', perDay: 2, unit: 'gal/day', label: 'Hand washing' },
    ],
    outputs: [
      { flow: 'compost', perDay: 1, unit: 'lb/day', label: 'Compost feedstock' },
      { flow: 'greywater', perDay: 2 },
    ],
  },
  compostbays: {
    inputs: [
      {
        flow: 'compost',
        perDay: 6,
        unit: 'lb/day',
        label: 'Scraps, manure & leaves',
        note: '≈3 browns : 1 green',
      },
      { flow: 'labor', perDay: 0.1, unit: 'h/day', label: 'Turning' },
    ],
    outputs: [{ flow: 'compost', perDay: 3, unit: 'lb/day', label: 'Finished compost' }],
  },
  biochar: {
    inputs: [
      {
        flow: 'fuel',
        perDay: 3,
        unit: 'lb/day',
        label: 'Brush & scrap wood',
        note: '≈20 lb a weekly burn',
      },
      { flow: 'labor', perDay: 0.05, unit: 'h/day' },
    ],
    outputs: [
      {
        flow: 'compost',
        perDay: 0.5,
        unit: 'lb/day',
        label: 'Biochar',
        note: 'charge it in compost first',
      },
      { flow: 'heat' },
    ],
  },
  tinystove: {
    inputs: [
      { flow: 'fuel', perDay: 12, unit: 'lb/day', label: 'Firewood', note: 'heating season' },
    ],
    outputs: [
      { flow: 'heat', perDay: 13600, unit: 'BTU/h' },
      { flow: 'food', label: 'Stovetop cooking' },
    ],
  },
  rmh: {
    inputs: [
      {
        flow: 'fuel',
        perDay: 5,
        unit: 'lb/day',
        label: 'Sticks & small wood',
        note: 'short, hot burns',
      },
    ],
    outputs: [
      {
        flow: 'heat',
        perDay: 15000,
        unit: 'BTU/h',
        label: 'Stored heat',
        note: 'the cob bench radiates for hours',
      },
    ],
  },
  windowac: {
    inputs: [
      {
        flow: 'electricity',
        perDay: 3400,
        unit: 'Wh/day',
        label: 'Power',
        note: 'AC ≈500 W × 6 h + fan 50 W × 8 h, summer',
      },
    ],
    outputs: [
      {
        flow: 'heat',
        perDay: 5000,
        unit: 'BTU/h',
        label: 'Cooling',
        note: 'removes heat from one room',
      },
    ],
  },
  ebike: {
    inputs: [
      {
        flow: 'electricity',
        perDay: 250,
        unit: 'Wh/day',
        label: 'Charging',
        note: '≈10 miles a day',
      },
    ],
    outputs: [],
  },
};

/** The io lines of parts-list builds no built-in item describes, by recipe id. */
export const RECIPE_IO_TABLE: Record<string, ItemIo> = {
  outdoorloo: {
    inputs: [
      { flow: 'blackwater', perDay: 1, unit: 'lb/day', label: 'Humanure', note: 'per person' },
      { flow: 'compost', perDay: 0.1, unit: 'lb/day', label: 'Pine shavings' },
      { flow: 'water', perDay: 2, unit: 'gal/day', label: 'Hand washing' },
    ],
    outputs: [
      { flow: 'compost', perDay: 1, unit: 'lb/day', label: 'Compost feedstock' },
      { flow: 'greywater', perDay: 2 },
    ],
  },
};
