// The icon of a builder slot row: the first rule, in order, one of whose words occurs in the
// lower-cased "<id> <label>" ("*" marks a word that must end there), else the box. Each icon is a
// 24 × 24 line drawing in the current colour.

/** [icon, words] in the order they are tried. */
export const SLOT_ICON_RULES: readonly (readonly [string, readonly string[]])[] = [
  ['trailer', ['trailer', 'wheel', 'van*', 'the van', 'chassis']],
  ['foundation', ['found', 'footing', 'pier', 'pad', 'base', 'plinth', 'platform', 'skid']],
  [
    'framing',
    ['frame', 'framing', 'stud', 'post', 'strut', 'rafter', 'lattice', 'hub', 'beam', 'joist'],
  ],
  ['sheathing', ['sheath', 'subfloor', 'osb', 'plywood']],
  ['wrap', ['wrap', 'membrane', 'waterproof', 'vapor', 'underlay', 'liner', 'barrier']],
  ['siding', ['siding', 'wall', 'side', 'skin', 'enclosure', 'cladding']],
  ['roofing', ['roof', 'cover', 'shade', 'canopy', 'lid']],
  ['insulation', ['insul']],
  ['windows', ['window', 'glaz']],
  ['door', ['door', 'gate', 'hatch']],
  ['interior', ['interior', 'ceiling', 'finish']],
  ['flooring', ['floor']],
  ['wiring', ['wir', 'electric', 'cable', 'controller', 'charge']],
  ['plumbing', ['plumb', 'pipe', 'valve', 'drain', 'hose', 'fitting']],
  ['tank', ['tank', 'storage', 'barrel', 'tote', 'cistern', 'digester', 'tub*']],
  ['gutter', ['gutter', 'downspout']],
  ['filter', ['filter', 'screen', 'flush']],
  ['pump', ['pump']],
  ['panel', ['panel', 'solar', 'module']],
  ['rack', ['rack', 'mount', 'tower', 'pole']],
  ['battery', ['batter']],
  ['inverter', ['inverter']],
  ['soil', ['soil', 'fill', 'mulch', 'compost', 'cob', 'mass']],
  ['bed', ['bed', 'mattress', 'bunk']],
  ['hens', ['hen', 'nest', 'roost', 'feeder', 'waterer', 'coop', 'chicken']],
  ['fence', ['fence', 'run*', 'rail']],
  ['vent', ['vent', 'fan', 'chimney', 'exhaust', 'flue']],
  ['stone', ['stone', 'brick', 'block', 'paver', 'patio', 'ring', 'hearth']],
  ['clay', ['clay', 'plaster', 'render', 'lime', 'dome']],
  ['tree', ['tree', 'plant', 'guild', 'seed']],
  ['bees', ['hive', 'bee']],
  ['water', ['pond', 'water']],
  ['heat', ['heat', 'stove', 'fire', 'burner', 'cook', 'grill', 'oven', 'core', 'riser']],
  ['seat', ['seat', 'bench', 'chair', 'counter', 'shelv', 'rack']],
  ['vent', ['turbine', 'wind']],
  ['box', ['bag', 'bale', 'straw']],
  ['tool', ['gear', 'tool', 'rental', 'excavat', 'dig']],
  ['bees', ['bees', 'package', 'nuc']],
  ['kitchen', ['sink', 'kitchen']],
  ['toilet', ['toilet', 'seat']],
  ['pump', ['well', 'casing', 'drill']],
];

function occurs(text: string, word: string): boolean {
  if (!word.endsWith('*')) return text.includes(word);
  const stem = word.slice(0, -1);
  // a starred word must end there: at the text's end or before a non-letter
  return new RegExp(`${stem}(?![a-z])`).test(text);
}

/** The slot row's icon name. */
export function slotIcon(id: string, label: string): string {
  const text = `${id} ${label}`.toLowerCase();
  for (const [icon, words] of SLOT_ICON_RULES) if (words.some((w) => occurs(text, w))) return icon;
  return 'box';
}

