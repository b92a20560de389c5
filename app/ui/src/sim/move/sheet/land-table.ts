// The words of the "Your land" block: the slope words, the look choices, the neighbourhood and
// tree sentences, and the sources the block names.

/** Slope words by the fall in per cent: the first whose limit the fall is under. */
export const SLOPE_WORDS: readonly { under: number; word: string }[] = [
  { under: 2, word: 'Nearly flat' },
  { under: 5, word: 'Gentle' },
  { under: 10, word: 'Moderate' },
  { under: 15, word: 'Steep' },
  { under: Infinity, word: 'Very steep' },
];

export const LOOKS = [
  { id: 'real', title: 'Real 3D', sub: 'Trees and brush in 3D where the aerial photo shows them' },
  { id: 'photo', title: 'Photo', sub: 'The aerial photo laid on the ground' },
  { id: 'plain', title: 'Plain', sub: 'Grey ground with a grid, like a site plan' },
] as const;

export type LookId = (typeof LOOKS)[number]['id'];

export const GROUND_WAITING =
  "Real ground heights load in a few seconds; until then, or if they can't load here, the lot is flat.";
export const DOWNHILL_TIP = 'Downhill: rain runs this way';
export const PARCEL_NOTE =
  "The orange line is the county's parcel outline, drawn from its GIS map. GIS lines can be off by several feet: only a licensed surveyor can mark the real boundary.";
export const PINNED = 'The lot sits on your pinned land.';
export const unpinned = (county: string | null | undefined): string =>
  `No pin yet: the lot sits on a gentle open spot near the middle of ${county || 'the county'}. Find your land to see its real slope and hills.`;
export const GROUND_LIDAR = 'Ground from USGS 3DEP lidar (1 m where flown, about 10 m elsewhere).';
export const GROUND_TILES = 'Ground from Terrain Tiles (about 10–30 m).';
export const SAVED_HERE = ' Saved on this device only.';
export const ESTIMATES =
  'Ground, parcel lines, neighbours and utilities here are estimates from public data and can be out of date. Call 811 before you dig, and have a surveyor, your building department and licensed contractors confirm anything you build on.';
export const PHOTO_FAILED = "The aerial photo didn't load just now. Try Photo again in a minute.";

export const NEIGHBOURS_LOADING = 'Loading the houses, roads and power lines within 1,000 ft…';
export const NEIGHBOURS_FAILED =
  "Couldn't reach OpenStreetMap for the neighbourhood just now; it tries again next time.";
export const NEIGHBOURS_OSM_TAIL =
  ": only what's been mapped shows (many poles and lines aren't), and heights are guessed from each footprint. Driveways and patios also come from grey ground in the aerial photo.";
export const TREES_LOADING = 'Reading the lidar scan for the trees…';
export const TREES_NONE = 'No lidar scan here: the trees come from the aerial photo.';
export const TREES_AFTER =
  ', each where it stood and as tall as it was when flown; farther out they come from the aerial photo.';

export const NAIP_LINK = { label: 'USDA NAIP', url: 'https://www.fsa.usda.gov/' };
