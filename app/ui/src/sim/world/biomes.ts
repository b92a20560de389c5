// The landscapes the land around the lot is drawn in: names, texts and look. The default is
// "appalachian"; a lookup of an unknown id answers it.
import { FLORA, type FloraEntry } from './flora-table';
import {
  BAND_LATITUDE,
  BAND_SHIFT_M_PER_DEG,
  ELEVATION_BANDS,
  LOWLAND,
  LOWLAND_DESERT,
  MOUNTAIN_BIOMES,
  OTHER_MIX,
  TREE_MIX,
  type MixEntry,
} from './plant-table';
import type { Triple } from './sky';

export type WaterKind = 'ocean' | 'lakes' | 'marsh';

export interface Biome {
  id: string;
  name: string;
  region: string;
  /** Tooltip text. */
  blurb: string;
  /** Near ground, distant ground and lawn colours. */
  ground: string;
  far: string;
  lot: string;
  /** Steep ground. */
  rock: string;
  /** Metres of relief around the lot, and metres per noise unit. */
  relief: number;
  reliefScale: number;
  backdrop: readonly string[];
  hue: string;
  hue2: string;
  /** Snow line share on backdrop peaks. */
  snow?: number;
  /** Share of ground under lasting snow patches. */
  groundSnow?: number;
  bare?: { color: string; share: number };
  /** Multipliers of the sky colours. */
  skyTop: Triple;
  skyHor: Triple;
  /** Fog factor. */
  haze: number;
  hazeTint?: string;
  hazeMix?: number;
  water?: { kind: WaterKind; color: string; deep: string };
  patches?: 'fields' | 'streets' | 'mainstreet';
  /** What grows and stands around the lot. */
  flora: readonly FloraEntry[];
}

export const DEFAULT_BIOME = 'appalachian';
const DEFAULT_ROCK = '#8E8D86';

type Row = Omit<Biome, 'rock' | 'hue2' | 'flora'> & { rock?: string; hue2?: string };

