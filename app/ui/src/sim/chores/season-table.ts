// The seasonal jobs for the systems on a lot, with their windows and sources, and which things
// each is about. Windows are days of the year built from the frost dates; F(a, b) in the notes
// is [first frost + a, first frost + b].

export type ThingKind =
  | 'rain'
  | 'tank'
  | 'plumb'
  | 'well'
  | 'battery'
  | 'panels'
  | 'hens'
  | 'stock'
  | 'wood'
  | 'ctoilet'
  | 'propane'
  | 'garden'
  | 'biogas';

export type SeasonCondition =
  'freezes' | 'snowy' | 'hot' | 'fire-states' | 'hurricane-states' | 'always';

/** The frost days a window is built from. */
export interface FrostDays {
  first: number;
  last: number;
  freezes: boolean;
}

export interface SeasonTask {
  id: string;
  kind: ThingKind | null;
  title: string;
  how: (f: FrostDays, day: (d: number) => string) => string;
  window: (f: FrostDays) => [number, number];
  label: (f: FrostDays, day: (d: number) => string) => string;
  condition: SeasonCondition;
  source: string;
}

export const SEASON_SOURCES: Readonly<Record<string, { label: string; url: string }>> = {
  barrel: {
    label: 'Penn State Extension: rain barrel winter maintenance',
    url: 'https://extension.psu.edu/',
  },
  ibc: { label: 'ABC IBC: winter prep for IBC totes', url: 'https://www.abcibc.com/' },
  pipes: {
    label: 'Oklahoma State Extension: keep water pipes from freezing',
    url: 'https://extension.okstate.edu/',
  },
  well: {
    label: 'Water Systems Council: protecting your well system from freezing',
    url: 'https://www.watersystemscouncil.org/',
  },
  lifepo4: {
    label: 'Battle Born: LiFePO4 temperature limits',
    url: 'https://battlebornbatteries.com/',
  },
  snowpv: { label: 'Michigan Tech: snow losses on solar arrays', url: 'https://www.mtu.edu/' },
  hens: {
    label: 'University of Arkansas Extension: backyard poultry in the cold',
    url: 'https://www.uaex.uada.edu/',
  },
  stockWater: {
    label: 'SDSU Extension: winter water for livestock',
    url: 'https://extension.sdstate.edu/',
  },
  wood: {
    label: 'University of Kentucky: firewood (cords per winter, seasoning)',
    url: 'https://www.uky.edu/',
  },
  chimney: {
    label: 'CSIA: chimney inspection and sweeping (NFPA 211)',
    url: 'https://www.csia.org/',
  },
  ash: { label: 'NFPA winter safety: ashes, heaters, CO alarms', url: 'https://www.nfpa.org/' },
  ctoilet: { label: 'Sun-Mar: using a composting toilet in winter', url: 'https://sun-mar.com/' },
  propane: {
    label: 'Ferrellgas: caring for a propane tank in cold weather',
    url: 'https://www.ferrellgas.com/',
  },
  garlic: { label: 'Penn State Extension: garlic production', url: 'https://extension.psu.edu/' },
  firstflush: {
    label: 'Texas Water Development Board: rainwater harvesting manual',
    url: 'https://www.twdb.texas.gov/',
  },
  frost: {
    label: 'NC State Extension: reading freeze/frost probability dates',
    url: 'https://www.ces.ncsu.edu/',
  },
  heatStock: {
    label: 'University of Minnesota Extension: heat stress in cattle',
    url: 'https://extension.umn.edu/',
  },
  heatPeople: {
    label: 'National Weather Service: heat index and safety',
    url: 'https://www.weather.gov/',
  },
  fire: { label: 'CAL FIRE: defensible space', url: 'https://www.fire.ca.gov/' },
  hurricane: {
    label: 'NOAA National Hurricane Center: season climatology',
    url: 'https://www.nhc.noaa.gov/',
  },
  biogas: {
    label: 'HomeBiogas: running a digester in the cold',
    url: 'https://www.homebiogas.com/',
  },
};

export const FIRE_STATES: readonly string[] = [
  'CA',
  'OR',
  'WA',
  'ID',
  'MT',
  'WY',
  'NV',
  'UT',
  'CO',
  'AZ',
  'NM',
  'TX',
  'OK',
];
export const HURRICANE_STATES: readonly string[] = [
  'TX',
  'LA',
  'MS',
  'AL',
  'FL',
  'GA',
  'SC',
  'NC',
  'VA',
  'MD',
  'DE',
  'NJ',
  'NY',
  'CT',
  'RI',
  'MA',
];

