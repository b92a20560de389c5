// The words of the trees-and-sun tools.

export const STEPS = [
  'Find the trees',
  'What kind',
  'Check them',
  'Sun & shade',
  'Best solar spots',
] as const;

/** Step 1 with no lidar scan for the land: the trees come from the landscape. */
export const NO_SCAN =
  "No lidar scan for this land here, so the trees come from the landscape and this tool can't measure them.";

export const STEP2_LEAD = 'A guess for each, from free public data, with the reasons.';
export const STEP3_LEAD =
  'Check each tree: tap its number to fly to it, and pick what it is. Not sure? Look at it, or at your land in Google Earth, and choose. "Gone" takes it off the lot.';
export const STEP4_TEXT =
  "The colours on the ground are the hours of direct sun a day from April to September, past your trees, the houses next door and what's on the lot (the key is bottom left). Oaks, maples and other trees that drop their leaves still block about half the winter sun when bare; pines and cedars block it all year.";
export const STEP5_WORKING = 'Working out a year of sun on every spot of the parcel…';
export const STEP5_NOTE =
  "A sketch from the lidar and the sun's path: have a solar installer confirm the site.";
export const NO_SPOTS =
  "No open spot on the parcel fits a ground array (about 20 × 12 ft) clear of the house and the trees' trunks.";

export const SUN_MAP_TITLE = 'Sun map';
export const SUN_MAP_DISCLAIMER = 'Estimates and advice, not a guarantee';
export const SUN_MAP_TREES =
  "Trees from the aerial photo, the houses next door and what's on the lot.";

export const CLEAR_TIP_ON = 'The brush is cleared: click to put it back';
export const CLEAR_TIP_OFF =
  'Clear the brush off the property: bushes, saplings and small trees go, the big trees stay';
export const BRUSH_BACK = 'The brush is back';

const plural = (n: number, one: string, many: string): string => (n === 1 ? one : many);

/** The toast after clearing the brush. */
export function clearedText(n: number, where: string, undo: string): string {
  if (n === 0) return `No brush on ${where} to clear (it shows with the Real 3D look)`;
  return `Cleared ${n} ${plural(n, 'bush', 'bushes')}, ${plural(n, 'sapling', 'saplings')} and ${plural(n, 'small tree', 'small trees')} off ${where}; the big trees stay · ${undo} undoes it`;
}

/** The toast after putting an array on a spot. */
export const arrayText = (share: number, compass: string, undo: string): string =>
  `A 1.6 kW array where it gets ${share}% of full sun, facing ${compass} · ${undo} undoes it`;

/** Step 1 while the scan is being read. */
export const READING_SCAN =
  "Reading the lidar scan for this land… (or none was flown here: then the trees come from the aerial photo and this tool can't measure them).";
export const NO_DATA_REASON = 'Not enough data on this one';
export const BACK_TO_GUESS = 'Back to the guess';

/** The dialog's tree colours: evergreen, drops its leaves, not sure, gone. */
export const TREE_COLORS = {
  evergreen: '#2f8f83',
  drops: '#d08a2c',
  unsure: '#8a8f8c',
  gone: '#c8553d',
} as const;
export const TREE_KEY: readonly [keyof typeof TREE_COLORS, string][] = [
  ['evergreen', 'evergreen'],
  ['drops', 'drops its leaves'],
  ['unsure', 'not sure'],
];
/** Step 1's badges, and the spots' badges on roofs and on the ground. */
export const SCAN_BADGE = '#1f3b2a';
export const SPOT_BADGE = { roof: '#a97b25', ground: '#c8553d' } as const;