const PATHS: Readonly<Record<string, string>> = {
  trailer: 'M2 15h16V8H2zM18 12h4M6 18a2 2 0 1 0 0 .1M12 18a2 2 0 1 0 0 .1',
  foundation: 'M3 20h18M5 20v-5h14v5M8 15v-3h8v3',
  framing: 'M4 20V8l8-5 8 5v12M4 8h16M9 20V8M15 20V8',
  sheathing: 'M4 4h7v16H4zM13 4h7v16h-7zM6 8h3M15 12h3',
  wrap: 'M4 6c4-2 12-2 16 0v12c-4-2-12-2-16 0zM8 5.2v12.6M16 5.2v12.6',
  siding: 'M4 5h16v14H4zM4 9h16M4 13h16M4 17h16',
  roofing: 'M2 12 12 4l10 8M5 10v2M19 10v2M7 8.5l10 0',
  insulation: 'M4 6h16v12H4zM4 9c2 2 4-2 6 0s4-2 6 0 4-2 4 0M4 14c2 2 4-2 6 0s4-2 6 0 4-2 4 0',
  windows: 'M5 4h14v16H5zM12 4v16M5 12h14',
  door: 'M6 21V3h12v18M3 21h18M14 12h.1',
  interior: 'M4 20V6l8-3 8 3v14M8 20v-8h8v8',
  flooring: 'M3 18h18M3 14h18M7 14v4M13 14v4M17 14v4M10 18v-4',
  wiring: 'M13 2 5 13h6l-1 9 8-11h-6l1-9z',
  plumbing: 'M4 8h8v8h8M4 5v6M20 13v6',
  tank: 'M6 5h12v14H6zM6 5c0-1.1 2.7-2 6-2s6 .9 6 2M6 10h12',
  gutter: 'M3 7h18l-2 4H5zM16 11v9',
  filter: 'M4 4h16l-6 8v6l-4 2v-8z',
  pump: 'M9 21V9h6v12M7 21h10M12 9V4h5M17 4v3',
  panel: 'M3 17 6 7h15l-3 10zM9 7l-2 10M14 7l-2 10M4.5 12h15',
  rack: 'M4 20 10 6h4l6 14M7 13h10',
  battery: 'M3 7h16v10H3zM19 10h2v4h-2M7 12h4M9 10v4',
  inverter: 'M4 4h16v16H4zM7 12c1.5-3 3.5-3 5 0s3.5 3 5 0',
  soil: 'M3 18h18M5 18c1-4 4-6 7-6s6 2 7 6M9 15h.1M14 14h.1',
  bed: 'M3 18V8M3 14h18v4M7 14v-3h6v3',
  hens: 'M7 18c-2-3-1-8 4-9l2-4 2 3c3 1 4 5 2 8-2 2-7 3-10 2zM10 18v3M14 18v3',
  fence: 'M5 21V6l2-2 2 2v15M15 21V6l2-2 2 2v15M3 10h18M3 16h18',
  vent: 'M12 12m-8 0a8 8 0 1 0 16 0 8 8 0 1 0-16 0M12 12l4-5M12 12l-6 1M12 12l2 6',
  stone: 'M4 18c-1-4 2-8 6-8 2-3 7-3 9 0 2 2 2 6 0 8z',
  clay: 'M5 20c0-8 3-14 7-14s7 6 7 14zM9 20v-4a3 3 0 0 1 6 0v4',
  tree: 'M12 21v-7M12 14c-4 0-7-3-7-6s3-5 7-5 7 2 7 5-3 6-7 6z',
  bees: 'M8 8h8v9a4 4 0 0 1-8 0zM8 12h8M8 15h8M10 8c-2-4-6-4-6-1M14 8c2-4 6-4 6-1',
  water: 'M12 3c-3.5 4.6-6 8-6 11a6 6 0 0 0 12 0c0-3-2.5-6.4-6-11z',
  heat: 'M12 22c4 0 7-2.7 7-6.5 0-3.5-2.5-5.6-4-8.5-.6 2-1.6 3-3 3.5.5-3-.5-6-3-8.5 0 4-5 6.5-5 13.5C4 19.3 7.6 22 12 22z',
  seat: 'M5 12h14M6 12v8M18 12v8M5 12l1-6h12l1 6',
  box: 'M3 7.5 12 3l9 4.5v9L12 21l-9-4.5zM3 7.5 12 12l9-4.5M12 12v9',
  tool: 'M14 6 4 16a1.5 1.5 0 0 0 2 2l10-10M12 4l4-1.5 5.5 5.5L20 12l-3-1-2-2-1-3z',
  kitchen: 'M3 10h18v10H3zM7 10V6h4v4M15 6v4M8 15h8',
  toilet: 'M6 3h5v7H6zM4 10h16c0 4-3 6.5-6 7l1 4H9l1-4c-3-.5-6-3-6-7z',
  // the pick styles and the natural mark
  cheap:
    'M12 3v18M16 7c-1-1.5-2.5-2-4-2-2.2 0-4 1.2-4 3s1.8 2.6 4 3 4 1.3 4 3.2S14.2 17 12 17c-1.7 0-3.2-.6-4.2-2',
  balanced: 'M12 4v16M5 20h14M4 8h16M4 8l-2 6h4zM20 8l-2 6h4z',
  premium: 'M12 3l2.8 5.7 6.2.9-4.5 4.4 1 6.2L12 17.3 6.5 20.2l1-6.2L3 9.6l6.2-.9z',
  natural: 'M5 19c0-8 5-14 15-14 0 10-6 15-14 15M5 19l7-7',
  chevron: 'M9 6l6 6-6 6',
  back: 'M19 12H5M11 6l-6 6 6 6',
};

/** Whether this set draws the icon. */
export const hasBuildIcon = (name: string): boolean => Object.hasOwn(PATHS, name);

/** An icon's SVG at `size` pixels; an unknown name draws the box. */
export function buildIcon(name: string, size = 18): string {
  const d = Object.hasOwn(PATHS, name) ? PATHS[name] : PATHS.box;
  return (
    `<svg class="sim-ico" width="${size}" height="${size}" viewBox="0 0 24 24" fill="none" stroke="currentColor" ` +
    `stroke-width="1.7" stroke-linecap="round" stroke-linejoin="round" aria-hidden="true" focusable="false"><path d="${d}"/></svg>`
  );
}