const ROWS: readonly Row[] = [
  {
    id: 'rocky',
    name: 'Rocky Mountain alpine',
    region: 'Mountain West',
    blurb: 'High valleys under jagged snow-capped peaks; lodgepole, spruce and aspen.',
    ground: '#6E9450',
    far: '#58744A',
    lot: '#77A055',
    rock: '#8A8A86',
    relief: 16,
    reliefScale: 170,
    backdrop: ['peaks'],
    hue: '#76889A',
    hue2: '#5E6E5E',
    snow: 0.4,
    skyTop: [0.82, 0.95, 1.12],
    skyHor: [0.92, 1, 1.06],
    haze: 0.75,
    hazeTint: '#C8D6E6',
    hazeMix: 0.2,
  },
  {
    id: 'basin',
    name: 'High desert / Great Basin',
    region: 'Mountain West',
    blurb: 'Open sagebrush flats, juniper and bare blue ranges on a dry horizon.',
    ground: '#A3A27A',
    far: '#9C9474',
    lot: '#B3AB82',
    rock: '#8F8576',
    relief: 3,
    reliefScale: 140,
    backdrop: ['ranges'],
    hue: '#8C8792',
    hue2: '#A08E7C',
    snow: 0.14,
    bare: { color: '#C8C0A4', share: 0.14 },
    skyTop: [0.85, 0.96, 1.12],
    skyHor: [1, 1, 1.04],
    haze: 0.45,
  },
  {
    id: 'canyon',
    name: 'Red-rock canyon & mesa',
    region: 'Southwest',
    blurb: 'Colorado Plateau slickrock: mesas, buttes, pinyon and juniper.',
    ground: '#C08A5C',
    far: '#B07650',
    lot: '#C9976A',
    rock: '#A85E3C',
    relief: 4,
    reliefScale: 110,
    backdrop: ['mesas'],
    hue: '#B4603C',
    hue2: '#D49A6A',
    bare: { color: '#D8A878', share: 0.2 },
    skyTop: [0.82, 0.95, 1.14],
    skyHor: [1.04, 1, 0.98],
    haze: 0.4,
  },
  {
    id: 'desert',
    name: 'Sonoran / Mojave desert',
    region: 'Southwest',
    blurb: 'Saguaro, Joshua trees and creosote on pale sand under jagged brown ranges.',
    ground: '#D2B486',
    far: '#C7A478',
    lot: '#D8BE92',
    rock: '#9E7A5A',
    relief: 2.5,
    reliefScale: 120,
    backdrop: ['ranges', 'mesas'],
    hue: '#9A7462',
    hue2: '#B98C6A',
    skyTop: [0.84, 0.97, 1.16],
    skyHor: [1.06, 1, 0.95],
    haze: 0.4,
  },
  {
    id: 'pnw',
    name: 'Pacific Northwest rainforest',
    region: 'Pacific',
    blurb:
      'Towering redwoods and Douglas fir, mossy ground, a snowy volcano behind the coast range.',
    ground: '#4F7F45',
    far: '#3E6640',
    lot: '#5E8E4C',
    rock: '#6E7470',
    relief: 12,
    reliefScale: 150,
    backdrop: ['coastrange'],
    hue: '#3F5C4A',
    hue2: '#7D8C9A',
    snow: 0.45,
    skyTop: [0.82, 0.9, 0.98],
    skyHor: [0.92, 0.98, 0.98],
    haze: 1.2,
    hazeTint: '#B8C6C4',
    hazeMix: 0.35,
  },
  {
    id: 'chaparral',
    name: 'California oak savanna & chaparral',
    region: 'Pacific',
    blurb: 'Golden rolling hills, valley oaks and dusty chaparral.',
    ground: '#C4A764',
    far: '#B29456',
    lot: '#CDB272',
    rock: '#9A8668',
    relief: 12,
    reliefScale: 130,
    backdrop: ['hills'],
    hue: '#A88E5A',
    hue2: '#7E7A52',
    skyTop: [0.86, 0.97, 1.1],
    skyHor: [1.04, 1, 0.96],
    haze: 0.8,
    hazeTint: '#E2D2B0',
    hazeMix: 0.15,
  },
  {
    id: 'prairie',
    name: 'Great Plains / Midwest prairie',
    region: 'Plains & Midwest',
    blurb: 'Big sky over a patchwork of corn, wheat and pasture; silos on the horizon.',
    ground: '#86A855',
    far: '#A4A464',
    lot: '#7FA854',
    rock: '#8E8D86',
    relief: 0.6,
    reliefScale: 200,
    backdrop: ['farmsteads'],
    hue: '#8E9A6A',
    skyTop: [0.86, 0.98, 1.12],
    skyHor: [0.98, 1, 1.02],
    haze: 0.7,
    patches: 'fields',
  },
  {
    id: 'northwoods',
    name: 'Upper Midwest north woods & lakes',
    region: 'Plains & Midwest',
    blurb: 'Birch, red pine and spruce around clear glacial lakes.',
    ground: '#5E8A4A',
    far: '#4C7442',
    lot: '#6A9650',
    rock: '#8A8A86',
    relief: 4,
    reliefScale: 120,
    backdrop: ['hills'],
    hue: '#3E5E44',
    hue2: '#4A6A4E',
    skyTop: [0.84, 0.96, 1.1],
    skyHor: [0.95, 1, 1.04],
    haze: 0.85,
    water: { kind: 'lakes', color: '#3E6E96', deep: '#2E5578' },
  },
  {
    id: 'appalachian',
    name: 'Appalachian / Ozark ridges',
    region: 'East',
    blurb: 'Layer on layer of rolling blue ridges over oak-hickory hollows.',
    ground: '#5F8E48',
    far: '#4E7A44',
    lot: '#6C9A50',
    rock: '#86857C',
    relief: 12,
    reliefScale: 120,
    backdrop: ['ridges'],
    hue: '#4C6A72',
    hue2: '#3E5E4E',
    skyTop: [0.82, 0.94, 1.08],
    skyHor: [0.86, 0.95, 1.08],
    haze: 1.65,
    hazeTint: '#9FB4CC',
    hazeMix: 0.5,
  },
  {
    id: 'piedmont',
    name: 'Piedmont & southern pines',
    region: 'East',
    blurb: 'Red-clay rolling hills, loblolly pine stands and pasture.',
    ground: '#7A9A4C',
    far: '#6A8A46',
    lot: '#86A056',
    rock: '#A45A3A',
    relief: 6,
    reliefScale: 160,
    backdrop: ['hills'],
    hue: '#55704A',
    hue2: '#4A6440',
    bare: { color: '#A8583A', share: 0.16 },
    skyTop: [0.86, 0.96, 1.08],
    skyHor: [1, 0.99, 0.98],
    haze: 1.15,
    hazeTint: '#D8D6C4',
    hazeMix: 0.25,
  },
  {
    id: 'newengland',
    name: 'New England forest',
    region: 'East',
    blurb: 'Sugar maples and white pine, old fieldstone walls, granite hills.',
    ground: '#6A9450',
    far: '#557E46',
    lot: '#74A056',
    rock: '#9A9A94',
    relief: 8,
    reliefScale: 120,
    backdrop: ['hills'],
    hue: '#5E6E5A',
    hue2: '#6E6A50',
    skyTop: [0.84, 0.95, 1.1],
    skyHor: [0.94, 0.98, 1.04],
    haze: 0.95,
  },
  {
    id: 'atlantic',
    name: 'Atlantic coast & dunes',
    region: 'East',
    blurb: 'Beach grass dunes, salt-pruned pines and an open ocean horizon.',
    ground: '#9AA868',
    far: '#C8B88A',
    lot: '#A2AC6C',
    rock: '#9A948A',
    relief: 3,
    reliefScale: 70,
    backdrop: ['lighthouse', 'dunes', 'hills'],
    hue: '#6E7E64',
    skyTop: [0.84, 0.97, 1.1],
    skyHor: [0.94, 1, 1.05],
    haze: 0.9,
    hazeTint: '#D6E2E6',
    hazeMix: 0.2,
    water: { kind: 'ocean', color: '#3E78A0', deep: '#2A5C84' },
  },
  {
    id: 'gulf',
    name: 'Gulf Coast bayou',
    region: 'South & Gulf',
    blurb: 'Flat marsh, live oaks dripping Spanish moss, cypress standing in dark water.',
    ground: '#6E9248',
    far: '#7E9A54',
    lot: '#78984E',
    rock: '#7E7A6A',
    relief: 0.3,
    reliefScale: 120,
    backdrop: ['hills'],
    hue: '#5A7050',
    hue2: '#4E6646',
    skyTop: [0.86, 0.96, 1.06],
    skyHor: [1.02, 1, 0.96],
    haze: 1.5,
    hazeTint: '#E6E2CC',
    hazeMix: 0.35,
    water: { kind: 'marsh', color: '#4E6E5E', deep: '#3E5A4C' },
  },
  {
    id: 'florida',
    name: 'Florida subtropical',
    region: 'South & Gulf',
    blurb: 'Sabal palms, saw palmetto and slash pine by a turquoise sea.',
    ground: '#7EA250',
    far: '#D6C49A',
    lot: '#88A858',
    rock: '#B4AA94',
    relief: 1,
    reliefScale: 90,
    backdrop: ['dunes'],
    hue: '#6A8A5A',
    skyTop: [0.82, 0.98, 1.12],
    skyHor: [0.96, 1.02, 1.04],
    haze: 1,
    hazeTint: '#E6F0EE',
    hazeMix: 0.25,
    water: { kind: 'ocean', color: '#3E9AB0', deep: '#2A7898' },
  },
  {
    id: 'boreal',
    name: 'Alaska boreal forest',
    region: 'Alaska & Hawaii',
    blurb: 'Black spruce and birch taiga under the snowbound Alaska Range.',
    ground: '#6A8656',
    far: '#7E8E6A',
    lot: '#728E5A',
    rock: '#8A8E92',
    relief: 6,
    reliefScale: 160,
    backdrop: ['peaks'],
    hue: '#7C8C9E',
    hue2: '#6A7466',
    snow: 0.62,
    groundSnow: 0.12,
    skyTop: [0.8, 0.92, 1.1],
    skyHor: [0.94, 0.98, 1.06],
    haze: 0.7,
  },
  {
    id: 'tundra',
    name: 'Arctic tundra',
    region: 'Alaska & Hawaii',
    blurb: 'Treeless, wind-swept lichen and snow to a low white horizon.',
    ground: '#9A9A78',
    far: '#C9CCC6',
    lot: '#9EA07C',
    rock: '#8E8E8A',
    relief: 2,
    reliefScale: 120,
    backdrop: ['lowsnow'],
    hue: '#C8D0D8',
    hue2: '#9AA2AA',
    snow: 0.7,
    groundSnow: 0.45,
    skyTop: [0.84, 0.92, 1.08],
    skyHor: [0.98, 1, 1.06],
    haze: 0.9,
    hazeTint: '#E8EEF2',
    hazeMix: 0.3,
    water: { kind: 'lakes', color: '#5A7E9A', deep: '#4A6A86' },
  },
  {
    id: 'hawaii',
    name: 'Hawaii volcanic tropics',
    region: 'Alaska & Hawaii',
    blurb: 'Lush green slopes, coconut palms and black lava under a great shield volcano.',
    ground: '#5C9A48',
    far: '#4E8A44',
    lot: '#68A450',
    rock: '#3A3836',
    relief: 8,
    reliefScale: 110,
    backdrop: ['volcano'],
    hue: '#6A7A62',
    hue2: '#4A4644',
    bare: { color: '#4A4440', share: 0.08 },
    skyTop: [0.8, 0.98, 1.14],
    skyHor: [0.94, 1.02, 1.06],
    haze: 0.65,
    hazeTint: '#E0F0F0',
    hazeMix: 0.2,
    water: { kind: 'ocean', color: '#2E86B0', deep: '#1E6490' },
  },
  {
    id: 'smalltown',
    name: 'Small town',
    region: 'Settled',
    blurb: "Edge of town: neighbours' houses, shade trees, a water tower and church steeple.",
    ground: '#78A052',
    far: '#7A9A54',
    lot: '#80A858',
    rock: '#8E8D86',
    relief: 1.5,
    reliefScale: 160,
    backdrop: ['town', 'hills'],
    hue: '#6A8656',
    skyTop: [0.86, 0.97, 1.1],
    skyHor: [0.98, 1, 1.02],
    haze: 0.9,
    patches: 'mainstreet',
  },
  {
    id: 'urban',
    name: 'Urban lot',
    region: 'Settled',
    blurb: 'A city lot: neighbours, fences, streets and a skyline on the horizon.',
    ground: '#7A9A56',
    far: '#8C8C84',
    lot: '#82A45A',
    rock: '#8E8D86',
    relief: 0,
    reliefScale: 100,
    backdrop: ['skyline'],
    hue: '#7E8A96',
    hue2: '#9AA0A6',
    skyTop: [0.86, 0.94, 1.04],
    skyHor: [1.02, 1, 0.96],
    haze: 1.35,
    hazeTint: '#D8D0C0',
    hazeMix: 0.35,
    patches: 'streets',
  },
];

