// The taxa the wild-animal records are read by: the four groups and their class keys, the three
// lists of flagged species or genera, the domestic species left out, the venomous genera's short
// descriptions and the flags' texts.

export type AnimalGroup = 'mammals' | 'birds' | 'reptiles' | 'amphibians';
export type AnimalFlag = 'predator' | 'garden' | 'venom';

/** The groups in the order they are shown, each with the class keys it asks for. */
export const ANIMAL_GROUPS: readonly { group: AnimalGroup; classKeys: readonly number[] }[] = [
  { group: 'mammals', classKeys: [359] },
  { group: 'birds', classKeys: [212] },
  { group: 'reptiles', classKeys: [11592253, 11418114, 11493978] },
  { group: 'amphibians', classKeys: [131] },
];

/** Species or genus keys per flag; a species is flagged by its own key or its genus's. */
export const FLAGGED_TAXA: Readonly<Record<AnimalFlag, readonly number[]>> = {
  predator: [
    5219153, 5219173, 5219234, 2434558, 2435239, 2435099, 2433406, 5218786, 2433922, 2439923,
    5219379, 2434820, 2434102, 9405810, 2480542, 5959118, 2480506, 2480446,
  ],
  garden: [
    2440964, 2440948, 2436839, 2436691, 2437368, 2439381, 2439369, 7705930, 6066824, 2439838,
    4827939, 4827929, 4827933, 4827935,
  ],
  venom: [2444354, 2444221, 2444622, 8941741, 2470301, 2460816],
};

/** The flags in the order a species is tested against them. */
export const FLAG_ORDER: readonly AnimalFlag[] = ['predator', 'garden', 'venom'];

/** Domestic species, by canonical name, never listed. */
export const DOMESTIC_SPECIES: ReadonlySet<string> = new Set([
  'Equus caballus',
  'Equus asinus',
  'Bos taurus',
  'Canis familiaris',
  'Felis catus',
  'Capra hircus',
  'Ovis aries',
  'Gallus gallus',
  'Sus domesticus',
  'Columba livia',
]);

/** Species whose common name reads "Elk" whatever the name list says. */
export const ELK_SPECIES: ReadonlySet<string> = new Set(['Cervus elaphus', 'Cervus canadensis']);

/** What a venomous genus is, for a species of it without a common name. */
export const VENOM_GENUS_TEXT: Readonly<Record<string, string>> = {
  Crotalus: 'a rattlesnake',
  Sistrurus: 'a massasauga',
  Agkistrodon: 'copperhead or cottonmouth',
  Micrurus: 'a coral snake',
  Micruroides: 'a coral snake',
  Heloderma: 'Gila monster or beaded lizard',
};

export interface FlagText {
  title: string;
  text: string;
  sources: readonly string[];
}

/** What the location card says under each flag. */
export const FLAG_TEXTS: Readonly<Record<AnimalFlag, FlagText>> = {
  predator: {
    title: 'Predators of poultry and small stock',
    text: 'Shut the birds in before dark, cover the run, and use 1×2 inch or smaller welded wire with hardware cloth buried around the edge. Coyotes and bobcats clear a 4 ft fence.',
    sources: ['Colorado State University Extension, Chickens and predators'],
  },
  garden: {
    title: 'Garden and young-tree raiders',
    text: 'Only an 8 ft woven-wire fence keeps deer out for sure. For rabbits, a 2 ft fence of 1 inch chicken wire with the bottom buried 1–2 inches or pinned down.',
    sources: [
      'Cornell Cooperative Extension, Reducing deer damage',
      'Iowa State University Extension, Protecting gardens from rabbits',
    ],
  },
  venom: {
    title: 'Venomous',
    text: "Wear boots and long pants, use leather gloves when clearing brush and woodpiles, and take care at dawn, dusk and in warm weather. If bitten, get emergency care right away and don't drive yourself.",
    sources: ['CDC NIOSH, Venomous snakes'],
  },
};
