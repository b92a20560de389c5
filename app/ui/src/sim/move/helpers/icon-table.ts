// Which icon each roadmap step and county hazard draws.

/** A step's icon by its id (a shared "s-<id>" step draws its step's). */
export const STEP_ICONS: Readonly<Record<string, string>> = {
  land: 'land',
  home: 'shelter',
  grid: 'power',
  toilet: 'toilet',
  water: 'water',
  power: 'power',
  kitchen: 'kitchen',
  sleep: 'sleep',
  garden: 'food',
  income: 'income',
  other: 'other',
};

/** A house upgrade's step icon by its id. */
export const RETROFIT_STEP_ICONS: Readonly<Record<string, string>> = {
  solar: 'panel',
  plugin: 'panel',
  battery: 'battery',
  station: 'battery',
  panelup: 'power',
  minisplit: 'heat',
  insert: 'flame',
  rain: 'tank',
  barrels: 'tank',
  compost: 'soil',
  roof: 'roofing',
  toilet: 'toilet',
  garden: 'food',
};

/** A hazard's icon: the first whose words occur in the lower-case hazard name. */
export const HAZARD_ICONS: readonly (readonly [string, readonly string[]])[] = [
  ['fire', ['fire']],
  ['flood', ['flood']],
  ['storm', ['storm', 'tornado', 'hurricane', 'wind']],
  ['drought', ['drought']],
  ['earthquake', ['earthquake', 'quake']],
  ['winter', ['winter', 'snow', 'ice', 'cold', 'freez']],
];