/** The biomes in table order, with the defaults of missing colours filled in. */
export const BIOMES: readonly Biome[] = ROWS.map((r) => ({
  ...r,
  rock: r.rock ?? DEFAULT_ROCK,
  hue2: r.hue2 ?? r.hue,
  flora: FLORA[r.id] ?? [],
}));

/** The biome of `id`; unknown ids answer the default. */
export function biomeById(id: string | null | undefined): Biome {
  return BIOMES.find((b) => b.id === id) ?? BIOMES.find((b) => b.id === DEFAULT_BIOME)!;
}

/**
 * The tree species of a landscape as weights of a weighted pick. Dry and mountain landscapes go by
 * elevation (m), the bands lower by 110 m per degree of latitude north of 35°.
 */
export function treeMixFor(biomeId: string, elevation: number, latitude: number): MixEntry[] {
  if (MOUNTAIN_BIOMES.has(biomeId)) {
    const shift = (latitude - BAND_LATITUDE) * BAND_SHIFT_M_PER_DEG;
    const band = ELEVATION_BANDS.find((b) => elevation > b.above - shift);
    if (band) return band.mix.map((m) => ({ ...m }));
    return (biomeId === 'desert' ? LOWLAND_DESERT : LOWLAND).map((m) => ({ ...m }));
  }
  return (Object.hasOwn(TREE_MIX, biomeId) ? TREE_MIX[biomeId] : OTHER_MIX).map((m) => ({ ...m }));
}