const SUMMER: [number, number] = [152, 258];
const F =
  (a: number, b: number) =>
  (f: FrostDays): [number, number] => [f.first + a, f.first + b];
const fixed = (w: [number, number]) => () => w;
const text = (t: string) => () => t;
const beforeFreeze = (word: string) => (f: FrostDays, day: (d: number) => string) =>
  `Before the first ${word}, about ${day(f.first)}`;
const throughCold = (f: FrostDays, day: (d: number) => string) =>
  `Through the cold months, ${day(f.first)}–${day(f.last)}`;

function task(
  id: string,
  kind: ThingKind | null,
  title: string,
  window: SeasonTask['window'],
  label: SeasonTask['label'],
  condition: SeasonCondition,
  how: SeasonTask['how'] | string,
  source: string,
): SeasonTask {
  return {
    id,
    kind,
    title,
    window,
    label,
    condition,
    how: typeof how === 'string' ? text(how) : how,
    source,
  };
}

export const SEASON_TASKS: readonly SeasonTask[] = [
  task(
    'rain-drain',
    'rain',
    'Drain and disconnect rain barrels and totes',
    F(-21, 0),
    beforeFreeze('hard freeze'),
    'freezes',
    'Water expands about 9% as it freezes and splits barrels and valves. Drain them, leave the valve open and the cap off, and turn barrels upside down; a tote you keep full needs an insulated cover or a thermostatic blanket heater.',
    'barrel',
  ),
  task(
    'rain-reconnect',
    'rain',
    'Reconnect the rain barrels; reset the first flush',
    (f) => (f.freezes ? [f.last, f.last + 30] : [60, 100]),
    (f, day) => (f.freezes ? `After the last frost, about ${day(f.last)}` : 'Early spring'),
    'always',
    'After the last hard freeze, set the barrels back under the downspouts. Divert the first 10 gallons per 1,000 sq ft of roof, empty the first-flush pipe after every rain, and clean the gutter screens.',
    'firstflush',
  ),
  task(
    'tank-freeze',
    'tank',
    "Protect the tank's valves and pipes from freezing",
    F(-21, 0),
    beforeFreeze('freeze'),
    'freezes',
    'A big tank rarely freezes solid, but its outlet, valve and supply line do. Insulate and heat-tape them, or keep the outlet line below the frost line.',
    'ibc',
  ),
  task(
    'pipes',
    'plumb',
    'Insulate exposed water lines; drain the hoses',
    F(-21, 0),
    beforeFreeze('freeze'),
    'freezes',
    "Foam-insulate pipes in unheated spaces, add heat tape where they're exposed, drain and store hoses, and shut the inside valves to outdoor spigots. On the coldest nights let a faucet on an outside wall drip. Never thaw a pipe with a flame.",
    'pipes',
  ),
  task(
    'well',
    'well',
    'Keep the well pump and pressure tank above freezing',
    F(-21, 0),
    beforeFreeze('freeze'),
    'freezes',
    'Keep the pump where it stays above 40°F, insulate the pressure tank and the nipple at the pressure switch (the usual freeze point), heat-strip pipes in a crawlspace, and mark the wellhead so you can find it under snow.',
    'well',
  ),
  task(
    'battery-cold',
    'battery',
    'Keep the batteries warm enough to charge',
    (f) => [f.first - 7, f.last],
    throughCold,
    'freezes',
    "Lithium iron phosphate batteries can't take a charge below about 25–32°F unless they heat themselves (they still run down to about −4°F). Keep them indoors or in an insulated box; lead-acid batteries must stay charged, because a flat one freezes at about 19°F.",
    'lifepo4',
  ),
  task(
    'battery-heat',
    'battery',
    'Shade the battery box',
    fixed(SUMMER),
    text('Summer'),
    'hot',
    'Lithium batteries are rated to about 135°F, and heat wears them faster: keep them out of the sun and let the box breathe.',
    'lifepo4',
  ),
  task(
    'pv-snow',
    'panels',
    'Clear snow off the panels the safe way',
    fixed([335, 425]),
    text('When it snows, Dec–Feb'),
    'snowy',
    "Snow cost raised arrays 5–12% of a year's output in Michigan (ground-level ones 29–34%). A steeper winter tilt sheds it; use a soft snow rake from the ground, and stand clear: snow slides off in sheets.",
    'snowpv',
  ),
  task(
    'hens-winter',
    'hens',
    'Get the coop ready for winter',
    F(-21, 7),
    beforeFreeze('freeze'),
    'freezes',
    "Ventilate up high to clear moisture and ammonia, but stop drafts: you should never see air moving the hens' feathers. Keep the water from freezing (a heated base), cords off the floor, and petroleum jelly on big combs in hard cold.",
    'hens',
  ),
  task(
    'stock-water',
    'stock',
    'Keep the livestock water open',
    (f) => [f.first, f.last],
    throughCold,
    'freezes',
    "Animals need about a gallon per 100 lb of body weight a day, and snow alone isn't enough. Use a heated tank (with backup power) or break the ice daily, and check heaters for stray voltage.",
    'stockWater',
  ),
  task(
    'stock-heat',
    'stock',
    'Shade and water against the heat',
    fixed(SUMMER),
    text('Summer'),
    'hot',
    'Heat stress starts when the temperature-humidity index passes about 68. Give about 40 sq ft of shade per cow (less for goats and pigs), fans or airflow, and water they can always reach; panting over 100 breaths a minute is an emergency.',
    'heatStock',
  ),
  task(
    'firewood',
    'wood',
    "Get the winter's firewood in, seasoned and stacked",
    F(-75, -14),
    (f, day) => `Before the cold sets in, by about ${day(f.first - 14)}`,
    'freezes',
    'About 3.5 cords heats a typical winter (2 for a fireplace now and then, up to 10 burning all day). Wood needs 6 months to a year to season: split and stack it off the ground, covered on top, open on the sides.',
    'wood',
  ),
  task(
    'chimney',
    'wood',
    'Have the chimney inspected and swept',
    F(-60, -7),
    (f, day) => `Before the stove goes on, by about ${day(f.first - 7)}`,
    'freezes',
    "Inspect it every year (NFPA 211) and sweep it at 1/8 in of buildup, sooner if there's glaze. Keep ashes in a covered metal can 10 ft from buildings, and test the CO alarms.",
    'chimney',
  ),
  task(
    'ctoilet-winter',
    'ctoilet',
    'Empty the composting toilet before the cold',
    F(-30, 0),
    beforeFreeze('freeze'),
    'freezes',
    'Below about 50°F the compost stops working and the toilet just holds waste until spring. Empty it before winter if it gets heavy use, and keep it in a heated space if you can.',
    'ctoilet',
  ),
  task(
    'propane',
    'propane',
    'Fill the propane tank before winter',
    F(-30, 0),
    beforeFreeze('freeze'),
    'freezes',
    'Top it up before it runs low, keep snow and ice off the tank and regulator, and never heat the tank. Check the leak detectors.',
    'propane',
  ),
  task(
    'garlic',
    'garden',
    'Plant garlic and put the beds to bed',
    F(-30, 14),
    (f, day) => `Around the first frost, about ${day(f.first)}`,
    'freezes',
    'Plant garlic early enough to root before the ground freezes, then mulch 2–4 in of straw. Cover bare beds with straw, leaves or a cover crop.',
    'garlic',
  ),
  task(
    'plant-out',
    'garden',
    'Plant out after the last frost',
    (f) => [f.last - 30, f.last + 21],
    (f, day) => `About ${day(f.last)}`,
    'freezes',
    (f, day) =>
      `The last spring frost is usually about ${day(f.last)} here (a 50% date: one year in two it's later). Hardy crops can go in a few weeks before; tomatoes, squash and peppers a week or two after.`,
    'frost',
  ),
  task(
    'biogas-winter',
    'biogas',
    'Keep the digester warm',
    (f) => [f.first - 21, f.last],
    throughCold,
    'freezes',
    "A digester needs a warm average (about 68°F) to keep making gas: overwinter it in a greenhouse or insulate and cover it, and feed it less while it's slow.",
    'biogas',
  ),
  task(
    'heat-people',
    null,
    'Work in the cool of the day',
    fixed(SUMMER),
    text('Summer'),
    'hot',
    "Full sun can add up to 15°F to the heat index. Do the heavy jobs early or late, rest in the shade and drink before you're thirsty.",
    'heatPeople',
  ),
  task(
    'defensible',
    null,
    'Keep up the defensible space',
    fixed([120, 300]),
    text('Fire season'),
    'fire-states',
    'Nothing that burns within 5 ft of the house (gravel, no mulch), firewood stacked out past 30 ft, grass mowed to 4 in out to 100 ft, and 10 ft cleared round a propane tank.',
    'fire',
  ),
  task(
    'hurricane',
    null,
    'Get ready for hurricane season',
    fixed([121, 152]),
    text('Before June 1'),
    'hurricane-states',
    'The Atlantic season runs June 1 to November 30 and peaks around September 10, and the storms reach far inland as floods and falling trees. Check the panel racking, tank straps and tie-downs, take down dead limbs over the house and systems, and stock fuel, water and a charged battery for a week without the grid.',
    'hurricane',
  ),
  task(
    'hurricane-watch',
    null,
    'Hurricane season: keep the storm kit ready',
    fixed([152, 334]),
    text('Jun 1 – Nov 30 (peak about Sep 10)'),
    'hurricane-states',
    'When a storm is forecast: bring in or tie down loose things (chairs, barrels, coops), tilt-mount panels flat if the racking allows, top up water and fuel, charge every battery and move animals to the highest ground with feed for days.',
    'hurricane',
  ),
];

/** Freeze steps for a cold night, in order, by the kinds of thing they need. */
export const FREEZE_STEPS: readonly {
  kinds: readonly ThingKind[];
  text: string;
  source: string;
}[] = [
  {
    kinds: ['rain'],
    text: 'Drain the rain barrels and totes, or open their valves',
    source: 'barrel',
  },
  {
    kinds: ['plumb', 'well'],
    text: 'Drip a faucet on an outside wall, wrap exposed pipes and the pump',
    source: 'pipes',
  },
  {
    kinds: ['garden'],
    text: 'Cover tender plants with frost cloth or buckets before dark',
    source: 'frost',
  },
  {
    kinds: ['hens', 'stock'],
    text: "Set out heated waterers; shut the coop's low drafts",
    source: 'hens',
  },
  {
    kinds: ['battery'],
    text: "Bring the batteries in, or charge them only once they're warm",
    source: 'lifepo4',
  },
  { kinds: ['wood'], text: "Bring a day's wood in; test the CO alarm", source: 'ash' },
];

/** Which kinds of thing an item is, by its builder, its name or its category and ratings. */
export const KIND_BUILDERS: Readonly<
  Record<ThingKind, { builders: readonly string[]; names: readonly string[] }>
> = {
  rain: {
    builders: ['barrel', 'ibc', 'jug', 'waterkit', 'firstflush'],
    names: ['rain barrel', 'tote', 'aqua-tainer'],
  },
  tank: { builders: ['cistern', 'waterTower'], names: ['cistern', 'storage tank'] },
  plumb: {
    builders: [
      'waterheater',
      'waterheaterPump',
      'shower',
      'campsink',
      'hottub',
      'solarwaterheater',
      'bathhouse',
      'greywater',
    ],
    names: ['plumb', 'sink', 'shower', 'water heater'],
  },
  well: { builders: ['wellpump', 'handpump', 'solarPumpStation'], names: [] },
  battery: { builders: [], names: ['battery', 'power station', 'powerwall'] },
  panels: { builders: [], names: [] },
  hens: {
    builders: ['coop', 'chickenTractor', 'eggMobile', 'quailHutch', 'turkeyPen', 'duckHouse'],
    names: [],
  },
  stock: { builders: ['goats', 'pigs', 'sheep', 'dairyCow', 'runInShed'], names: [] },
  wood: {
    builders: ['woodstove', 'tinystove', 'rmh', 'woodCookstove', 'firewood'],
    names: ['wood stove', 'cook stove', 'firewood', 'rocket mass'],
  },
  ctoilet: {
    builders: ['naturesHead', 'toilet', 'bucket', 'outhouse', 'biotoilet', 'humanureBins'],
    names: ['compost toilet', 'composting toilet', 'loo'],
  },
  propane: { builders: ['propane', 'propane20'], names: ['propane'] },
  garden: {
    builders: [
      'bed',
      'marketrow',
      'greenhouse',
      'fruitguild',
      'coldframe',
      'cattlePanelHoop',
      'herbspiral',
      'keyholegarden',
      'hoopbed',
    ],
    names: ['raised bed', 'garden', 'market row'],
  },
  biogas: { builders: ['biogas', 'biotoilet', 'puxin'], names: [] },
};
/** Water things with these names are wells. */
export const WELL_NAMES: readonly string[] = ['well pump', 'jet pump', 'solar pump', 'pump kit'];
/** A power thing with at least this much storage is a battery. */
export const BATTERY_MIN_WH = 500;
